pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The "Monitoring" settings tab: how often the machine is read, how long history is kept, and
// the units numbers are shown in.
ColumnLayout {
    id: tab
    spacing: 18

    readonly property real interval: Prefs.refreshInterval
    readonly property int retention: Prefs.historyRetentionDays
    readonly property var retentions: [7, 14, 30, 60, 90, 365]

    component UnitRow: RowLayout {
        id: unitRow
        required property string label
        required property string key
        required property var options
        required property string current
        signal chosen(string value)
        spacing: 10
        PlainText { text: unitRow.label; Layout.preferredWidth: 110 }
        Segmented {
            objectName: unitRow.key
            current: unitRow.current
            options: unitRow.options
            onChosen: value => unitRow.chosen(value)
        }
        Item { Layout.fillWidth: true }
    }

    FormSection {
        title: "Sampling"
        RowLayout {
            spacing: 10
            PlainText { text: "Refresh every"; Layout.preferredWidth: 110 }
            ValueSlider {
                id: slider
                objectName: "intervalSlider"
                Layout.preferredWidth: 260
                from: 1
                to: 10
                stepSize: 1
                snapMode: Slider.SnapAlways
                value: Math.max(1, Math.min(10, Math.round(tab.interval)))
                onMoved: Prefs.refreshInterval = value
            }
            PlainText {
                text: Formatters.count(Math.round(slider.value), "second")
            }
            Item { Layout.fillWidth: true }
        }
        RowLayout {
            spacing: 10
            PlainText { text: "Keep history for"; Layout.preferredWidth: 110 }
            DropDown {
                objectName: "retentionDays"
                Layout.preferredWidth: 140
                model: tab.retentions.map(d => d + " days")
                currentIndex: Math.max(0, tab.retentions.indexOf(tab.retention))
                onActivated: index => Prefs.historyRetentionDays = tab.retentions[index]
            }
            Item { Layout.fillWidth: true }
        }
    }

    FormSection {
        title: "Units"
        UnitRow {
            label: "Temperature"
            key: "units.temperature"
            current: Prefs.unitsTemperature
            onChosen: value => Prefs.unitsTemperature = value
            options: [{ label: "Celsius", value: "C" }, { label: "Fahrenheit", value: "F" }]
        }
        UnitRow {
            label: "Sizes"
            key: "units.storage"
            current: Prefs.unitsStorage
            onChosen: value => Prefs.unitsStorage = value
            options: [{ label: "Decimal (1 KB = 1000 B)", value: "decimal" }, { label: "Binary (1 KB = 1024 B)", value: "binary" }]
        }
        UnitRow {
            label: "Network rates"
            key: "units.network"
            current: Prefs.unitsNetwork
            onChosen: value => Prefs.unitsNetwork = value
            options: [{ label: "Bytes per second", value: "bytes" }, { label: "Bits per second", value: "bits" }]
        }
    }
}
