import QtQuick
import QtQuick.Layouts
import Rurodida

// The keep-or-revert banner over a pending mode change, counting down to the controller's revert.
Rectangle {
    id: banner
    property int seconds: 0

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 28
    radius: 12
    color: Theme.alpha(Theme.warn, 0.12)
    border.width: 1
    border.color: Theme.alpha(Theme.warn, 0.35)
    // It takes the keys as it appears: Return keeps the new mode, Escape goes back.
    focus: true
    onVisibleChanged: if (visible) forceActiveFocus()
    Component.onCompleted: if (visible) forceActiveFocus()
    Keys.onReturnPressed: DisplayController.keep()
    Keys.onEnterPressed: DisplayController.keep()
    Keys.onEscapePressed: DisplayController.revert()

    RowLayout {
        id: row
        x: 14
        y: 14
        width: banner.width - 28
        spacing: 12
        Symbol {
            name: "display.trianglebadge.exclamationmark"
            size: 22
            color: Theme.warn
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            PlainText {
                text: "Keep this resolution?"
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            PlainText {
                objectName: "bannerText"
                text: "If you do nothing, the previous one comes back in " + banner.seconds
                      + " s — so a blank screen fixes itself."
                font.pixelSize: 12
                color: Theme.secondaryLabel
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        PushButton {
            text: "Go back"
            onClicked: DisplayController.revert()
        }
        PushButton {
            objectName: "keepButton"
            text: "Keep"
            tinted: true
            onClicked: DisplayController.keep()
        }
    }
}
