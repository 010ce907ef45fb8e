import QtQuick
import Rurodida

// A short status word or count in a faint capsule of its colour.
Item {
    id: pill
    property string text
    property color color: Theme.accent

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.alpha(pill.color, 0.18)
    }
    PlainText {
        id: label
        anchors.centerIn: parent
        text: pill.text
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: pill.color
    }
}
