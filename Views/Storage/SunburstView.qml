import QtQuick
import Rurodida

// The sunburst of the scan below the focus: rings of folders, the shown folder in the centre.
SunburstChart {
    id: chart
    objectName: "treeChart"
    // Where the keyboard goes once a scan shows its results here.
    readonly property bool holdsResults: true
    scanner: StorageScanner

    Column {
        anchors.centerIn: parent
        width: chart.ring * 1.8
        spacing: 2
        PlainText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: chart.centreName(chart.shown)
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        PlainText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            objectName: "centreSize"
            text: chart.shown.valid ? StorageRouter.sizeText(chart.shown) : ""
            font.pixelSize: 20
            font.bold: true
            // A small chart's centre is narrower than the figure at full size; it shrinks to fit.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
        }
        PlainText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: StorageRouter.hasParent(chart.shown)
            text: "click to go up"
            font.pixelSize: 10
            color: Theme.secondaryLabel
        }
    }
    TreeChartTaps { chart: chart }
}
