pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// The figures that sum a range card's period up, side by side.
RowLayout {
    id: strip
    property var items: []
    property color seriesColor: Theme.accent

    spacing: 28
    Layout.fillWidth: true

    Repeater {
        model: strip.items
        delegate: Metric {
            required property var modelData
            Layout.alignment: Qt.AlignTop
            label: modelData.label
            value: modelData.value
            color: modelData.tone === "series" ? strip.seriesColor
                                               : (modelData.tone === "warn" ? Theme.warn : Theme.label)
        }
    }
    Item { Layout.fillWidth: true }
}
