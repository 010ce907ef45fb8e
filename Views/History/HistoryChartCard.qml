import QtQuick
import QtQuick.Layouts
import Rurodida

// One quantity of the History page over its span, as a card with an area chart.
Card {
    id: card
    property var samples
    property string unit

    Layout.fillHeight: false
    TimeSeriesChart {
        Layout.fillWidth: true
        Layout.preferredHeight: 130
        samples: card.samples
        color: card.tint
        unit: card.unit
        showArea: true
        maxGap: 600
        bridgeGaps: false
    }
}
