pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// One paired device: what it is, its batteries, its controls, and the sections it unfolds.
Card {
    id: card
    required property BluetoothPage page
    required property var device
    readonly property bool full: page.permitted || page.assume
    readonly property bool actionsEnabled: page.permitted && page.busy.length === 0
    readonly property string pendingKind: page.pending.id === device.id ? page.pending.kind : ""
    // The menu is made at the first click: one per card costs more than the rest of the card.
    property bool menuWanted: false
    // The item whose keys walk the device cards; Return unfolds or folds this one's details.
    property Item list: null
    function keyOpen() { card.page.toggle("expanded", card.device.id) }

    Layout.fillHeight: false
    tint: Theme.accent

    // Over the whole card, outside its content column.
    RowFocus {
        parent: card
        list: card.list
    }

    RowLayout {
        spacing: 12
        Layout.fillWidth: true
        Item {
            implicitWidth: 38
            implicitHeight: 32
            Symbol { anchors.centerIn: parent; name: card.device.symbol; color: Theme.accent; size: 26 }
        }
        ColumnLayout {
            spacing: 3
            Layout.fillWidth: true
            PlainText {
                text: card.device.name
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            RowLayout {
                spacing: 6
                PlainText { text: card.device.typeText; font.pixelSize: 12; color: Theme.secondaryLabel }
                Pill { visible: card.device.connected; text: "Connected"; color: Theme.good }
                Pill { visible: card.device.batteryLow; text: "Battery low"; color: Theme.bad }
            }
        }
    }

    ColumnLayout {
        visible: card.device.batteries.length > 0
        spacing: 6
        Layout.fillWidth: true
        Repeater {
            model: card.device.batteries
            delegate: RowLayout {
                id: bar
                required property var modelData
                readonly property color tone: modelData.tone === "bad" ? Theme.bad
                                            : modelData.tone === "warn" ? Theme.warn : Theme.battery
                objectName: "batteryRow"
                spacing: 8
                Layout.fillWidth: true
                PlainText {
                    text: bar.modelData.label
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                    Layout.preferredWidth: 46
                }
                Rectangle {
                    objectName: "batteryBar"
                    Layout.fillWidth: true
                    implicitHeight: 6
                    radius: 3
                    color: Theme.alpha(Theme.primary, 0.08)
                    Rectangle {
                        objectName: "batteryFill"
                        width: parent.width * Math.max(0, Math.min(1, bar.modelData.level / 100))
                        height: parent.height
                        radius: 3
                        color: bar.tone
                    }
                }
                PlainText {
                    text: bar.modelData.level + "%"
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignRight
                    Layout.preferredWidth: 40
                }
            }
        }
    }
    PlainText {
        visible: card.device.batteries.length === 0
        text: card.device.connected ? "This device doesn't report a battery level." : "Battery level appears when it's connected."
        font.pixelSize: 12
        color: Theme.secondaryLabel
    }

    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        TipButton {
            visible: card.full
            text: card.device.connected ? "Disconnect" : "Connect"
            tip: card.device.connected ? "Ask the system to close the connection. It stays paired." : "Ask the system to connect to this device."
            enabled: card.actionsEnabled && (card.device.connected || card.device.hasAddress)
            onClicked: card.device.connected ? card.page.askDisconnect(card.device.id) : card.page.connectDevice(card.device.id)
        }
        PushButton {
            objectName: "detailsButton"
            text: card.full && card.device.expanded ? "Hide details" : "Details"
            onClicked: card.page.toggle("expanded", card.device.id)
        }
        PushButton {
            visible: card.device.hasHistory
            text: card.device.historyOpen ? "Hide history" : "History"
            onClicked: card.page.toggle("history", card.device.id)
        }
        Item { Layout.fillWidth: true }
        TipButton {
            id: alertMenuButton
            objectName: "alertLevelButton"
            visible: card.full
            bordered: false
            symbol: "bell"
            text: card.device.thresholdLabel
            tip: "Warn me when this device drops below this level. The Alerts screen has the level used by every other device."
            onClicked: card.menuWanted = true
            Repeater {
                model: card.menuWanted ? 1 : 0
                delegate: AlertMenuHolder {}
            }
        }
        TipButton {
            visible: card.full
            bordered: false
            symbol: "trash"
            enabled: card.actionsEnabled
            tip: card.page.removalAvailable ? "Forget this device (asks first)" : "This system doesn't let Rurodida remove pairings — this opens the Bluetooth settings instead"
            onClicked: card.page.askForget(card.device.id)
        }
    }

    // What a card unfolds is made only while it shows, so a long list of devices stays light. A
    // Repeater of one, since a Loader cannot make a component bound to this file.
    Repeater {
        model: card.device.expanded ? 1 : 0
        delegate: DeviceDetails {
            objectName: "deviceDetails"
            page: card.page
            device: card.device
        }
    }
    Repeater {
        model: card.device.historyOpen ? 1 : 0
        delegate: BatteryHistory {
            series: card.device.history
        }
    }
    Repeater {
        model: card.pendingKind === "forget" ? 1 : 0
        delegate: ConfirmPanel {
            page: card.page
            title: "Forget " + (card.page.pending.name ?? "") + "?"
            message: "The system removes the pairing, so this device has to be paired again before it can be used. Nothing is deleted from the device itself, and you can pair it again from “Add a device”."
            note: card.page.removalAvailable ? "" : "This version of the system doesn't let Rurodida remove a pairing. The Bluetooth settings will do it — click the ⓘ next to " + (card.page.pending.name ?? "") + " and choose “Forget This Device”."
            confirm: card.page.removalAvailable ? "Forget device" : "Open Bluetooth Settings"
            destructive: card.page.removalAvailable
        }
    }
    Repeater {
        model: card.pendingKind === "disconnect" ? 1 : 0
        delegate: ConfirmPanel {
            page: card.page
            title: "Disconnect " + card.device.name + "?"
            message: card.device.disconnectMessage
            confirm: "Disconnect"
        }
    }

    // Opens where it is made, at the first click, and again at each click after.
    component AlertMenuHolder: Item {
        objectName: "alertMenuHolder"
        Component.onCompleted: levels.popup()
        Connections {
            target: alertMenuButton
            function onClicked() { levels.popup() }
        }
        Menu {
            id: levels
            objectName: "alertMenu"
            Repeater {
                model: card.page.alertOptions
                delegate: MenuItem {
                    required property var modelData
                    text: modelData.text
                    onTriggered: card.page.setAlertLevel(card.device.id, modelData.level)
                }
            }
        }
    }
}
