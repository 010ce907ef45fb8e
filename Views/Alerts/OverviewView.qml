pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// The machine at a glance: the start-here card, the health header with its score, the attention
// card, one live card per part of the machine and the busiest apps.
ScrollPage {
    id: page
    property bool showExplainer: false
    property bool showScoreDetail: OverviewPageModel.showScore()
    readonly property var head: OverviewPageModel.header
    readonly property var cards: OverviewPageModel.cards
    readonly property color scoreColor: OverviewPageModel.tone(head.scoreTone)

    Observing {
        retain: () => OverviewPageModel.watch()
        release: () => OverviewPageModel.unwatch()
    }

    StartHereCard {
        visible: !OverviewPageModel.startCardDismissed
        onDismissed: OverviewPageModel.startCardDismissed = true
    }

    Rectangle {
        id: header
        Layout.fillWidth: true
        implicitHeight: headerColumn.implicitHeight + 40
        radius: 16
        border.width: 1
        border.color: Theme.alpha(Theme.primary, 0.06)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Theme.alpha(page.scoreColor, 0.14) }
            GradientStop { position: 1; color: Theme.controlBackground }
        }
        ColumnLayout {
            id: headerColumn
            x: 20
            y: 20
            width: header.width - 40
            spacing: 12
            RowLayout {
                Layout.fillWidth: true
                spacing: 20
                RingGauge {
                    Layout.preferredWidth: 96
                    Layout.preferredHeight: 96
                    value: page.head.score
                    color: page.scoreColor
                    lineWidth: 12
                    label: page.head.scoreLabel
                    caption: "Health"
                    labelSize: 20
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 5
                    PlainText { text: page.head.name; font.pixelSize: 24; font.bold: true }
                    PlainText { text: page.head.hardware; font.pixelSize: 12; color: Theme.secondaryLabel }
                    PlainText {
                        Layout.fillWidth: true
                        text: page.head.coverage
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                        wrapMode: Text.WordWrap
                    }
                }
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    spacing: 4
                    SymbolButton {
                        objectName: "explainerToggle"
                        Layout.alignment: Qt.AlignRight
                        name: page.showExplainer ? "info.circle.fill" : "info.circle"
                        color: page.showExplainer ? Theme.accent : Theme.secondaryLabel
                        size: 15
                        help: "What am I looking at?"
                        onClicked: page.showExplainer = !page.showExplainer
                    }
                    PlainText { Layout.alignment: Qt.AlignRight; text: "Uptime"; font.pixelSize: 11; color: Theme.secondaryLabel }
                    PlainText { Layout.alignment: Qt.AlignRight; text: page.head.uptime; font.pixelSize: 15; font.weight: Font.DemiBold }
                }
            }
            Rectangle {
                visible: page.showExplainer
                Layout.fillWidth: true
                implicitHeight: explainerText.implicitHeight + 24
                radius: 10
                color: Theme.alpha(Theme.accent, 0.08)
                border.width: 1
                border.color: Theme.alpha(Theme.accent, 0.18)
                PlainText {
                    id: explainerText
                    x: 12
                    y: 12
                    width: parent.width - 24
                    wrapMode: Text.WordWrap
                    font.pixelSize: 13
                    color: Theme.secondaryLabel
                    text: "This is your computer's dashboard: a health score, then one card per part of the system. Every card is live and clickable — click one to see the details. Green means fine, orange means worth a look, red means act now. The score only counts readings this computer actually reports — anything it can't measure is marked “Not available”."
                }
            }
            PushButton {
                objectName: "scoreDetailButton"
                bordered: false
                tinted: true
                tint: Theme.accent
                symbol: page.showScoreDetail ? "chevron.up" : "chevron.down"
                text: page.showScoreDetail ? "Hide how this score is worked out" : "How is this score worked out?"
                onClicked: page.showScoreDetail = !page.showScoreDetail
            }
            ScoreBreakdown {
                visible: page.showScoreDetail
                assessment: OverviewPageModel.assessment
            }
        }
    }

    AttentionCard { assessment: OverviewPageModel.assessment }

    component MetricCard: Card {
        id: metric
        property string section
        clickable: true
        Layout.preferredWidth: 250
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.alignment: Qt.AlignTop
        onClicked: AppNavigation.section = metric.section
    }
    // The key figure. One that `fits` gives way when its row is short of room: its width may
    // come down to 60 % of what it wants, and the text shrinks with it (to 18 of 30 pixels), so
    // "10.03 GB" stays inside its card. Size to fit works only on a width the layout can lower.
    component KeyFigure: PlainText {
        property bool fits: true
        font.pixelSize: 30
        font.bold: true
        fontSizeMode: fits ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: 18
        Layout.fillWidth: fits
        Layout.maximumWidth: implicitWidth
        Layout.minimumWidth: fits ? Math.ceil(implicitWidth * 0.6) : implicitWidth
    }

    GridLayout {
        Layout.fillWidth: true
        columns: Math.max(1, Math.floor((page.width - 48 + 16) / 266))
        columnSpacing: 16
        rowSpacing: 16

        MetricCard {
            title: "CPU"; symbol: "cpu"; tint: Theme.cpu; section: "performance"
            RowLayout {
                Layout.fillWidth: true
                KeyFigure { text: page.cards.cpu.total }
                Item { Layout.fillWidth: true }
                ColumnLayout {
                    spacing: 0
                    PlainText { Layout.alignment: Qt.AlignRight; text: "User " + page.cards.cpu.user; color: Theme.cpu; font.pixelSize: 11 }
                    PlainText { Layout.alignment: Qt.AlignRight; text: "System " + page.cards.cpu.system; color: Theme.secondaryLabel; font.pixelSize: 11 }
                }
            }
            Sparkline {
                Layout.fillWidth: true; Layout.preferredHeight: 44
                values: SystemMonitor.cpuHistory; color: Theme.cpu; maxValue: 1.0
                format: function (v) { return Formatters.percent(v, 0) }
            }
        }
        MetricCard {
            objectName: "memoryCard"
            title: "Memory"; symbol: "memorychip"; tint: Theme.memory; section: "performance"
            RowLayout {
                Layout.fillWidth: true
                KeyFigure { objectName: "memoryFigure"; text: page.cards.memory.used }
                PlainText { text: "of " + page.cards.memory.total; color: Theme.secondaryLabel }
                Item { Layout.fillWidth: true }
                Pill { objectName: "memoryPressure"; text: page.cards.memory.pressure.text; color: OverviewPageModel.tone(page.cards.memory.pressure.tone) }
            }
            Sparkline {
                Layout.fillWidth: true; Layout.preferredHeight: 44
                values: SystemMonitor.memHistory; color: Theme.memory; maxValue: 1.0
                format: function (v) { return Formatters.percent(v, 0) }
            }
        }
        MetricCard {
            title: "Network"; symbol: "network"; tint: Theme.network; section: "network"
            RowLayout {
                Layout.fillWidth: true
                Metric { label: "↓ Download"; value: page.cards.network.down; color: Theme.network }
                Item { Layout.fillWidth: true }
                Metric { label: "↑ Upload"; value: page.cards.network.up; color: Theme.upload }
            }
            DualSparkline {
                Layout.fillWidth: true; Layout.preferredHeight: 44
                a: SystemMonitor.downHistory; b: SystemMonitor.upHistory
                colorA: Theme.network; colorB: Theme.upload
                labelA: "Down"; labelB: "Up"
                format: function (v) { return Formatters.rate(v) }
            }
        }
        MetricCard {
            title: "Storage"; symbol: "internaldrive"; tint: Theme.disk; section: "storage"
            PlainText { visible: !page.cards.storage.present; text: "Reading volumes…"; color: Theme.secondaryLabel }
            RowLayout {
                visible: page.cards.storage.present
                Layout.fillWidth: true
                KeyFigure { text: page.cards.storage.free ?? "" }
                PlainText { text: "free of " + (page.cards.storage.total ?? ""); color: Theme.secondaryLabel }
            }
            UsageBar {
                visible: page.cards.storage.present
                barHeight: 12
                total: page.cards.storage.capacity ?? 1
                segments: [{ value: page.cards.storage.used ?? 0, color: OverviewPageModel.tone(page.cards.storage.tone ?? "good"), label: "Used" },
                           { value: page.cards.storage.purgeable ?? 0, color: Theme.alpha(Theme.disk, 0.35), label: "Purgeable" }]
            }
            PlainText {
                objectName: "storageReserved"
                visible: page.cards.storage.present && text.length > 0
                Layout.fillWidth: true
                text: page.cards.storage.reserved ?? ""
                font.pixelSize: 11
                color: Theme.secondaryLabel
                elide: Text.ElideRight
            }
            RowLayout {
                Layout.fillWidth: true
                PlainText { text: "Read " + page.cards.storage.read; font.pixelSize: 11; color: Theme.secondaryLabel }
                Item { Layout.fillWidth: true }
                PlainText { text: "Write " + page.cards.storage.write; font.pixelSize: 11; color: Theme.secondaryLabel }
            }
        }
        MetricCard {
            visible: page.cards.battery.present
            title: "Battery"; symbol: page.cards.battery.symbol; tint: Theme.battery; section: "battery"
            RowLayout {
                Layout.fillWidth: true
                KeyFigure { text: page.cards.battery.percent }
                PlainText { text: page.cards.battery.status; color: Theme.secondaryLabel }
                Item { Layout.fillWidth: true }
            }
            RowLayout {
                Layout.fillWidth: true
                Metric { label: "Health"; value: page.cards.battery.health.text; color: OverviewPageModel.tone(page.cards.battery.health.tone) }
                Item { Layout.fillWidth: true }
                Metric { label: "Cycles"; value: page.cards.battery.cycles }
                Item { Layout.fillWidth: true }
                Metric { label: "Power"; value: page.cards.battery.power }
            }
        }
        MetricCard {
            title: "SSD Health"; symbol: "externaldrive.badge.checkmark"; tint: Theme.ssd; section: "ssd"
            PlainText {
                visible: !page.cards.ssd.present
                Layout.fillWidth: true
                text: "SMART data not available for this drive."
                color: Theme.secondaryLabel
                wrapMode: Text.Wrap
            }
            RowLayout {
                visible: page.cards.ssd.present
                Layout.fillWidth: true
                KeyFigure { text: page.cards.ssd.life ?? "" }
                PlainText { text: "life left"; color: Theme.secondaryLabel }
                Item { Layout.fillWidth: true }
                Pill { text: page.cards.ssd.verdict ?? ""; color: OverviewPageModel.tone(page.cards.ssd.tone ?? "good") }
            }
            RowLayout {
                visible: page.cards.ssd.present
                Layout.fillWidth: true
                Metric { label: "Temp"; value: page.cards.ssd.temp ?? "" }
                Item { Layout.fillWidth: true }
                Metric { label: "Written"; value: page.cards.ssd.written ?? "" }
                Item { Layout.fillWidth: true }
                Metric { label: "Power-on"; value: page.cards.ssd.powerOn ?? "" }
            }
        }
        MetricCard {
            visible: page.cards.thermal.present
            title: "Temperatures"; symbol: "thermometer.medium"; tint: Theme.upload; section: "sensors"
            RowLayout {
                Layout.fillWidth: true
                KeyFigure { fits: false; visible: page.cards.thermal.hasCpu; text: page.cards.thermal.cpu ?? ""; color: OverviewPageModel.tone(page.cards.thermal.tone ?? "good") }
                PlainText { visible: page.cards.thermal.hasCpu; text: "CPU · " + (page.cards.thermal.band ?? ""); color: Theme.secondaryLabel }
                Item { Layout.fillWidth: true }
            }
            RowLayout {
                Layout.fillWidth: true
                Metric { visible: page.cards.thermal.gpu.length > 0; label: "GPU"; value: page.cards.thermal.gpu }
                Item { Layout.fillWidth: true }
                // Counted, so a tick with as many fans keeps the figures and changes their texts.
                Repeater {
                    model: page.cards.thermal.fans.length
                    delegate: Metric {
                        required property int index
                        readonly property var fan: page.cards.thermal.fans[index] ?? ({})
                        label: fan.name ?? ""
                        value: fan.speed ?? ""
                    }
                }
            }
        }
        MetricCard {
            visible: page.cards.gpu.present
            title: "GPU"; symbol: "rectangle.3.group"; tint: Theme.memory; section: "gpu"
            RowLayout {
                Layout.fillWidth: true
                KeyFigure { fits: false; text: page.cards.gpu.percent ?? "" }
                PlainText { Layout.fillWidth: true; text: page.cards.gpu.name ?? ""; color: Theme.secondaryLabel; elide: Text.ElideRight }
            }
            Sparkline {
                Layout.fillWidth: true; Layout.preferredHeight: 44
                values: SystemMonitor.gpuHistory; color: Theme.memory; maxValue: 1.0
                format: function (v) { return Formatters.percent(v, 0) }
            }
        }
    }

    TopProcessesCard {}
}
