pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// Seven days of one device's logged battery levels, one small chart per battery.
Rectangle {
    id: section
    required property var series

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 20
    radius: 10
    color: Theme.alpha(Theme.primary, 0.04)

    ColumnLayout {
        id: column
        x: 10
        y: 10
        width: section.width - 20
        spacing: 8
        PlainText {
            visible: section.series.length === 0
            text: "No history yet. Rurodida records the level every ten minutes while this screen is open, and keeps seven days — leave Rurodida running on this screen and the chart fills in."
            font.pixelSize: 12
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        PlainText {
            visible: section.series.length > 0
            text: "Last 7 days · recorded while this screen is open"
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
        Repeater {
            model: section.series
            delegate: ColumnLayout {
                id: block
                required property var modelData
                Layout.fillWidth: true
                spacing: 2
                PlainText {
                    visible: block.modelData.heading
                    text: block.modelData.label
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: Theme.secondaryLabel
                }
                TimeSeriesChart {
                    visible: block.modelData.samples.length > 0
                    Layout.fillWidth: true
                    Layout.preferredHeight: 58
                    samples: block.modelData.samples
                    color: Theme.series[block.modelData.index % Theme.series.length]
                    unit: "%"
                    yMax: 100
                    showArea: true
                    maxGap: 2700
                    bridgeGaps: false
                }
                PlainText {
                    visible: block.modelData.samples.length === 0
                    text: "Nothing recorded in the last 7 days."
                    font.pixelSize: 11
                    color: Theme.secondaryLabel
                }
            }
        }
    }
}
