import QtQuick
import Rurodida

// The treemap of the scan below the focus: a tile per child, a second level inside large folders.
TreemapChart {
    id: chart
    objectName: "treeChart"
    scanner: StorageScanner
    TreeChartTaps { chart: chart }
}
