import QtQuick
import QtQuick.Layouts
import Rurodida

// A thin bar of total 1, filled to `value` in its colour on a faint track.
Item {
    id: bar
    property real value: 0
    property color color: Theme.accent

    implicitWidth: 120
    implicitHeight: 6
    Layout.preferredHeight: 6

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.alpha(Theme.primary, 0.1)
    }
    Rectangle {
        width: parent.width * Math.max(0, Math.min(1, bar.value))
        height: parent.height
        radius: height / 2
        color: bar.color
        visible: bar.value > 0
    }
}
