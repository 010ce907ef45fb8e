import QtQuick
import Rurodida

// "By Age": the scan's space by time since each file last changed.
BucketChartPage {
    objectName: "ageView"
    which: "age"
    heading: "When were files last changed?"
    explanation: "Click a bar or a row to see the files in that age range. Old, untouched files are good candidates for archiving to an external drive."
}
