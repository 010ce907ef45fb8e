pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// Finding a new device and pairing it, in a sheet over the dimmed window. Every way of
// closing (the backdrop, the close button, "Done", Escape) stops the scan and abandons a
// pairing in flight; a click inside the card only reaches the control under it.
Sheet {
    id: panel
    required property BluetoothPage page
    readonly property BluetoothDiscovery discovery: page.discovery
    readonly property bool permitted: page.permitted
    readonly property var prompt: discovery.prompt

    shown: panel.page.showAddPanel
    backdropCloses: true
    padding: 18
    minimumWidth: 540
    maximumWidth: 540
    onCancelled: panel.page.closeAddPanel()
    // Return is "Done": it never answers the number prompt, which only a deliberate press may.
    onAccepted: panel.page.closeAddPanel()

    ColumnLayout {
        id: column
        Layout.fillWidth: true
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            PlainText { text: "Add a device"; font.pixelSize: 16; font.weight: Font.DemiBold }
            Item { Layout.fillWidth: true }
            PushButton { objectName: "closeButton"; symbol: "xmark"; bordered: false; onClicked: panel.page.closeAddPanel() }
        }
        PlainText {
            visible: !panel.permitted
            text: "Pairing needs the system's Bluetooth permission, which this copy of Rurodida doesn't have. The packaged app asks for it the first time you press a control. Meanwhile, the Bluetooth settings can pair anything."
            font.pixelSize: 12
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        PlainText {
            objectName: "scanStatus"
            visible: panel.discovery.status.length > 0
            text: panel.discovery.status
            textFormat: Text.PlainText
            font.pixelSize: 12
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Rectangle {
            visible: panel.prompt.id !== undefined
            Layout.fillWidth: true
            implicitHeight: promptColumn.implicitHeight + 20
            radius: 10
            color: Theme.alpha(Theme.accent, 0.1)
            ColumnLayout {
                id: promptColumn
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 8
                PlainText {
                    text: "Does " + (panel.prompt.deviceName ?? "") + " show this number?"
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                PlainText {
                    text: panel.prompt.digits ?? ""
                    font.pixelSize: 26
                    font.bold: true
                    font.family: Theme.digitFamily
                }
                PlainText {
                    text: "If both screens show the same number, press Yes. If not, press No — that means something else is trying to pair."
                    font.pixelSize: 11
                    color: Theme.secondaryLabel
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                RowLayout {
                    PushButton { objectName: "promptNo"; text: "No"; onClicked: panel.discovery.reply(panel.prompt.id, false) }
                    PushButton {
                        objectName: "promptYes"
                        text: "Yes, pair"
                        onClicked: panel.discovery.reply(panel.prompt.id, true)
                    }
                }
            }
        }
        RowLayout {
            visible: panel.discovery.scanning && panel.discovery.found.length === 0
            spacing: 8
            BusyIndicator { implicitWidth: 18; implicitHeight: 18; running: parent.visible }
            PlainText { text: "Scanning…"; color: Theme.secondaryLabel }
        }
        ScrollList {
            visible: panel.discovery.found.length > 0
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(260, found.implicitHeight)
            ColumnLayout {
                id: found
                width: panel.card.width - 2 * panel.padding
                spacing: 6
                Repeater {
                    model: panel.discovery.found
                    delegate: RowLayout {
                        id: entry
                        required property var modelData
                        readonly property bool pairingThis: panel.discovery.pairingAddress === modelData.address
                        spacing: 10
                        Layout.fillWidth: true
                        Layout.topMargin: 3
                        Layout.bottomMargin: 3
                        Item {
                            implicitWidth: 22
                            implicitHeight: 20
                            Symbol { anchors.centerIn: parent; name: entry.modelData.symbol; color: Theme.secondaryLabel; size: 14 }
                        }
                        ColumnLayout {
                            spacing: 1
                            Layout.fillWidth: true
                            PlainText {
                                text: entry.modelData.name
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                font.weight: Font.Medium
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                Layout.fillWidth: true
                            }
                            PlainText { text: entry.modelData.detail; font.pixelSize: 11; color: Theme.secondaryLabel }
                        }
                        Pill { visible: entry.modelData.paired && !entry.pairingThis; text: "Paired"; color: Theme.good }
                        PushButton {
                            objectName: "pairButton"
                            // A paired device has nothing left to pair: its badge says so instead.
                            visible: !entry.modelData.paired || entry.pairingThis
                            text: entry.pairingThis ? "Pairing…" : "Pair"
                            enabled: panel.permitted && panel.discovery.pairingAddress.length === 0
                            onClicked: panel.discovery.pair(entry.modelData.address)
                        }
                    }
                }
            }
        }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            PushButton {
                text: panel.discovery.scanning ? "Scan again" : "Scan"
                enabled: panel.permitted
                onClicked: panel.discovery.startScan()
            }
            PushButton {
                visible: panel.discovery.scanning
                text: "Stop"
                onClicked: panel.discovery.stopScan()
            }
            Item { Layout.fillWidth: true }
            PushButton { objectName: "openSettingsButton"; text: "Open Bluetooth Settings"; onClicked: panel.page.openSettings() }
            PushButton {
                objectName: "doneButton"
                text: "Done"
                tinted: true
                tint: Theme.accent
                onClicked: panel.page.closeAddPanel()
            }
        }
    }
}
