import QtQuick
import Rurodida

// A histogram of the last scan as a clickable bar chart with its bucket table under it; a bar
// and its row open the same search.
Scroller {
    id: page
    required property StorageBrowser browser
    // "age" or "size"
    required property string which
    required property string heading
    required property string explanation
    readonly property var bars: StorageAnalysis.bucketBars(page.which, StorageScanner, StorageScanner.root)

    function open(index: int) {
        StorageAnalysis.searchBucket(page.which, index, StorageScanner, page.browser)
    }

    AnalysisHeading {
        width: page.contentWidth2
        title: page.heading
        text: page.explanation
    }
    Item {
        width: page.contentWidth2
        height: 280
        ClickableBarChart {
            id: chart
            objectName: "bucketChart"
            anchors.fill: parent
            bars: page.bars
            yLabel: "GB"
            onSelected: index => page.open(index)
        }
        BarChartTip { chart: chart }
    }
    BucketTable {
        objectName: "bucketTable"
        rows: StorageAnalysis.bucketRows(page.which, StorageScanner, StorageScanner.root)
        onSelect: index => page.open(index)
    }
}
