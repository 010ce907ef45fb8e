pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// GPU: one card per graphics processor with its load, memory and temperature, then the history
// of the busiest one and its live chart.
ScrollPage {
    id: page
    readonly property var gpus: SystemMonitor.gpus

    PageHeader {
        title: "GPU"
        subtitle: HardwarePageModel.gpuSubtitle
    }

    Repeater {
        model: page.gpus
        delegate: Card {
            id: gpuCard
            required property var modelData
            required property int index
            readonly property var temperature: HardwarePageModel.gpuTemperatures[index]
            Layout.fillHeight: false
            title: modelData.name
            symbol: "rectangle.3.group"
            tint: Theme.memory

            RowLayout {
                spacing: 24
                RingGauge {
                    Layout.preferredWidth: 110
                    Layout.preferredHeight: 110
                    value: gpuCard.modelData.utilization
                    color: Theme.memory
                    lineWidth: 12
                    labelSize: 20
                    label: HardwarePageModel.gpuLoadLabel(gpuCard.modelData)
                    caption: "busy"
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Metric {
                        visible: gpuCard.modelData.memoryUsed !== undefined && gpuCard.modelData.memoryUsed > 0
                        label: "Memory in use"
                        value: visible ? Formatters.mem(gpuCard.modelData.memoryUsed) : ""
                    }
                    Metric {
                        visible: gpuCard.temperature !== undefined
                        label: visible ? gpuCard.temperature.label : ""
                        value: visible ? Formatters.temp(gpuCard.temperature.value, 0) : ""
                        color: visible ? HardwarePageModel.tempColor(gpuCard.temperature.value) : Theme.label
                    }
                    PlainText {
                        text: HardwarePageModel.gpuSentence(gpuCard.modelData)
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }

    // The minute history's GPU card, from the history pages once they are part of the build.
    Loader {
        id: historyCard
        readonly property url file: HardwarePageModel.moduleFile("History/HistoryRangeCard")
        active: page.gpus.length > 0 && file != ""
        visible: active
        Layout.fillWidth: true
        Component.onCompleted: if (file != "") setSource(file, { "series": "gpu" })
    }

    Card {
        visible: page.gpus.length > 0
        Layout.fillHeight: false
        title: "Busiest GPU (live)"
        symbol: "waveform.path.ecg"
        tint: Theme.memory
        Sparkline {
            Layout.fillWidth: true
            Layout.preferredHeight: 80
            values: SystemMonitor.gpuHistory
            color: Theme.memory
            maxValue: 1
            format: function (v) { return Formatters.percent(v, 0) }
        }
    }
}
