import QtQuick
import Rurodida

// The treemap of the scan below the focus: a tile per child, a second level inside large folders.
TreemapChart {
    id: chart
    objectName: "treeChart"
    // Where the keyboard goes once a scan shows its results here.
    readonly property bool holdsResults: true
    scanner: StorageScanner
    TreeChartTaps { chart: chart }
}
