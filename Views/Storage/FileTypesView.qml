pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Rurodida

// "File Types": the 25 extensions that take the most space as bars and, when the scan has more,
// every extension as a clickable row. The rows are made only as they scroll into view: the list
// below the chart keeps to the visible part of the page and shows the rows the page has reached.
Item {
    id: view
    objectName: "fileTypesView"
    required property StorageBrowser browser
    readonly property int total: StorageAnalysis.extensionCount(StorageScanner, StorageScanner.root)

    function open(rank: int) {
        StorageAnalysis.searchType(rank, StorageScanner, view.browser)
    }

    Flickable {
        id: page
        anchors.fill: parent
        contentWidth: width
        contentHeight: top.height + (list.visible ? list.contentHeight : 0) + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        FileTypesTop {
            id: top
            width: page.width
            bars: StorageAnalysis.typeBars(StorageScanner, StorageScanner.root)
            total: view.total
            onSelect: index => view.open(index)
        }
        ListView {
            id: list
            readonly property real below: Math.max(0, page.contentY - top.height)
            visible: view.total > 25
            interactive: false
            x: 24
            y: top.height + list.below
            width: page.width - 48
            height: Math.max(0, Math.min(page.height, list.contentHeight - list.below))
            spacing: 2
            model: TypeRowsModel {
                scanner: view.total > 25 ? StorageScanner : null
            }
            delegate: TypeRow {
                width: list.width
                onPicked: rank => view.open(rank)
            }
        }
        Binding {
            target: list
            property: "contentY"
            value: list.originY + list.below
        }
    }
}
