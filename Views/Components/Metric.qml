import QtQuick
import Rurodida

// A small caption over a large coloured reading.
Column {
    id: metric
    property string label
    property string value
    property color color: Theme.label
    spacing: 2

    PlainText {
        text: metric.label
        font.pixelSize: 11
        color: Theme.secondaryLabel
    }
    PlainText {
        text: metric.value
        font.pixelSize: 16
        font.weight: Font.DemiBold
        color: metric.color
    }
}
