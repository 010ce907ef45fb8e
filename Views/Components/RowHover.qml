import QtQuick
import Rurodida

// The hover of a list whose rows share one height: one highlight on the row under the pointer,
// from one handler for the whole list. Declare it inside the ListView, where it joins the
// content beneath the rows. Rows that a live sort moves under a resting pointer change nothing
// here, and no row carries a handler of its own.
Item {
    id: root
    required property ListView list
    required property real rowHeight
    property real radius: 6
    // The row under the pointer, or -1.
    readonly property int hoveredIndex: {
        if (!hover.hovered)
            return -1
        const i = Math.floor(hover.point.position.y / rowHeight)
        return i >= 0 && i < list.count ? i : -1
    }
    // Over the rows only: below the last one the pointer is the list's again.
    width: parent ? parent.width : 0
    height: list.count * rowHeight
    z: -1

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    Rectangle {
        visible: root.hoveredIndex >= 0
        y: Math.max(0, root.hoveredIndex) * root.rowHeight
        width: root.width
        height: root.rowHeight
        radius: root.radius
        color: Theme.alpha(Theme.primary, 0.06)
        border.width: 1
        border.color: Theme.alpha(Theme.primary, 0.18)
    }
}
