pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// How a total divides into coloured parts; each part names itself and its size on hover.
// segments: [{value, color, label}], in the unit of `total` (bytes).
Item {
    id: bar
    property var segments: []
    property real total: 1
    property real barHeight: 10

    implicitHeight: barHeight
    height: barHeight
    Layout.fillWidth: true
    Layout.preferredHeight: barHeight

    UsageBarShape {
        id: shape
        anchors.fill: parent
        segments: bar.segments
        total: bar.total
        trackColor: Theme.alpha(Theme.primary, 0.08)
    }
    // Recomputed whenever the shape's width or inputs change.
    readonly property var rects: {
        shape.width; shape.segments; shape.total;
        return shape.segmentRects();
    }
    Repeater {
        model: bar.segments.length
        delegate: Item {
            id: segment
            required property int index
            x: bar.rects[index] ? bar.rects[index].x : 0
            width: bar.rects[index] ? bar.rects[index].width : 0
            height: bar.height
            HoverHandler { id: segmentHover }
            HelpTip {
                visible: segmentHover.hovered
                text: qsTr("%1: %2").arg(bar.segments[segment.index].label).arg(Formatters.bytes(bar.segments[segment.index].value, 1))
            }
        }
    }
}
