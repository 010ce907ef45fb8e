pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// Temperatures & Fans: gauges, the live processor temperature, power readings, every fan with
// its control card and every sensor by where it sits. Redrawn from each published sample.
ScrollPage {
    id: page
    readonly property var snap: SystemMonitor.sensors
    readonly property var sensorList: snap.sensors
    readonly property var fans: snap.fans
    readonly property bool hasSensors: sensorList.length > 0
    readonly property var firstSsd: SystemMonitor.ssds.length > 0 ? SystemMonitor.ssds[0] : undefined
    readonly property var batteryTemp: HardwarePageModel.batteryTemperature
    readonly property var groups: HardwarePageModel.sensorGroups

    function powerRows(list: var): var {
        return list.map(p => ({ label: p.label, value: HardwarePageModel.powerValue(p.value, p.unit),
                                color: p.wholeSystem ? Theme.disk : Theme.label, tip: "" }));
    }

    PageHeader {
        title: "Temperatures & Fans"
        subtitle: HardwarePageModel.sensorsSubtitle(page.sensorList.length, page.fans.length)
    }

    Card {
        visible: !page.hasSensors
        Layout.fillHeight: false
        tint: Theme.accent
        PlainText {
            text: "No temperature sensors could be read on this computer."
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    RowLayout {
        visible: page.hasSensors
        Layout.fillWidth: true
        spacing: 16
        TempGaugeCard {
            visible: page.snap.cpuTemp !== undefined
            title: "CPU"
            symbol: "cpu"
            celsius: page.snap.cpuTemp !== undefined ? page.snap.cpuTemp : 0
        }
        TempGaugeCard {
            visible: page.snap.gpuTemp !== undefined
            title: "GPU"
            symbol: "rectangle.3.group"
            celsius: page.snap.gpuTemp !== undefined ? page.snap.gpuTemp : 0
        }
        TempGaugeCard {
            visible: page.firstSsd !== undefined
            title: "SSD"
            symbol: "internaldrive"
            celsius: page.firstSsd !== undefined ? page.firstSsd.temperature : 0
        }
        TempGaugeCard {
            visible: page.batteryTemp !== undefined
            title: "Battery"
            symbol: "battery.75"
            celsius: page.batteryTemp !== undefined ? page.batteryTemp : 0
        }
    }

    Card {
        visible: page.hasSensors
        Layout.fillHeight: false
        title: "CPU temperature (live)"
        symbol: "thermometer"
        tint: Theme.upload
        Sparkline {
            Layout.fillWidth: true
            Layout.preferredHeight: 70
            values: SystemMonitor.cpuTempHistory
            color: Theme.upload
            maxValue: 105
            format: function (v) { return Formatters.temp(v, 0) }
        }
    }

    Card {
        visible: page.hasSensors && page.snap.power.length > 0
        Layout.fillHeight: false
        title: "Power"
        symbol: "bolt.fill"
        tint: Theme.disk
        ReadingGrid { rows: page.powerRows(page.snap.power) }
    }

    Card {
        visible: page.hasSensors && page.fans.length > 0
        Layout.fillHeight: false
        title: "Fans"
        symbol: "fanblades"
        tint: Theme.cpu
        Repeater {
            model: page.fans
            delegate: FanRow {
                required property var modelData
                fan: modelData
                fans: page.fans
            }
        }
    }

    FanControlCard {
        visible: page.hasSensors && page.fans.length > 0
    }

    Repeater {
        model: page.hasSensors ? page.groups : []
        delegate: Card {
            id: group
            required property var modelData
            Layout.fillHeight: false
            title: modelData.title
            symbol: "thermometer.medium"
            tint: Theme.grey
            ReadingGrid { rows: group.modelData.rows }
        }
    }
}
