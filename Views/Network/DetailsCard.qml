pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// What the current connection looks like from here: interface, addresses, router, DNS, the
// public address on request, the hardware address masked until revealed, MTU, VPN and proxy.
Card {
    id: card
    required property NetworkPageModel page
    title: "Connection details"
    symbol: "network"
    tint: Theme.network

    RowLayout {
        spacing: 30
        Layout.fillWidth: true
        ColumnLayout {
            spacing: 0
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            Repeater {
                model: card.page.details.leftDetails
                delegate: DetailRow {
                    required property var modelData
                    label: modelData.label
                    value: modelData.value
                    note: modelData.note
                }
            }
        }
        ColumnLayout {
            spacing: 0
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            DetailRow {
                objectName: "publicIPRow"
                label: "Public IP"
                value: card.page.details.publicIP
                note: card.page.details.publicIP.length > 0 ? "Only looked up because you asked" : "What websites see — only looked up if you click"
                PlainText {
                    visible: card.page.details.publicIP.length === 0 && card.page.details.publicIPAllowed
                    text: card.page.details.loadingIP ? "Checking…" : "Show"
                    font.pixelSize: 12
                    color: card.page.details.loadingIP ? Theme.secondaryLabel : Theme.accent
                    MouseArea {
                        anchors.fill: parent
                        enabled: !card.page.details.loadingIP
                        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: card.page.details.fetchPublicIP()
                    }
                }
                PlainText {
                    visible: card.page.details.publicIP.length === 0 && !card.page.details.publicIPAllowed
                    text: "Off in Settings → Privacy"
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                }
            }
            DetailRow {
                label: "MAC address"
                value: card.page.details.macText
                note: "This connection's hardware ID — click the eye to reveal it"
                Item {
                    visible: card.page.details.hasMac
                    implicitWidth: eye.implicitWidth
                    implicitHeight: eye.implicitHeight
                    Symbol {
                        id: eye
                        name: card.page.macRevealed ? "eye.slash" : "eye"
                        size: 11
                        color: Theme.secondaryLabel
                    }
                    MouseArea {
                        id: eyeArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: card.page.macRevealed = !card.page.macRevealed
                    }
                    HelpTip { visible: eyeArea.containsMouse; text: card.page.macRevealed ? "Hide again" : "Show the full address" }
                }
            }
            Repeater {
                model: card.page.details.rightDetails
                delegate: DetailRow {
                    required property var modelData
                    label: modelData.label
                    value: modelData.value
                    note: modelData.note
                    valueColor: modelData.good ? Theme.good : Theme.label
                }
            }
        }
    }
    PlainText {
        text: "Details come from the system itself. The MAC address is hidden until you ask for it because it can be used to recognise your computer — the system also makes up a random one for Wi-Fi networks by default."
        font.pixelSize: 11
        color: Theme.tertiaryLabel
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }
}
