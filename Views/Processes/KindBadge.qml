import QtQuick
import Rurodida

// A process's kind in a capsule of the kind's colour, with what the kind means on hover.
Item {
    id: badge
    property string text
    property int kindIndex: 0
    property string tooltip
    readonly property color tint: kindIndex === 0 ? Theme.accent : kindIndex === 1 ? Theme.secondaryLabel
                                                                                     : kindIndex === 2 ? Theme.cpu : Theme.upload
    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.alpha(badge.tint, 0.16)
    }
    PlainText {
        id: label
        anchors.centerIn: parent
        text: badge.text
        font.pixelSize: 10
        font.weight: Font.DemiBold
        color: badge.tint
    }
    HoverHandler { id: hover }
    HelpTip {
        visible: hover.hovered
        text: badge.tooltip
    }
}
