import QtQuick
import QtQuick.Layouts
import Rurodida

// Every shared component with fixed data, for looking at them side by side in both appearances.
Rectangle {
    id: page
    width: 1100
    height: 1090
    color: Theme.windowBackground

    readonly property var start: new Date(Date.UTC(2025, 2, 3, 9, 0, 0))
    function at(minutes) { return new Date(start.getTime() + minutes * 60000) }
    function wave(i, a, b, c) { return a + b * Math.sin(i / c) + 0.35 * b * Math.sin(i / (c * 0.37) + 1.3) }
    function values(n, a, b, c) {
        let out = []
        for (let i = 0; i < n; ++i) out.push(Math.max(0, wave(i, a, b, c)))
        return out
    }
    // Two hours of minute samples with a 20-minute hole in the middle.
    function samples(a, b, c) {
        let out = []
        for (let i = 0; i < 120; i += 2) {
            if (i > 50 && i < 72) continue
            out.push({ date: at(i), value: Math.max(0, wave(i, a, b, c)) })
        }
        return out
    }
    function battery() {
        let out = []
        let level = 38
        for (let i = 0; i < 120; i += 3) {
            let note = i < 45 ? "Charging" : (i < 90 ? "On battery" : "Plugged in")
            level += note === "Charging" ? 1.4 : (note === "On battery" ? -0.8 : 0.1)
            out.push({ date: at(i), value: note === "Charging" ? 28 + 6 * Math.sin(i / 5) : (note === "On battery" ? 9 + 3 * Math.sin(i / 4) : 4), note: note })
        }
        return out
    }

    ColumnLayout {
        x: 28
        y: 24
        width: page.width - 56
        spacing: 16

        ScreenHeader {
            Layout.fillWidth: true
            title: "CPU & Memory"
            subtitle: "Processor load per core, memory pressure and what is using them right now."
            expanded: true
        }

        RowLayout {
            spacing: 16
            Layout.fillWidth: true
            Card {
                title: "Status"
                symbol: "checkmark.seal.fill"
                tint: Theme.good
                Layout.preferredWidth: 1
                Flow {
                    spacing: 6
                    Layout.fillWidth: true
                    Pill { text: "Healthy"; color: Theme.good }
                    Pill { text: "Worth a look"; color: Theme.warn }
                    Pill { text: "Act now"; color: Theme.bad }
                    Pill { text: "12 apps"; color: Theme.accent }
                }
                RowLayout {
                    spacing: 24
                    Metric { label: "CPU"; value: Formatters.percent(0.263, 0); color: Theme.cpu }
                    Metric { label: "Memory"; value: Formatters.mem(11.2 * 1073741824); color: Theme.memory }
                    Metric { label: "Download"; value: Formatters.rate(1543000); color: Theme.network }
                }
            }
            Card {
                title: "details"
                symbol: "info.circle"
                clickable: true
                hovering: true
                Layout.preferredWidth: 1
                ColumnLayout {
                    spacing: 0
                    Layout.fillWidth: true
                    KeyValueRow { key: "Model"; value: "MacBook Pro (14-inch, 2023)" }
                    KeyValueRow { key: "Uptime"; value: Formatters.duration(2 * 24 * 60 + 135) }
                    KeyValueRow { key: "Swap used"; value: Formatters.bytes(2.4e9, 1); valueColor: Theme.warn }
                    KeyValueRow { key: "<b>not bold</b>"; value: "<i>plain text</i>" }
                }
            }
            Card {
                title: "Untitled symbol"
                symbol: "no.such.symbol"
                tint: Theme.memory
                Layout.preferredWidth: 1
                Flow {
                    spacing: 10
                    Layout.fillWidth: true
                    Repeater {
                        model: ["cpu", "memorychip", "fanblades.fill", "thermometer.medium", "exclamationmark.triangle.fill",
                                "battery.75", "wifi", "network", "internaldrive", "bolt.fill", "sparkles", "gearshape",
                                "lock.shield", "bell.badge", "flame", "stethoscope", "display", "airpodspro", "no.such.symbol"]
                        Symbol { required property string modelData; name: modelData; size: 16; color: Theme.label }
                    }
                }
            }
        }

        RowLayout {
            spacing: 16
            Layout.fillWidth: true
            Card {
                title: "Memory"
                symbol: "memorychip"
                tint: Theme.memory
                Layout.preferredWidth: 3
                UsageBar {
                    Layout.fillWidth: true
                    barHeight: 10
                    total: 16e9
                    segments: [
                        { value: 6.1e9, color: Theme.memory, label: "App memory" },
                        { value: 2.3e9, color: Theme.cpu, label: "Wired" },
                        { value: 1.6e9, color: Theme.disk, label: "Compressed" },
                        { value: 3.4e9, color: Theme.alpha(Theme.grey, 0.6), label: "Cached files" }
                    ]
                }
                GridLayout {
                    columns: 2
                    columnSpacing: 24
                    rowSpacing: 4
                    Layout.fillWidth: true
                    LegendDot { color: Theme.memory; label: "App memory"; value: Formatters.bytes(6.1e9, 1) }
                    LegendDot { color: Theme.cpu; label: "Wired"; value: Formatters.bytes(2.3e9, 1) }
                    LegendDot { color: Theme.disk; label: "Compressed"; value: Formatters.bytes(1.6e9, 1) }
                    LegendDot { color: Theme.grey; label: "Cached files"; value: Formatters.bytes(3.4e9, 1) }
                }
            }
            Card {
                title: "Gauges"
                symbol: "gauge.with.dots.needle.67percent"
                Layout.preferredWidth: 2
                RowLayout {
                    spacing: 18
                    RingGauge { implicitWidth: 86; implicitHeight: 86; value: 0.72; color: Theme.cpu; label: "72%"; caption: "CPU"; labelSize: 20 }
                    RingGauge { implicitWidth: 86; implicitHeight: 86; value: 0.0; color: Theme.good; label: "0%"; labelSize: 20 }
                    RingGauge { implicitWidth: 86; implicitHeight: 86; value: 1.3; color: Theme.bad; label: "130%"; caption: "over"; labelSize: 20; lineWidth: 10 }
                }
            }
        }

        RowLayout {
            spacing: 16
            Layout.fillWidth: true
            Card {
                title: "CPU load"
                symbol: "cpu"
                tint: Theme.cpu
                Layout.preferredWidth: 1
                Sparkline {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 44
                    values: page.values(90, 40, 22, 6)
                    color: Theme.cpu
                    maxValue: 100
                    unit: "%"
                }
            }
            Card {
                title: "Network"
                symbol: "network"
                tint: Theme.network
                Layout.preferredWidth: 1
                DualSparkline {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 44
                    a: page.values(90, 2.2e6, 1.6e6, 5)
                    b: page.values(60, 0.6e6, 0.4e6, 4)
                    colorA: Theme.network
                    colorB: Theme.upload
                    labelA: "Download"
                    labelB: "Upload"
                    format: function (v) { return Formatters.rate(v) }
                }
            }
            Card {
                title: "Top apps"
                symbol: "list.bullet.rectangle"
                clickable: false
                Layout.preferredWidth: 1
                ColumnLayout {
                    spacing: 0
                    Layout.fillWidth: true
                    Repeater {
                        model: [["Safari", "12%"], ["<script>Mail</script>", "4%"], ["kernel_task", "2%"]]
                        Item {
                            id: processRow
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            implicitHeight: 24
                            HoverHighlight { anchors.fill: parent; radius: 6; hovering: processRow.index === 0 }
                            PlainText { x: 8; anchors.verticalCenter: parent.verticalCenter; text: processRow.modelData[0]; font.pixelSize: 12 }
                            PlainText { anchors.right: parent.right; anchors.rightMargin: 8; anchors.verticalCenter: parent.verticalCenter
                                        text: processRow.modelData[1]; font.pixelSize: 12; color: Theme.secondaryLabel }
                        }
                    }
                }
            }
        }

        RowLayout {
            spacing: 16
            Layout.fillWidth: true
            Card {
                title: "Temperature"
                symbol: "thermometer.medium"
                tint: Theme.upload
                Layout.preferredWidth: 1
                TimeSeriesChart {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 150
                    samples: page.samples(52, 14, 9)
                    color: Theme.upload
                    unit: "°C"
                    maxGap: 300
                    bridgeGaps: true
                    bands: [{ from: page.at(8), to: page.at(30), color: Theme.good, label: "Charging" }]
                    annotation: function (i) { return i === 0 ? "First reading" : undefined }
                }
            }
            Card {
                title: "Power draw"
                symbol: "bolt.fill"
                tint: Theme.disk
                Layout.preferredWidth: 1
                SplitTimeSeriesChart {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 150
                    samples: page.battery()
                    colors: ({ "Charging": Theme.good, "On battery": Theme.disk, "Plugged in": Theme.cpu })
                    unit: "W"
                    maxGap: 600
                }
            }
        }

        RowLayout {
            spacing: 16
            Layout.fillWidth: true
            Card {
                title: "Traffic"
                symbol: "arrow.up.arrow.down"
                tint: Theme.network
                Layout.preferredWidth: 1
                DualTimeSeriesChart {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 150
                    a: page.samples(3.1e6, 2.2e6, 7)
                    b: page.samples(0.9e6, 0.6e6, 5)
                    colorA: Theme.network
                    colorB: Theme.upload
                    labelA: "Downloaded"
                    labelB: "Uploaded"
                    format: function (v) { return Formatters.rate(v) }
                    maxGap: 300
                }
            }
            Card {
                title: "Empty chart"
                symbol: "chart.xyaxis.line"
                Layout.preferredWidth: 1
                TimeSeriesChart {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 150
                    samples: []
                    color: Theme.cpu
                    unit: "%"
                }
            }
        }
    }
}
