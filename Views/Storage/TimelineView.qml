import QtQuick
import Rurodida

// "Timeline": the space the scan's files added month by month (by creation date) over the last
// three years; a bar lists that month's files.
Scroller {
    id: page
    objectName: "timelineView"
    required property StorageBrowser browser
    readonly property var months: StorageAnalysis.timeline(StorageScanner, StorageScanner.root)

    function open(index: int) {
        if (index < page.months.keys.length)
            StorageAnalysis.searchMonth(page.months.keys[index], StorageScanner, page.browser)
    }

    AnalysisHeading {
        width: page.contentWidth2
        title: "When did the space get used?"
        text: page.months.explanation
    }
    Item {
        visible: page.months.bars.length > 0
        width: page.contentWidth2
        height: 320
        ClickableBarChart {
            id: chart
            objectName: "timelineChart"
            anchors.fill: parent
            bars: page.months.bars
            dates: page.months.dates
            dateAxis: true
            yLabel: "GB"
            onSelected: index => page.open(index)
        }
        BarChartTip { chart: chart }
    }
    PlainText {
        visible: page.months.bars.length === 0
        text: "No files in the last 3 years in this scan."
        font.pixelSize: 12
        color: Theme.secondaryLabel
    }
}
