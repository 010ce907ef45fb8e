pragma ComponentBehavior: Bound

import QtQuick
import Rurodida

// "Categories": a donut of the kinds of file beside a clickable table of them; every slice and
// row lists that kind's files in the browser, biggest first.
Item {
    id: view
    objectName: "categoriesView"
    required property StorageBrowser browser
    readonly property var rows: StorageAnalysis.categories(StorageScanner, StorageScanner.root)

    function open(title: string) {
        StorageAnalysis.searchCategory(title, StorageScanner, view.browser)
    }

    Row {
        x: 24
        y: 24
        spacing: 24
        Column {
            id: left
            spacing: 8
            DonutChart {
                id: donut
                objectName: "donut"
                width: Math.max(260, Math.min(420, view.width - 48 - 24 - kinds.width))
                height: Math.max(260, Math.min(400, view.height - 48 - hint.height - 8))
                slices: view.rows
                centerTitle: "Total"
                centerValue: StorageAnalysis.totalText(StorageScanner, StorageScanner.root)
                onSliceSelected: label => view.open(label)
            }
            PlainText {
                id: hint
                anchors.horizontalCenter: donut.horizontalCenter
                text: "Click a slice to see those files"
                font.pixelSize: 11
                color: Theme.tertiaryLabel
            }
        }
        Column {
            // Not "right": inside a row that name is the row's own anchor line, not this column.
            id: kinds
            width: Math.min(380, Math.max(240, view.width - 48 - 24 - 260))
            spacing: 4
            PlainText {
                leftPadding: 8
                bottomPadding: 4
                text: "By kind of file"
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Repeater {
                model: view.rows
                delegate: StorageLinkRow {
                    id: row
                    required property var modelData
                    width: kinds.width
                    help: modelData.help
                    onActivated: view.open(row.modelData.title)
                    Item {
                        width: parent.width
                        height: lines.implicitHeight
                        Item {
                            id: icon
                            width: 20
                            height: parent.height
                            Symbol {
                                anchors.centerIn: parent
                                name: row.modelData.symbol
                                color: row.modelData.color
                            }
                        }
                        Column {
                            id: lines
                            x: icon.width + 8
                            spacing: 1
                            PlainText {
                                text: row.modelData.title
                                font.pixelSize: 13
                            }
                            PlainText {
                                text: row.modelData.countText
                                font.pixelSize: 11
                                color: Theme.secondaryLabel
                            }
                        }
                        PlainText {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.sizeText
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }
        }
    }
}
