pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// Stress Test: choose what to load and for how long, run it under watch, see the live readings,
// and read the verdict. Leaving the screen stops a run.
ScrollPage {
    id: page
    property string workload: "cpu"
    property string load: "all"
    property int duration: 60
    property real limit: StressTestEngine.storedLimit()
    property bool copied: false

    readonly property bool running: StressTestEngine.running
    readonly property bool onBattery: StressTestPageModel.onBattery
    readonly property bool gpuUsable: StressTestEngine.gpuChecked && StressTestEngine.gpuReady
    readonly property var result: StressTestEngine.result
    readonly property bool hasResult: result !== undefined && result !== null
    readonly property var last: StressTestEngine.sampleCount > 0 ? StressTestEngine.lastSample : undefined
    readonly property bool hasLast: last !== undefined

    readonly property var workloads: [
        { value: "cpu", label: "Processor (CPU)", text: "The processor test: every chosen thread runs a heavy maths loop. This is the classic “how good is my cooling?” test." },
        { value: "gpu", label: "Graphics (GPU)", text: "The graphics test: a heavy OpenGL compute shader runs continuously. Graphics chips get hot too, and this is how you find out how well that is handled." },
        { value: "both", label: "Both at once", text: "Both at once — the hottest, most demanding option, closest to a long video export or game." }
    ]
    readonly property var loads: [
        { value: "all", label: StressTestEngine.loadLabel("all"), text: "The hardest test — everything the computer has, all at once. Best for finding cooling problems." },
        { value: "half", label: StressTestEngine.loadLabel("half"), text: "A realistic heavy workload, like a video export. Less heat than all cores." },
        { value: "single", label: StressTestEngine.loadLabel("single"), text: "Gentle: one thread. Shows what a single app can do without warming the whole computer." }
    ]
    readonly property var durations: [
        { value: "60", label: "1 minute" }, { value: "300", label: "5 minutes" },
        { value: "600", label: "10 minutes" }, { value: "1800", label: "30 minutes" }
    ]
    readonly property var limits: [
        { value: "85", label: "85 °C" }, { value: "90", label: "90 °C" },
        { value: "95", label: "95 °C" }, { value: "100", label: "100 °C" }
    ]

    function explanation(list: var, value: string): string {
        for (let i = 0; i < list.length; ++i)
            if (list[i].value === value) return list[i].text
        return ""
    }
    function heatColor(t: real): color {
        return t >= 90 ? Theme.bad : t >= 75 ? Theme.warn : Theme.good
    }
    function fanText(rpm: var): string {
        return rpm !== undefined && rpm > 0 ? Math.floor(rpm) + " RPM" : "—"
    }
    function speedText(s: real, g: real): string {
        if (StressTestEngine.workload !== "gpu" && s > 0) return Formatters.number(s)
        return g > 0 ? Formatters.number(g) : "—"
    }
    function clockText(seconds: real): string {
        const s = Math.round(Math.max(0, seconds))
        const two = n => (n < 10 ? "0" : "") + n
        if (s < 3600) return Math.floor(s / 60) + ":" + two(s % 60)
        return Math.floor(s / 3600) + ":" + two(Math.floor((s % 3600) / 60)) + ":" + two(s % 60)
    }
    function phrase(seconds: real): string {
        if (seconds < 60) return Math.round(seconds) + " seconds"
        const m = Math.round(seconds / 60)
        return Formatters.count(m, "minute")
    }
    function verdictColor(reason: string): color {
        if (reason === "finished") return StressTestEngine.throttling ? Theme.warn : Theme.good
        if (reason === "tooHot") return Theme.warn
        if (reason === "failed") return Theme.bad
        return Theme.cpu
    }
    function shielded(reason: string): bool {
        return reason === "tooHot" || reason === "batteryLow" || reason === "appQuit"
    }
    function start(w: string, l: string, d: real) {
        page.copied = false
        StressTestEngine.start(w, l, d)
    }

    Component.onCompleted: {
        StressTestEngine.prepareGpu()
        // Started with autoRun (a launch argument), the screen starts the chosen test at once.
        if (SettingsTabs.autoRun && !StressTestEngine.running) page.start(page.workload, page.load, page.duration)
    }
    Component.onDestruction: if (StressTestEngine.running) StressTestEngine.stop("stoppedByUser")

    // Return starts the test as the start button would; Escape stops a run.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: !page.running && (page.workload === "cpu" || page.gpuUsable)
        onActivated: page.start(page.workload, page.load, page.duration)
    }
    Shortcut {
        sequence: "Escape"
        enabled: page.running
        onActivated: StressTestEngine.stop("stoppedByUser")
    }

    PageHeader {
        title: "Stress Test"
        subtitle: "See how your computer copes with a heavy load — and whether it slows itself down"
    }

    Card {
        visible: page.running
        Layout.fillHeight: false
        title: "Running"
        symbol: "flame.fill"
        tint: Theme.bad
        RowLayout {
            Layout.fillWidth: true
            spacing: 18
            PushButton {
                objectName: "stopButton"
                Layout.minimumWidth: 130
                implicitHeight: 32
                symbol: "stop.fill"
                text: "Stop now"
                tint: Theme.bad
                tinted: true
                fontSize: 13
                onClicked: StressTestEngine.stop("stoppedByUser")
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                PlainText {
                    text: StressTestEngine.statusText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                PlainText {
                    text: page.clockText(StressTestEngine.elapsed) + " elapsed · "
                          + page.clockText(Math.max(0, StressTestEngine.plannedDuration - StressTestEngine.elapsed)) + " left of "
                          + page.clockText(StressTestEngine.plannedDuration)
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                }
            }
        }
        ProgressBar {
            Layout.fillWidth: true
            from: 0
            to: 1
            value: Math.min(1, StressTestEngine.elapsed / (StressTestEngine.plannedDuration > 1 ? StressTestEngine.plannedDuration : 1))
            palette.highlight: Theme.bad
        }
        PlainText {
            text: "Auto-stops at " + Math.floor(StressTestEngine.temperatureLimit) + " °C · leaving this screen stops the test · closing Rurodida stops it too"
            font.pixelSize: 11
            color: Theme.tertiaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    Card {
        objectName: "resultCard"
        visible: !page.running && page.hasResult
        Layout.fillHeight: false
        title: "Result"
        symbol: page.hasResult && page.shielded(page.result.reason) ? "shield.lefthalf.filled" : "checkmark.seal"
        tint: page.hasResult ? page.verdictColor(page.result.reason) : Theme.accent
        RowLayout {
            Layout.fillWidth: true
            spacing: 20
            Symbol {
                Layout.alignment: Qt.AlignTop
                name: page.hasResult && page.shielded(page.result.reason) ? "thermometer.sun.fill" : "checkmark.seal.fill"
                size: 34
                color: page.hasResult ? page.verdictColor(page.result.reason) : Theme.accent
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                PlainText {
                    text: page.hasResult ? page.result.verdictTitle : ""
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                PlainText {
                    text: page.hasResult ? page.result.verdict : ""
                    font.pixelSize: 13
                    color: Theme.secondaryLabel
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                PlainText {
                    visible: text.length > 0
                    text: page.hasResult ? page.result.advice : ""
                    font.pixelSize: 12
                    color: Theme.tertiaryLabel
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 26
            Metric {
                label: "Score"
                value: page.hasResult ? StressTestPageModel.scoreText() : ""
                color: Theme.cpu
            }
            Metric {
                label: "Best second"
                value: page.hasResult ? StressTestPageModel.bestSecondText() : ""
            }
            Metric {
                label: "Ran for"
                value: page.hasResult ? page.phrase(page.result.actualDuration) : ""
            }
            Metric {
                visible: page.hasResult && page.result.maxCPUTemp > 0
                label: "Hottest CPU core"
                value: page.hasResult ? Formatters.temp(page.result.maxCPUTemp, 0) : ""
                color: page.hasResult ? page.heatColor(page.result.maxCPUTemp) : Theme.label
            }
            Metric {
                visible: page.hasResult && page.result.maxGPUTemp !== undefined
                label: "Hottest GPU sensor"
                value: visible ? Formatters.temp(page.result.maxGPUTemp, 0) : ""
                color: visible ? page.heatColor(page.result.maxGPUTemp) : Theme.label
            }
            Metric {
                visible: page.hasResult && page.result.maxFanRPM > 0
                label: "Fans reached"
                value: visible ? Math.floor(page.result.maxFanRPM) + " RPM" : ""
            }
            Metric {
                label: "Slowed down?"
                value: StressTestEngine.throttling ? "Yes" : "No"
                color: StressTestEngine.throttling ? Theme.warn : Theme.good
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            PushButton {
                text: "Run again"
                enabled: !page.running
                onClicked: page.start(page.result.workload, page.result.load, page.result.plannedDuration)
            }
            PushButton {
                text: page.copied ? "Copied" : "Copy result"
                onClicked: {
                    StressTestPageModel.copyResult()
                    page.copied = true
                }
            }
            PlainText {
                Layout.fillWidth: true
                text: "Not a benchmark score — it only compares this computer with itself, so you can tell whether cooling got worse."
                font.pixelSize: 11
                color: Theme.tertiaryLabel
                wrapMode: Text.Wrap
            }
        }
    }

    Card {
        Layout.fillHeight: false
        title: "Set up a test"
        symbol: "slider.horizontal.3"
        tint: Theme.disk
        SetupRow {
            title: "What to load"
            Segmented {
                objectName: "workloadPicker"
                enabled: !page.running
                options: page.workloads
                current: page.workload
                onChosen: value => page.workload = value
            }
        }
        PlainText {
            text: page.explanation(page.workloads, page.workload)
            font.pixelSize: 12
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        SetupRow {
            title: "Processor threads"
            Segmented {
                objectName: "threadsPicker"
                enabled: !page.running && page.workload !== "gpu"
                options: page.loads
                current: page.load
                onChosen: value => page.load = value
            }
        }
        PlainText {
            text: page.explanation(page.loads, page.load)
            font.pixelSize: 12
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        SetupRow {
            title: "How long"
            Segmented {
                objectName: "durationPicker"
                enabled: !page.running
                options: page.durations
                current: String(page.duration)
                onChosen: value => page.duration = Number(value)
            }
        }
        SetupRow {
            title: "Stop at"
            Segmented {
                objectName: "limitPicker"
                enabled: !page.running
                options: page.limits
                current: String(page.limit)
                onChosen: value => {
                    page.limit = Number(value)
                    Prefs.stressTestMaxTemp = page.limit
                }
            }
        }
        PlainText {
            text: "The test stops itself the moment the hottest sensor reaches this temperature. The system normally lets these chips reach 100 °C, so 95 °C is a safe default."
            font.pixelSize: 11
            color: Theme.tertiaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            visible: page.onBattery
            spacing: 6
            Symbol {
                name: "battery.25"
                color: Theme.warn
            }
            PlainText {
                Layout.fillWidth: true
                text: "You're on battery (" + Formatters.percent(StressTestPageModel.batteryPercent, 0) + "). A stress test drains it far faster than normal use — it will stop itself below 20 %."
                font.pixelSize: 12
                color: Theme.warn
                wrapMode: Text.Wrap
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.alpha(Theme.primary, 0.1)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            PushButton {
                objectName: "startButton"
                Layout.minimumWidth: 160
                implicitHeight: 32
                symbol: "flame.fill"
                text: page.running ? "Running…" : page.onBattery ? "Start anyway (on battery)" : "Start the test"
                tint: Theme.accent
                tinted: true
                fontSize: 13
                enabled: !page.running && (page.workload === "cpu" || page.gpuUsable)
                onClicked: page.start(page.workload, page.load, page.duration)
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                PlainText {
                    text: "It always stops by itself: at " + Math.floor(page.limit) + " °C, when the timer ends, on battery below 20 %, or if you leave this screen."
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                PlainText {
                    visible: page.workload !== "cpu"
                    text: !StressTestEngine.gpuChecked ? "Looking for a graphics processor…"
                        : page.gpuUsable ? "Graphics work runs on " + (StressTestEngine.gpuDeviceName || "the GPU") + " with an OpenGL compute shader."
                        : "This computer reports no workable GPU for an OpenGL load — processor-only tests still work."
                    font.pixelSize: 12
                    color: StressTestEngine.gpuChecked && !page.gpuUsable ? Theme.warn : Theme.secondaryLabel
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }
    }

    StressLiveCards {
        visible: page.running || StressTestEngine.sampleCount > 0
        Layout.fillWidth: true
        last: page.last
        hasLast: page.hasLast
    }
}
