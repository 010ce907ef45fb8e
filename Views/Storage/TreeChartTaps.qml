import QtQuick
import Rurodida

// The clicks of a tree chart: a single click acts once the double-click interval has passed, so a
// double click zooms without first opening the browser; a secondary click (or the Menu key on
// the segment the keyboard marks) opens the node menu of the hovered node.
Item {
    id: taps
    required property TreeChartItem chart
    property fileNode menuNode
    property point pending
    // The menu was opened by the keyboard, which it gives back to the chart when it closes.
    property bool keyMenu: false
    anchors.fill: parent

    Timer {
        id: single
        objectName: "singleClickTimer"
        interval: StorageRouter.doubleClickInterval()
        onTriggered: taps.chart.clickAt(taps.pending.x, taps.pending.y)
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onSingleTapped: (point) => {
            taps.pending = point.position
            single.restart()
        }
        onDoubleTapped: (point) => {
            single.stop()
            taps.chart.zoomAt(point.position.x, point.position.y)
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => {
            // The hovered node; a press can end the hover before the tap arrives.
            const node = StoragePageModel.isNode(taps.chart.hovered) ? taps.chart.hovered
                                                                    : taps.chart.nodeAt(point.position.x, point.position.y)
            if (!node.valid)
                return
            taps.menuNode = node
            menu.popup()
        }
    }
    // The keyboard's node menu opens over the marked segment's chart, not at the pointer.
    Connections {
        target: taps.chart
        function onMenuRequested(node) {
            taps.menuNode = node
            taps.keyMenu = true
            menu.popup(taps.chart, taps.chart.width / 2, taps.chart.height / 2)
        }
    }
    FocusRing {
        control: taps.chart
        controlRadius: 8
    }
    NodeContextMenu {
        id: menu
        objectName: "nodeMenu"
        scanner: StorageScanner
        browser: taps.chart.browser
        node: taps.menuNode
        onBrowseRequested: (n) => StorageRouter.open(n, taps.chart.browser, StorageScanner.displayRoot)
        onClosed: {
            if (taps.keyMenu && taps.chart.visible)
                taps.chart.forceActiveFocus(Qt.PopupFocusReason)
            taps.keyMenu = false
        }
    }
}
