import QtQuick
import QtQuick.Layouts
import Rurodida

// The place of a view this build does not have yet: a card with the mode's title, and the way
// back when the browser's place is shown over another view.
Item {
    id: root
    property string title
    property string backLabel
    signal back()

    Card {
        objectName: "placeholderCard"
        anchors.centerIn: parent
        width: Math.min(420, root.width - 48)
        height: implicitHeight
        title: root.title
        symbol: ""
        PlainText {
            Layout.fillWidth: true
            text: root.title
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        StorageButton {
            objectName: "backButton"
            visible: root.backLabel.length > 0
            kind: "link"
            symbol: "arrow.uturn.backward"
            title: "Back to " + root.backLabel
            tooltip: "Return to " + root.backLabel
            onClicked: root.back()
        }
    }
}
