import QtQuick
import Rurodida

// One fraction as a coloured arc on a faint ring, the reading and an optional caption inside.
// It fills whatever size its container gives it.
Item {
    id: gauge
    property real value: 0
    property color color: Theme.accent
    property real lineWidth: 8
    property string label
    property var caption: undefined
    property real labelSize: 20
    readonly property bool hasCaption: caption !== undefined && caption !== null

    implicitWidth: 90
    implicitHeight: 90

    RingArc {
        anchors.fill: parent
        color: gauge.color
        lineWidth: gauge.lineWidth
        value: gauge.value
        // Every tick moves the reading; where the processor rasterises the scene, each tween frame
        // costs more than the reading, so the arc steps there instead.
        Behavior on value {
            enabled: gauge.GraphicsInfo.api !== GraphicsInfo.Software
            NumberAnimation { duration: 600; easing.type: Easing.OutCubic }
        }
    }
    Column {
        anchors.centerIn: parent
        width: Math.max(0, Math.min(gauge.width, gauge.height) - 2 * gauge.lineWidth - 6)
        spacing: 0
        PlainText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: gauge.label
            font.pixelSize: Math.round(gauge.labelSize)
            font.bold: true
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.max(1, Math.round(gauge.labelSize * 0.5))
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        PlainText {
            visible: gauge.hasCaption
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: gauge.hasCaption ? String(gauge.caption) : ""
            font.pixelSize: Math.round(Math.max(gauge.labelSize * 0.5, 10))
            color: Theme.secondaryLabel
            elide: Text.ElideRight
        }
    }
}
