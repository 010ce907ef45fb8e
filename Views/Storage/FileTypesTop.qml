import QtQuick
import Rurodida

// The top of the file types page: heading, the 25 largest types as bars, and the full list's
// heading when the scan has more.
Column {
    id: top
    property var bars: []
    property int total: 0
    signal select(int index)

    leftPadding: 24
    rightPadding: 24
    topPadding: 24
    bottomPadding: 8
    spacing: 16
    AnalysisHeading {
        width: top.width - 48
        title: "Top 25 file types by space"
        text: "Click any bar or row to see every file of that type across the scan, biggest first."
    }
    Item {
        width: top.width - 48
        height: chart.implicitHeight
        ClickableHBarChart {
            id: chart
            objectName: "typesChart"
            width: parent.width
            height: implicitHeight
            bars: top.bars
            rowHeight: 30
            xLabel: "GB"
            onSelected: index => top.select(index)
        }
        BarChartTip { chart: chart }
    }
    PlainText {
        visible: top.total > 25
        topPadding: 8
        text: "All " + Formatters.number(top.total) + " file types"
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
}
