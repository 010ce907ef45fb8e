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
        text: "Put a new accessory in pairing mode (hold its button until the light blinks), then find it here."
        font.pixelSize: 12
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    Item { implicitWidth: 8 }
    PushButton {
        text: "Find nearby devices…"
        enabled: add.page.permitted
        onClicked: add.page.openAddPanel()
    }
}
