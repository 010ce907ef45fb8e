pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The startup disk's speed test: the button, then by the benchmark's state its phase and progress
// while it runs, the newest result with its verdict once there is one, or what the test does.
// A failure's message stays below whatever the row shows, an older result included.
Card {
    id: card
    // The disk benchmark observed; the page passes the shared one, so a test started elsewhere
    // shows here too.
    property var bench: DiskBenchmark
    readonly property bool running: bench.running
    readonly property var latest: bench.latestForStartupDisk
    readonly property bool hasResult: latest !== undefined && latest !== null
    readonly property var verdict: hasResult ? bench.verdictFor(latest.writeMBps, latest.readMBps) : ({})

    Layout.fillHeight: false
    title: "Disk speed test"
    symbol: "speedometer"
    tint: Theme.cpu

    RowLayout {
        Layout.fillWidth: true
        spacing: 24
        PushButton {
            objectName: "speedTestButton"
            Layout.minimumWidth: 130
            tinted: true
            tint: Theme.accent
            text: card.running ? "Testing…" : "Run Speed Test"
            enabled: !card.running
            onClicked: card.bench.run("/", 1024)
        }
        ColumnLayout {
            objectName: "speedTestProgress"
            visible: card.running
            spacing: 4
            PlainText {
                objectName: "speedTestPhase"
                text: card.bench.phase
                color: Theme.secondaryLabel
            }
            ProgressBar {
                objectName: "speedTestBar"
                Layout.preferredWidth: 220
                from: 0
                to: 1
                value: card.bench.progress
            }
        }
        PlainText {
            objectName: "speedTestIdle"
            visible: !card.running && !card.hasResult
            text: "Writes and reads a 1 GB test file (deleted afterwards) to measure real speed."
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            objectName: "speedTestResult"
            visible: !card.running && card.hasResult
            Layout.fillWidth: true
            spacing: 24
            Metric {
                objectName: "speedTestRead"
                label: "Read"
                value: card.hasResult ? HardwarePageModel.whole(card.latest.readMBps) + " MB/s" : ""
                color: Theme.cpu
            }
            Metric {
                objectName: "speedTestWrite"
                label: "Write"
                value: card.hasResult ? HardwarePageModel.whole(card.latest.writeMBps) + " MB/s" : ""
                color: Theme.disk
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                PlainText {
                    objectName: "speedTestVerdict"
                    text: card.verdict.label ?? ""
                    font.weight: Font.DemiBold
                }
                PlainText {
                    text: card.verdict.detail ?? ""
                    font.pixelSize: 11
                    color: Theme.secondaryLabel
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }
    }
    PlainText {
        objectName: "speedTestError"
        visible: card.bench.error !== undefined && card.bench.error !== null
        text: visible ? card.bench.error : ""
        font.pixelSize: 12
        color: Theme.bad
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
