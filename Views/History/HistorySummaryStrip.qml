pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// The figures that sum a range card's period up, side by side; when the card is too narrow for
// all of them on one line, they go on in rows below rather than past the card's edge.
GridLayout {
    id: strip
    property var items: []
    property color seriesColor: Theme.accent
    // Room for the widest figure a period has ("Tue 22 Dec", "13:00–14:00").
    readonly property real cellWidth: 110

    columnSpacing: 28
    rowSpacing: 12
    columns: Math.max(1, Math.min(strip.items.length, Math.floor((strip.width + columnSpacing) / (cellWidth + columnSpacing))))
    Layout.fillWidth: true

    Repeater {
        model: strip.items
        delegate: Metric {
            required property var modelData
            Layout.alignment: Qt.AlignTop
            Layout.minimumWidth: Math.min(implicitWidth, strip.cellWidth)
            label: modelData.label
            value: modelData.value
            color: modelData.tone === "series" ? strip.seriesColor
                                               : (modelData.tone === "warn" ? Theme.warn : Theme.label)
        }
    }
}
