import QtQuick
import QtQuick.Window
import Rurodida

// A black window over one screen for wiping it: the cursor is hidden and keys and clicks go
// nowhere, but it is an ordinary window without any grab, and Escape always closes it.
Window {
    id: cleaner
    signal closeRequested()

    flags: Qt.Window | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: "black"

    Item {
        id: sink
        anchors.fill: parent
        focus: true
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Escape)
                cleaner.closeRequested();
            event.accepted = true;
        }
        Keys.onShortcutOverride: event => { event.accepted = true; }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            cursorShape: Qt.BlankCursor
            hoverEnabled: true
            onWheel: wheel => { wheel.accepted = true; }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 28
            text: "Press Escape to finish cleaning"
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: "#5a5a5a"
        }
    }
    onActiveChanged: if (active) sink.forceActiveFocus()
}
