import QtQuick
import QtQuick.Window
import Rurodida

// The full-screen colour pages over the whole primary screen: a click, Space or Right arrow
// shows the next colour, Escape (whatever holds the focus) ends the test.
Window {
    id: win
    property int index: 0
    property bool showHint: true
    property bool finished: false
    readonly property var pages: InspectionPageModel.colorPages
    signal done()

    // Full screen is a request to the window manager; without one the window would keep its
    // default size, so it also takes the whole primary screen's geometry itself.
    readonly property rect area: InspectionPageModel.primaryScreenGeometry()
    flags: Qt.Window | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    x: win.area.x
    y: win.area.y
    width: win.area.width
    height: win.area.height
    visibility: Window.FullScreen
    color: String(win.pages[win.index].color)

    function finish() {
        if (win.finished)
            return
        win.finished = true
        win.close()
        win.done()
    }
    function next() {
        if (win.index + 1 >= win.pages.length) {
            win.finish()
            return
        }
        win.index += 1
        win.showHint = true
        hintTimer.restart()
    }

    // Without a window manager nobody hands out the keyboard; the pages take it themselves.
    Timer {
        interval: 0
        running: true
        onTriggered: win.requestActivate()
    }
    Shortcut {
        sequence: "Esc"
        context: Qt.WindowShortcut
        onActivated: win.finish()
    }
    Timer {
        id: hintTimer
        interval: 2500
        running: true
        onTriggered: win.showHint = false
    }
    Item {
        id: catcher
        objectName: "displayTestKeys"
        anchors.fill: parent
        focus: true
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Space || event.key === Qt.Key_Right) {
                win.next()
                event.accepted = true
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.BlankCursor
        onClicked: win.next()
    }
    Rectangle {
        anchors.centerIn: parent
        width: hint.implicitWidth + 32
        height: hint.implicitHeight + 32
        radius: 12
        color: Qt.rgba(0.5, 0.5, 0.5, 0.55)
        opacity: win.showHint ? 1 : 0
        Behavior on opacity {
            enabled: !win.showHint
            NumberAnimation { duration: 250 }
        }
        Column {
            id: hint
            anchors.centerIn: parent
            spacing: 6
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: String(win.pages[win.index].label)
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: "white"
            }
            Text {
                objectName: "displayTestHint"
                anchors.horizontalCenter: parent.horizontalCenter
                text: InspectionPageModel.hintText(win.index)
                font.pixelSize: 13
                color: "white"
            }
        }
    }
}
