pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Rurodida

// "File Types": the 25 extensions that take the most space as bars and, when the scan has more,
// every extension as a clickable row (built as it scrolls into view).
Item {
    id: view
    objectName: "fileTypesView"
    required property StorageBrowser browser
    readonly property var bars: StorageAnalysis.typeBars(StorageScanner, StorageScanner.root)
    readonly property int total: StorageAnalysis.extensionCount(StorageScanner, StorageScanner.root)

    function open(rank: int) {
        StorageAnalysis.searchType(rank, StorageScanner, view.browser)
    }

    Component {
        id: top
        FileTypesTop {
            width: list.width
            bars: view.bars
            total: view.total
            onSelect: index => view.open(index)
        }
    }
    // A list view makes no header while its model is empty, so without the full list the top
    // part scrolls on its own.
    Flickable {
        visible: view.total <= 25
        anchors.fill: parent
        contentHeight: alone.height + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        FileTypesTop {
            id: alone
            width: view.width
            bars: view.total <= 25 ? view.bars : []
            total: view.total
            onSelect: index => view.open(index)
        }
    }
    ListView {
        id: list
        visible: view.total > 25
        anchors.fill: parent
        clip: true
        spacing: 2
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        bottomMargin: 24
        model: TypeRowsModel {
            scanner: view.total > 25 ? StorageScanner : null
        }
        header: view.total > 25 ? top : null
        delegate: StorageLinkRow {
            id: row
            required property int index
            required property string label
            required property string tooltip
            required property string symbol
            required property color tint
            required property string countText
            required property string sizeText
            x: 24
            width: list.width - 48
            help: row.tooltip
            onActivated: view.open(row.index)
            Item {
                width: parent.width
                height: 18
                Item {
                    id: icon
                    width: 20
                    height: parent.height
                    Symbol {
                        anchors.centerIn: parent
                        name: row.symbol
                        color: row.tint
                    }
                }
                PlainText {
                    id: name
                    x: icon.width + 8
                    width: 110
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    text: row.label
                    font.pixelSize: 13
                }
                PlainText {
                    x: name.x + name.width + 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.countText
                    font.pixelSize: 11
                    color: Theme.secondaryLabel
                }
                PlainText {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.sizeText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
