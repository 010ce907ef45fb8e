import QtQuick
import QtQuick.Layouts
import Rurodida

// This computer's controller: its hardware, its identity, and the power switch behind a question.
ColumnLayout {
    id: controller
    required property BluetoothPage page
    readonly property bool on: page.controller.on ?? true
    spacing: 10
    Layout.fillWidth: true

    RowLayout {
        spacing: 24
        Layout.fillWidth: true
        DetailRows { title: "Hardware"; pairs: controller.page.controller.hardware ?? [] }
        DetailRows { title: "This computer"; pairs: controller.page.controller.computer ?? [] }
        Item { Layout.fillWidth: true }
    }

    Rectangle {
        visible: !controller.page.powerAvailable || controller.page.permitted || controller.page.assume
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.alpha(Theme.primary, 0.12)
    }
    PlainText {
        visible: !controller.page.powerAvailable
        text: controller.page.failure.length > 0
              ? "There is nothing to switch on or off until a Bluetooth controller answers through the Bluetooth service."
              : "Turning Bluetooth on or off from here isn't available on this version of the system — the switch in the Bluetooth settings still works."
        font.pixelSize: 12
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    RowLayout {
        visible: controller.page.powerAvailable && !controller.page.showPowerConfirm
                 && (controller.page.permitted || controller.page.assume)
        spacing: 8
        PlainText {
            text: controller.on ? "Bluetooth is on." : "Bluetooth is off."
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
        PushButton {
            objectName: "powerButton"
            text: controller.on ? "Turn Bluetooth off…" : "Turn Bluetooth on…"
            enabled: controller.page.permitted
            onClicked: controller.page.showPowerConfirm = true
        }
    }
    Rectangle {
        objectName: "powerConfirm"
        visible: controller.page.powerAvailable && controller.page.showPowerConfirm
                 && (controller.page.permitted || controller.page.assume)
        // The question opens at the foot of the page: once it is laid out, Cancel takes the focus
        // and the page scrolls to show it, the question above it in sight too.
        onVisibleChanged: if (visible) focusOnceLaidOut.enabled = true
        Connections {
            id: focusOnceLaidOut
            enabled: false
            target: controller.Window.window
            function onAfterAnimating() {
                focusOnceLaidOut.enabled = false
                powerCancel.forceActiveFocus(Qt.OtherFocusReason)
            }
        }
        implicitWidth: Math.min(controller.width, confirm.implicitWidth + 20)
        implicitHeight: confirm.implicitHeight + 20
        Layout.fillWidth: true
        radius: 10
        color: Theme.alpha(Theme.warn, 0.1)
        ColumnLayout {
            id: confirm
            x: 10
            y: 10
            width: parent.width - 20
            spacing: 8
            RowLayout {
                spacing: 6
                Symbol { name: "exclamationmark.triangle"; color: Theme.warn; size: 13 }
                PlainText {
                    text: controller.on ? "Turn Bluetooth off?" : "Turn Bluetooth on?"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
            PlainText {
                text: controller.on ? "A Bluetooth keyboard, mouse or trackpad stops working the moment Bluetooth is off — if this computer has no other way to type or click, you won't be able to turn it back on without restarting. Rurodida never switches Bluetooth off on its own, and asks here for exactly that reason."
                                    : "Devices can connect again once Bluetooth is on."
                font.pixelSize: 12
                color: Theme.secondaryLabel
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            RowLayout {
                spacing: 8
                PushButton {
                    id: powerCancel
                    objectName: "powerCancel"
                    text: "Cancel"
                    onClicked: controller.page.showPowerConfirm = false
                }
                PushButton {
                    text: controller.on ? "Turn Bluetooth off" : "Turn Bluetooth on"
                    tinted: true
                    tint: controller.on ? Theme.bad : Theme.accent
                    enabled: controller.page.permitted
                    onClicked: controller.page.switchPower(!controller.on)
                }
            }
        }
    }
}
