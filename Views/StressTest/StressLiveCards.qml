pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// The stress test's live readings: five tiles, the throttling banner, the temperature and speed
// charts and every core's load. Between runs the charts keep the last run's samples, while the
// tiles and the cores go back to what the machine reads now: a stopped run's figures would sit
// there as if still live.
ColumnLayout {
    id: live
    property var last
    property bool hasLast: false
    readonly property bool during: hasLast && StressTestEngine.running
    spacing: 16

    readonly property real best: StressTestEngine.bestSampleScore
    readonly property var cpuTemp: during ? last.cpuTemp : SystemMonitor.sensors.cpuTemp
    readonly property var gpuTemp: during && last.gpuTemp !== undefined ? last.gpuTemp : SystemMonitor.sensors.gpuTemp
    readonly property var fanNow: {
        if (during) return last.fanRPM
        const fans = SystemMonitor.sensors.fans
        if (fans.length === 0) return undefined
        let top = 0
        for (let i = 0; i < fans.length; ++i) top = Math.max(top, fans[i].rpm)
        return top
    }
    readonly property real score: during ? last.score : 0
    readonly property real gpuScore: during ? last.gpuScore : 0
    readonly property var loads: during ? last.perCore : SystemMonitor.cpu.perCore

    function heatColor(t: real): color {
        return t >= 90 ? Theme.bad : t >= 75 ? Theme.warn : Theme.good
    }

    // Five across where each title has room in full, otherwise three and two.
    GridLayout {
        id: tiles
        Layout.fillWidth: true
        columns: width >= 5 * 190 + 4 * columnSpacing ? 5 : 3
        columnSpacing: 16
        rowSpacing: 16
        StressTile {
            objectName: "cpuBusyTile"
            title: "CPU busy"
            symbol: "cpu"
            tint: Theme.cpu
            value: Formatters.percent(live.during ? live.last.cpu : SystemMonitor.cpu.total, 0)
        }
        StressTile {
            title: "CPU temperature"
            symbol: "thermometer.medium"
            tint: live.cpuTemp !== undefined && live.cpuTemp > 0 ? live.heatColor(live.cpuTemp) : Theme.good
            value: live.cpuTemp !== undefined && live.cpuTemp > 0 ? Formatters.temp(live.cpuTemp, 0) : "—"
        }
        StressTile {
            title: "GPU temperature"
            symbol: "rectangle.3.group"
            tint: Theme.memory
            value: live.gpuTemp !== undefined && live.gpuTemp > 0 ? Formatters.temp(live.gpuTemp, 0) : "—"
        }
        StressTile {
            title: "Fans"
            symbol: "fanblades"
            tint: Theme.cpu
            value: live.fanNow !== undefined && live.fanNow > 0 ? Math.floor(live.fanNow) + " RPM" : "—"
        }
        StressTile {
            objectName: "speedTile"
            title: "Speed"
            symbol: "speedometer"
            tint: StressTestEngine.throttling ? Theme.warn : Theme.good
            value: StressTestEngine.workload !== "gpu" && live.score > 0 ? Formatters.number(live.score) + " passes/s"
                 : live.gpuScore > 0 ? Formatters.number(live.gpuScore) + " loads/s" : "—"
            caption: live.best > 0 && live.score > 0 ? Formatters.percent(live.score / live.best, 0) + " of this run's best"
                                                     : StressTestPageModel.nominalClock()
        }
    }

    Rectangle {
        visible: StressTestEngine.throttling
        Layout.fillWidth: true
        implicitHeight: banner.implicitHeight + 20
        radius: 10
        color: Theme.alpha(Theme.warn, 0.12)
        RowLayout {
            id: banner
            x: 10
            y: 10
            width: parent.width - 20
            spacing: 6
            Symbol {
                name: "exclamationmark.triangle.fill"
                color: Theme.warn
            }
            PlainText {
                Layout.fillWidth: true
                text: "Your computer is slowing down while sitting at its temperature limit — that's throttling, and it's protecting itself."
                font.pixelSize: 13
                color: Theme.warn
                wrapMode: Text.Wrap
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        Card {
            Layout.fillHeight: false
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 1
            title: "Temperature"
            symbol: "thermometer.medium"
            tint: Theme.upload
            TimeSeriesChart {
                Layout.fillWidth: true
                Layout.preferredHeight: 130
                samples: StressTestEngine.sampleCount >= 0 ? StressTestPageModel.temperatureSeries() : []
                color: Theme.upload
                unit: "°C"
                yMax: 105
                showArea: true
                format: v => (Formatters.fahrenheit ? v * 9 / 5 + 32 : v).toFixed(0) + "°"
                maxGap: 600
                bridgeGaps: false
                PlainText {
                    objectName: "noSensorNote"
                    anchors.centerIn: parent
                    width: parent.width - 24
                    horizontalAlignment: Text.AlignHCenter
                    visible: !(live.cpuTemp > 0) && !(StressTestEngine.sampleCount >= 0 && StressTestPageModel.sampledTemperature())
                    text: "This computer reports no processor temperature, so there is nothing to draw here."
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                    wrapMode: Text.Wrap
                }
            }
            PlainText {
                Layout.fillWidth: true
                text: "The test stops itself at " + Math.floor(StressTestEngine.temperatureLimit) + " °C. Most processors are designed to run at up to 100 °C."
                font.pixelSize: 11
                color: Theme.tertiaryLabel
                wrapMode: Text.Wrap
            }
        }
        Card {
            Layout.fillHeight: false
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 1
            title: "Speed"
            symbol: "speedometer"
            tint: Theme.cpu
            TimeSeriesChart {
                Layout.fillWidth: true
                Layout.preferredHeight: 130
                samples: StressTestEngine.sampleCount >= 0 ? StressTestPageModel.scoreSeries() : []
                color: Theme.cpu
                unit: ""
                showArea: true
                format: v => Formatters.number(v)
                maxGap: 600
                bridgeGaps: false
            }
            PlainText {
                Layout.fillWidth: true
                text: StressTestEngine.workload === "gpu"
                      ? "Graphics loads per second, back-to-back. A falling line means the GPU is running out of thermal headroom."
                      : "Matrix passes per second across all " + Formatters.count(StressTestEngine.workers, "worker thread") + ". A falling line while the temperature is at its limit means the computer is slowing itself down."
                font.pixelSize: 11
                color: Theme.tertiaryLabel
                wrapMode: Text.Wrap
            }
        }
    }

    Card {
        Layout.fillHeight: false
        objectName: "coreCard"
        title: "Per-core activity"
        symbol: "square.grid.3x3"
        tint: Theme.cpu
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: live.loads
                delegate: Column {
                    id: cell
                    required property real modelData
                    required property int index
                    width: 42
                    spacing: 4
                    Rectangle {
                        width: 42
                        height: 46
                        radius: 4
                        color: Theme.alpha(Theme.cpu, 0.12)
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: parent.height * Math.min(1, Math.max(0, cell.modelData))
                            radius: 4
                            gradient: Gradient {
                                GradientStop { position: 0; color: Theme.alpha(Theme.cpu, 0.75) }
                                GradientStop { position: 1; color: Theme.cpu }
                            }
                            Behavior on height { NumberAnimation { duration: 400; easing.type: Easing.OutCubic } }
                        }
                    }
                    PlainText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: String(cell.index + 1)
                        font.pixelSize: 10
                        color: Theme.secondaryLabel
                    }
                }
            }
        }
    }
}
