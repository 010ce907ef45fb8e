import QtQuick
import Rurodida

// The icicle of the scan below the focus: one column per level, children beside their folder.
IcicleChart {
    id: chart
    objectName: "treeChart"
    // Where the keyboard goes once a scan shows its results here.
    readonly property bool holdsResults: true
    scanner: StorageScanner
    TreeChartTaps { chart: chart }
}
