import QtQuick
import QtQuick.Layouts
import Rurodida

// The inline question a device card asks before it disconnects or forgets the device.
Rectangle {
    id: panel
    required property BluetoothPage page
    property string title
    property string message
    property string note
    property string confirm
    property bool destructive: false
    readonly property bool confirmEnabled: page.permitted && page.busy.length === 0

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 20
    radius: 10
    color: Theme.alpha(Theme.warn, 0.1)

    ColumnLayout {
        id: column
        x: 10
        y: 10
        width: panel.width - 20
        spacing: 8
        RowLayout {
            spacing: 6
            Symbol { name: "exclamationmark.triangle"; color: Theme.warn; size: 13 }
            PlainText { text: panel.title; font.pixelSize: 13; font.weight: Font.DemiBold }
        }
        PlainText {
            text: panel.message
            font.pixelSize: 12
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        PlainText {
            visible: panel.note.length > 0
            text: panel.note
            font.pixelSize: 11
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: 8
            PushButton { text: "Cancel"; onClicked: panel.page.cancelPending() }
            PushButton {
                objectName: "confirmButton"
                text: panel.confirm
                tinted: true
                tint: panel.destructive ? Theme.bad : Theme.accent
                enabled: panel.confirmEnabled
                onClicked: panel.page.confirmPending()
            }
        }
    }
}
