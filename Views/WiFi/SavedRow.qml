import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// One saved network: its name and badges, security and last use, and its buttons.
Item {
    id: row
    required property WiFiPage page
    required property var network
    readonly property bool busy: row.page.removing.length > 0 && row.page.removing === row.network.ssid
    objectName: "savedRow"
    implicitHeight: line.implicitHeight + 12
    // The item whose keys walk the saved networks: Return asks for the password, Delete asks
    // to forget the network, as its buttons do.
    property Item list: null
    function keyOpen() { if (!row.network.open && !row.busy) row.page.reveal(row.network.ssid, false) }
    function keyTrash() { if (!row.busy) row.page.askForget(row.network.ssid) }

    RowFocus { list: row.list }

    HoverHighlight {
        anchors.fill: parent
        radius: 8
    }
    RowLayout {
        id: line
        x: 8
        width: row.width - 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Symbol {
            name: "wifi"
            size: 12
            color: row.network.isCurrent ? Theme.network : Theme.secondaryLabel
            Layout.preferredWidth: 16
        }
        ColumnLayout {
            spacing: 3
            Layout.fillWidth: true
            RowLayout {
                spacing: 6
                PlainText {
                    text: row.network.ssid
                    font.pixelSize: 13
                    font.weight: row.network.isCurrent ? Font.DemiBold : Font.Normal
                    elide: Text.ElideRight
                    Layout.maximumWidth: 320
                }
                Pill {
                    visible: row.network.isCurrent
                    text: "Connected now"
                    color: Theme.network
                }
                TipPill {
                    visible: row.network.autoJoin
                    text: "Auto-join"
                    color: Theme.cpu
                    tip: "The system joins this network by itself when it's in range."
                }
                TipPill {
                    visible: row.network.hidden
                    text: "Hidden"
                    color: Theme.grey
                    tip: "This network doesn't broadcast its name."
                }
            }
            RowLayout {
                spacing: 12
                PlainText {
                    visible: text.length > 0
                    text: row.network.security
                    font.pixelSize: 11
                    color: Theme.secondaryLabel
                }
                PlainText {
                    visible: text.length > 0
                    text: row.network.lastUsed
                    font.pixelSize: 11
                    color: Theme.secondaryLabel
                    HoverHandler { id: lastHover }
                    HelpTip {
                        visible: lastHover.hovered
                        text: row.network.lastUsedTip
                    }
                }
            }
        }
        Item { Layout.minimumWidth: 8; Layout.fillWidth: true }
        BusyIndicator {
            objectName: "forgetSpinner"
            visible: row.busy
            running: visible
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
        }
        PlainText {
            objectName: "noPassword"
            visible: row.network.open
            text: "no password"
            font.pixelSize: 11
            color: Theme.secondaryLabel
        }
        TipButton {
            objectName: "showPassword"
            visible: !row.network.open
            enabled: !row.busy
            text: "Show password"
            symbol: "eye"
            fontSize: 11.5
            tip: "Ask the system for this network's saved password. The system may ask for your permission first."
            onClicked: row.page.reveal(row.network.ssid, false)
        }
        TipButton {
            objectName: "showQR"
            visible: !row.network.open
            enabled: !row.busy
            symbol: "qrcode"
            fontSize: 11.5
            tip: "Show a QR code your phone can scan to join this network."
            onClicked: row.page.reveal(row.network.ssid, true)
        }
        TipButton {
            objectName: "forgetButton"
            enabled: !row.busy
            symbol: "trash"
            fontSize: 11.5
            tip: "Forget this network (the system may ask for your password first)."
            onClicked: row.page.askForget(row.network.ssid)
        }
    }
}
