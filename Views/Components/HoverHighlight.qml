import QtQuick
import Rurodida

// A faint rounded fill and border while hovered, with the pointing hand; lay it over a row
// (anchors.fill: parent). Passes every click through.
Item {
    id: root
    property real radius: 8
    property bool hovering: hover.hovered && enabled

    Rectangle {
        anchors.fill: parent
        // Nothing to draw until hovered (or while fading out): no node in the scene.
        visible: color.a > 0 || border.color.a > 0
        radius: root.radius
        color: Theme.alpha(Theme.primary, root.hovering ? 0.06 : 0)
        border.width: 1
        border.color: Theme.alpha(Theme.primary, root.hovering ? 0.18 : 0)
        // Rows of live lists reorder under a resting pointer at every tick; where the processor
        // rasterises the scene, the highlight steps rather than fading frame by frame.
        Behavior on color {
            enabled: root.GraphicsInfo.api !== GraphicsInfo.Software
            ColorAnimation { duration: 180; easing.type: Easing.OutCubic }
        }
        Behavior on border.color {
            enabled: root.GraphicsInfo.api !== GraphicsInfo.Software
            ColorAnimation { duration: 180; easing.type: Easing.OutCubic }
        }
    }
    HoverHandler {
        id: hover
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
    }
}
