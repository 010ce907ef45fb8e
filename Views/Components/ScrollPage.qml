import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A page's one scrolling column: leading-aligned, 16 apart, 24 in from every side.
Flickable {
    id: page
    default property alias content: column.data

    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: page.width - 48
        spacing: 16
    }
}
