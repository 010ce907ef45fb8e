pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Rurodida

// A titled table of scan files in the order given, with a summary and an empty state; a click
// on a row opens the whole table in the browser as results with that file marked.
Item {
    id: view
    objectName: "fileListView"
    required property StorageBrowser browser
    required property string title
    required property string subtitle
    // Nodes; ignored when `forgotten` or `largest` reads the scan's own list directly.
    property var files: []
    property bool forgotten: false
    property bool largest: false

    function open(node: fileNode) {
        StorageAnalysis.openFile(node, rows, view.title, StorageScanner, view.browser)
    }

    FileRowsModel {
        id: rows
        files: view.forgotten || view.largest ? [] : view.files
        scanner: StorageScanner
        forgotten: view.forgotten
        largest: view.largest
    }

    Item {
        id: heading
        width: view.width
        height: titles.implicitHeight + 34
        Column {
            id: titles
            x: 24
            y: 24
            spacing: 2
            PlainText {
                text: view.title
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            PlainText {
                text: view.subtitle
                font.pixelSize: 12
                color: Theme.secondaryLabel
            }
        }
        PlainText {
            objectName: "fileListSummary"
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.bottom: titles.bottom
            text: rows.summary
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
    }
    Rectangle {
        id: columns
        y: heading.height
        width: view.width
        height: 26
        color: Theme.alpha(Theme.primary, 0.04)
        Row {
            x: 14
            width: parent.width - 28
            height: parent.height
            readonly property var specs: [
                { "text": "", "width": 26, "right": false },
                { "text": "Name", "width": width - 26 - 90 - 100 - 210 - 18, "right": false },
                { "text": "Size", "width": 90, "right": true },
                { "text": "Modified", "width": 100, "right": true },
                { "text": "Location", "width": 210, "right": false, "pad": 16 },
                { "text": "", "width": 18, "right": false }
            ]
            Repeater {
                model: parent.specs
                delegate: PlainText {
                    required property var modelData
                    width: modelData.width
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    leftPadding: modelData.pad ?? 0
                    horizontalAlignment: modelData.right ? Text.AlignRight : Text.AlignLeft
                    text: modelData.text
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    color: Theme.secondaryLabel
                }
            }
        }
    }
    ListView {
        id: list
        objectName: "fileList"
        visible: rows.count > 0
        y: columns.y + columns.height
        width: view.width
        height: view.height - y
        clip: true
        bottomMargin: 8
        boundsBehavior: Flickable.StopAtBounds
        RowKeys.enabled: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        model: rows
        delegate: StorageFileRow {
            id: fileRow
            width: list.width
            onOpen: view.open(fileRow.node)
        }
    }
    Column {
        visible: rows.count === 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: columns.y + columns.height + (view.height - columns.y - columns.height - height) / 2
        spacing: 6
        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "checkmark.circle"
            size: 28
            color: Theme.tertiaryLabel
        }
        PlainText {
            objectName: "fileListEmpty"
            text: StorageAnalysis.fileListEmpty(view.title)
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
    }
}
