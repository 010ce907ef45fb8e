import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// Asks before a saved network is forgotten; nothing is removed until "Forget network".
Popup {
    id: dialog
    required property WiFiPage page
    objectName: "forgetDialog"
    modal: true
    visible: dialog.page.removeTarget.ssid !== undefined
    onClosed: dialog.page.cancelForget()
    width: 440
    padding: 18
    background: Rectangle {
        radius: 12
        color: Theme.windowBackground
        border.color: Theme.alpha(Theme.primary, 0.12)
    }
    contentItem: ColumnLayout {
        spacing: 10
        PlainText {
            text: dialog.page.removeTarget.title ?? ""
            font.pixelSize: 14
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        PlainText {
            text: "This computer will stop joining this network by itself and will forget its password. The system may ask for your password before anything is removed, and you can always join again by typing the password."
            font.pixelSize: 12
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: 8
            Layout.alignment: Qt.AlignRight
            PushButton {
                objectName: "cancelForget"
                text: "Cancel"
                onClicked: dialog.page.cancelForget()
            }
            PushButton {
                objectName: "confirmForget"
                text: "Forget network"
                tinted: true
                tint: Theme.bad
                onClicked: dialog.page.confirmForget()
            }
        }
    }
}
