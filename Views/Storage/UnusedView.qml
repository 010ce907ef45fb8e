import QtQuick
import QtQuick.Layouts
import Rurodida

// "Not Opened": the large files nobody touched for a year, the space by last use, and the table
// of those files.
Item {
    id: view
    objectName: "unusedView"
    required property StorageBrowser browser
    readonly property var figures: StorageAnalysis.forgotten(StorageScanner, StorageScanner.root)

    Row {
        id: cards
        x: 24
        y: 24
        width: view.width - 48
        spacing: 16
        ClickCard {
            id: first
            objectName: "forgottenCard"
            width: Math.min(280, (cards.width - 16) / 2)
            height: Math.max(implicitHeight, second.implicitHeight)
            title: "Not opened in over a year"
            symbol: "moon.zzz.fill"
            tint: Theme.memory
            help: "See every file over 10 MB you haven't opened in a year"
            onClicked: StorageAnalysis.searchForgotten(StorageScanner, view.browser)
            PlainText {
                text: view.figures.size
                font.pixelSize: 28
                font.bold: true
            }
            PlainText {
                objectName: "forgottenCount"
                text: view.figures.count
                font.pixelSize: 12
                color: Theme.secondaryLabel
            }
            PlainText {
                text: "Click to see them"
                font.pixelSize: 11
                color: Theme.accent
            }
        }
        Card {
            id: second
            objectName: "lastOpenedCard"
            width: cards.width - first.width - 16
            height: Math.max(implicitHeight, first.implicitHeight)
            title: "Last opened"
            symbol: "calendar"
            tint: Theme.memory
            PlainText {
                Layout.fillWidth: true
                text: view.figures.tracked ? "Click a row to see the files you last opened in that period."
                                           : "This disk doesn't record when files are opened: these are dates of last change."
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                color: Theme.secondaryLabel
            }
            BucketTable {
                Layout.fillWidth: true
                objectName: "accessTable"
                rows: StorageAnalysis.bucketRows("accessed", StorageScanner, StorageScanner.root)
                onSelect: index => StorageAnalysis.searchBucket("accessed", index, StorageScanner, view.browser)
            }
        }
    }
    FileListView {
        y: cards.y + cards.height
        width: view.width
        height: view.height - y
        browser: view.browser
        title: "Forgotten files"
        subtitle: "Large files you haven't opened or changed in over a year"
        forgotten: true
    }
}
