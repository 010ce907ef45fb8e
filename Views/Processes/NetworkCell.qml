import QtQuick
import Rurodida

// A process's network rates down and up, or "—" while it moves nothing.
Item {
    id: cell
    property bool shown: false
    property string down
    property string up
    implicitHeight: dash.implicitHeight

    PlainText {
        id: dash
        visible: !cell.shown
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: "—"
        font.pixelSize: 12
        color: Theme.tertiaryLabel
    }
    Row {
        visible: cell.shown
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        PlainText { text: cell.down; font.pixelSize: 12; color: Theme.network }
        PlainText { text: cell.up; font.pixelSize: 12; color: Theme.upload }
    }
}
