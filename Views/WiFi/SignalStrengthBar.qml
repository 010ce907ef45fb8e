import QtQuick
import Rurodida

// A thin capsule whose length and colour show one signal level.
Item {
    id: bar
    property real fraction: 0.04
    property color color: Theme.good

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.alpha(Theme.primary, 0.10)
    }
    Rectangle {
        width: bar.width * bar.fraction
        height: bar.height
        radius: height / 2
        color: bar.color
    }
}
