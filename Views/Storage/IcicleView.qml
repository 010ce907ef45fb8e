import QtQuick
import Rurodida

// The icicle of the scan below the focus: one column per level, children beside their folder.
IcicleChart {
    id: chart
    objectName: "treeChart"
    scanner: StorageScanner
    TreeChartTaps { chart: chart }
}
