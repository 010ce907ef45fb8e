import QtQuick
import QtQuick.Controls

// A stretch of a card or sheet that scrolls once its content is taller than the room it is
// given, and then says so with a scroll bar that stays in sight.
Flickable {
    id: area
    readonly property bool scrolls: contentHeight > height + 0.5

    implicitHeight: contentHeight
    contentWidth: width
    contentHeight: contentItem.childrenRect.height
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {
        policy: area.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }
}
