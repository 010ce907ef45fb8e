import QtQuick
import QtQuick.Layouts
import Rurodida

// Shown while the controller is off: why nothing is listed, and the way to switch it back on.
ColumnLayout {
    id: off
    required property BluetoothPage page
    spacing: 10
    Layout.fillWidth: true

    PlainText {
        objectName: "offText"
        // The service keeps the paired devices while the radio is off, and the page lists them.
        text: off.page.deviceCount > 0
              ? "Bluetooth is off, so no accessories can connect. Your paired devices stay listed below and can connect again once it's back on."
              : "Bluetooth is off, so no accessories can connect."
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    RowLayout {
        spacing: 8
        PushButton {
            visible: off.page.powerAvailable && (off.page.permitted || off.page.assume)
            text: "Turn Bluetooth on"
            tinted: true
            tint: Theme.accent
            enabled: off.page.permitted
            onClicked: off.page.switchPower(true)
        }
        PushButton { text: "Open Bluetooth Settings"; onClicked: off.page.openSettings() }
    }
    PlainText {
        visible: !off.page.powerAvailable
        text: "This version of the system doesn't offer Rurodida a way to switch Bluetooth on, so use the Bluetooth settings — the switch is right at the top."
        font.pixelSize: 12
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
