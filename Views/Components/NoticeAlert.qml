import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// A modal alert with one message and an "OK" button. It shows while `message` is set; closing
// it in any way emits `dismissed`, and the owner clears the message.
Popup {
    id: alert
    property string message
    signal dismissed()

    anchors.centerIn: parent
    modal: true
    visible: alert.message.length > 0
    onClosed: alert.dismissed()
    width: Math.min(420, (parent ? parent.width : 468) - 48)
    padding: 18
    background: Rectangle {
        radius: 12
        color: Theme.windowBackground
        border.color: Theme.alpha(Theme.primary, 0.12)
    }
    contentItem: ColumnLayout {
        spacing: 14
        PlainText {
            text: alert.message
            font.pixelSize: 13
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        PushButton {
            objectName: "alertOK"
            text: "OK"
            Layout.alignment: Qt.AlignRight
            onClicked: alert.dismissed()
        }
    }
}
