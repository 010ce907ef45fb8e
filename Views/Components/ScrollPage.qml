import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A page's one scrolling column: leading-aligned, 16 apart, 24 in from every side. It scrolls to
// show the control the keyboard moves to.
Flickable {
    id: page
    default property alias content: column.data

    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    FocusFollower {
        page: page
    }

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: page.width - 48
        spacing: 16
    }
}
