import QtQuick
import QtQuick.Controls
import Rurodida

// The scrolling page of the analysis views: one leading-aligned column, 16 apart, 24 of padding.
Flickable {
    id: scroller
    default property alias content: column.data
    readonly property real contentWidth2: width - 48

    contentWidth: width
    contentHeight: column.implicitHeight + 48
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    Column {
        id: column
        x: 24
        y: 24
        width: scroller.width - 48
        spacing: 16
    }
}
