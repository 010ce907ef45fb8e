pragma ComponentBehavior: Bound

import QtQuick
import Rurodida

// One choice of a few texts, side by side in one capsule; sized to its content.
Rectangle {
    id: picker
    property var options: []
    property string current
    signal picked(string option)

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: segments.implicitHeight + 4
    radius: 7
    color: Theme.alpha(Theme.primary, 0.07)

    Row {
        id: segments
        x: 2
        y: 2
        spacing: 0
        Repeater {
            model: picker.options
            delegate: Rectangle {
                id: segment
                required property string modelData
                readonly property bool selected: modelData === picker.current
                objectName: "segment " + modelData
                implicitWidth: label.implicitWidth + 20
                implicitHeight: label.implicitHeight + 8
                radius: 5
                color: selected ? Theme.controlBackground : "transparent"
                border.width: selected ? 1 : 0
                border.color: Theme.alpha(Theme.primary, 0.12)
                PlainText {
                    id: label
                    anchors.centerIn: parent
                    text: segment.modelData
                    font.pixelSize: 12
                    font.weight: segment.selected ? Font.DemiBold : Font.Normal
                }
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
                TapHandler {
                    onTapped: picker.picked(segment.modelData)
                }
            }
        }
    }
}
