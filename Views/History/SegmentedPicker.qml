pragma ComponentBehavior: Bound

import QtQuick
import Rurodida

// A row of segments, one per option, the chosen one raised; sized to fit its texts.
Rectangle {
    id: picker
    property var options: []
    property string current
    signal picked(string option)

    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight + 4
    radius: 7
    color: Theme.alpha(Theme.primary, 0.07)

    Row {
        id: row
        x: 2
        y: 2
        spacing: 0
        Repeater {
            model: picker.options
            delegate: Rectangle {
                id: segment
                required property string modelData
                readonly property bool chosen: modelData === picker.current
                implicitWidth: label.implicitWidth + 20
                implicitHeight: label.implicitHeight + 6
                radius: 5
                color: chosen ? Theme.controlBackground : "transparent"
                border.width: chosen ? 1 : 0
                border.color: Theme.alpha(Theme.primary, 0.1)
                PlainText {
                    id: label
                    anchors.centerIn: parent
                    text: segment.modelData
                    font.pixelSize: 12
                    font.weight: segment.chosen ? Font.DemiBold : Font.Normal
                    color: segment.chosen ? Theme.label : Theme.secondaryLabel
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: picker.picked(segment.modelData) }
            }
        }
    }
}
