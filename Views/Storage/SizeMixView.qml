import QtQuick
import Rurodida

// "Size Mix": the scan's space by file size.
BucketChartPage {
    objectName: "sizeMixView"
    which: "size"
    heading: "How big are your files?"
    explanation: "A few huge files usually take most of the space. Click a bar or a row to see the files in that size range."
}
