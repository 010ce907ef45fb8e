import QtQuick
import QtQuick.Layouts
import Rurodida

// The way into the add-device panel.
RowLayout {
    id: add
    required property BluetoothPage page
    spacing: 10
    Layout.fillWidth: true

    PlainText {
        objectName: "addDeviceHint"
        text: add.page.pairingBlocked.length > 0 ? add.page.pairingBlocked
                                                 : "Put a new accessory in pairing mode (hold its button until the light blinks), then find it here."
        font.pixelSize: 12
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    Item { implicitWidth: 8 }
    PushButton {
        objectName: "findDevices"
        text: "Find nearby devices…"
        enabled: add.page.permitted && add.page.canPair
        onClicked: add.page.openAddPanel()
    }
}
