pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// The live processor and memory state, per-core bars and disk rates, with the last day, week or
// month of processor and memory load between them.
ScrollPage {
    id: root

    // The figures as texts, each re-read only when it changed.
    readonly property var cpu: PerformanceFacts.cpu
    readonly property var mem: PerformanceFacts.memory

    Observing {
        retain: () => PerformanceFacts.watch()
        release: () => PerformanceFacts.unwatch()
    }


    PageHeader {
        Layout.fillWidth: true
        title: "CPU & Memory"
        subtitle: PerformanceFacts.subtitle
    }

    Card {
        Layout.fillHeight: false
        title: "CPU usage"; symbol: "cpu"; tint: Theme.cpu
        RowLayout {
            spacing: 24
            Layout.fillWidth: true
            RingGauge {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 110
                implicitHeight: 110
                value: root.cpu.total ?? 0
                color: Theme.cpu
                lineWidth: 12
                label: root.cpu.totalText ?? ""
                caption: "total"
                labelSize: 20
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 8
                RowLayout {
                    spacing: 24
                    Metric { label: "User"; value: root.cpu.user ?? ""; color: Theme.cpu }
                    Metric { label: "System"; value: root.cpu.system ?? ""; color: Theme.memory }
                    Metric { label: "Idle"; value: root.cpu.idle ?? "" }
                    Metric {
                        label: "Load (1/5/15 min)"
                        value: root.cpu.load ?? ""
                    }
                }
                Sparkline {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 70
                    values: SystemMonitor.cpuHistory
                    color: Theme.cpu
                    maxValue: 1.0
                    format: function (v) { return Formatters.percent(v, 0) }
                }
            }
        }
    }

    HistoryRangeCard {
        Layout.fillHeight: false
        series: "cpu"
    }

    Card {
        id: coresCard
        Layout.fillHeight: false
        title: "Per-core activity"; symbol: "square.grid.3x3"; tint: Theme.cpu
        GridLayout {
            id: grid
            Layout.fillWidth: true
            columnSpacing: 8
            rowSpacing: 8
            // From the card's width, not the grid's own: a grid as wide as its columns would
            // keep them all when the window narrows.
            columns: Math.max(1, Math.floor((coresCard.width - 2 * coresCard.padding + columnSpacing) / (46 + columnSpacing)))
            Repeater {
                model: (root.cpu.perCore ?? []).length
                delegate: ColumnLayout {
                    id: cell
                    required property int index
                    readonly property real load: root.cpu.perCore[cell.index] ?? 0
                    spacing: 4
                    Layout.fillWidth: true
                    Layout.minimumWidth: 46
                    Item {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 60
                        Rectangle {
                            anchors.fill: parent
                            radius: 4
                            color: Theme.alpha(Theme.cpu, 0.12)
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: cell.load * parent.height
                            radius: 4
                            gradient: Gradient {
                                GradientStop { position: 0; color: Qt.lighter(Theme.cpu, 1.25) }
                                GradientStop { position: 1; color: Theme.cpu }
                            }
                            // Stepped where the processor rasterises the scene (see RingGauge).
                            Behavior on height {
                                enabled: cell.GraphicsInfo.api !== GraphicsInfo.Software
                                NumberAnimation { duration: 400; easing.type: Easing.OutCubic }
                            }
                        }
                    }
                    PlainText {
                        Layout.alignment: Qt.AlignHCenter
                        text: String(cell.index + 1)
                        font.pixelSize: 10
                        color: Theme.secondaryLabel
                    }
                }
            }
        }
    }

    Card {
        Layout.fillHeight: false
        title: "Memory"; symbol: "memorychip"; tint: Theme.memory
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            // Placed side by side by their own widths: the row's layout missed the width the
            // figure takes once it first arrives, and drew the total over it.
            Row {
                spacing: 8
                PlainText {
                    id: usedFigure
                    text: root.mem.used ?? ""
                    font.pixelSize: 28
                    font.bold: true
                }
                PlainText {
                    anchors.baseline: usedFigure.baseline
                    text: "used of " + (root.mem.total ?? "")
                    color: Theme.secondaryLabel
                }
            }
            Item { Layout.fillWidth: true }
            Pill {
                readonly property string tone: root.mem.pressureTone ?? ""
                text: root.mem.pressureText ?? ""
                color: tone === "good" ? Theme.good : (tone === "warn" ? Theme.warn : (tone === "bad" ? Theme.bad : Theme.secondaryLabel))
            }
        }
        UsageBar {
            barHeight: 16
            total: root.mem.totalBytes ?? 0
            segments: [
                { value: root.mem.appBytes ?? 0, color: Theme.memory, label: "App Memory" },
                { value: root.mem.wiredBytes ?? 0, color: Theme.cpu, label: "Wired" },
                { value: root.mem.compressedBytes ?? 0, color: Theme.upload, label: "Compressed" },
                { value: root.mem.cachedBytes ?? 0, color: Theme.alpha(Theme.memory, 0.3), label: "Cached Files" }
            ]
        }
        RowLayout {
            spacing: 30
            Layout.fillWidth: true
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 6
                LegendDot { label: "App Memory"; value: root.mem.app ?? ""; color: Theme.memory }
                LegendDot { label: "Wired (kernel)"; value: root.mem.wired ?? ""; color: Theme.cpu }
                LegendDot { label: "Compressed"; value: root.mem.compressed ?? ""; color: Theme.upload }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 6
                LegendDot { label: "Cached Files"; value: root.mem.cached ?? ""; color: Theme.alpha(Theme.memory, 0.3) }
                LegendDot { label: "Swap Used"; value: root.mem.swap ?? ""; color: Theme.grey }
                LegendDot { label: "Available"; value: root.mem.available ?? ""; color: Theme.good }
            }
        }
        PlainText {
            Layout.fillWidth: true
            text: root.mem.note ?? ""
            font.pixelSize: 12
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }
        Sparkline {
            Layout.fillWidth: true
            Layout.preferredHeight: 60
            values: SystemMonitor.memHistory
            color: Theme.memory
            maxValue: 1.0
            format: function (v) { return Formatters.percent(v, 0) }
        }
    }

    HistoryRangeCard {
        Layout.fillHeight: false
        series: "memory"
    }

    Card {
        Layout.fillHeight: false
        title: "Disk activity"; symbol: "internaldrive"; tint: Theme.disk
        RowLayout {
            Layout.fillWidth: true
            Metric { label: "Read"; value: Formatters.rate(SystemMonitor.diskRead); color: Theme.cpu }
            Item { Layout.fillWidth: true }
            Metric { label: "Write"; value: Formatters.rate(SystemMonitor.diskWrite); color: Theme.disk }
        }
        DualSparkline {
            Layout.fillWidth: true
            Layout.preferredHeight: 60
            a: SystemMonitor.readHistory
            b: SystemMonitor.writeHistory
            colorA: Theme.cpu
            colorB: Theme.disk
            labelA: "Read"
            labelB: "Write"
            format: function (v) { return Formatters.rate(v) }
        }
    }

    Item { Layout.preferredHeight: 8 }
}
