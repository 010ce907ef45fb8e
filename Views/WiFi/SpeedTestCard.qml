import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The internet speed test: the run button, the newest result with its verdict, and the
// results over time.
Card {
    id: card
    required property WiFiPage page
    // Newest first: [{date, download, upload, responsiveness, latency, network}].
    property var results: []
    property bool running: false
    property string error
    readonly property var newest: card.results.length > 0 ? card.results[0] : undefined
    signal run()

    Layout.fillHeight: false
    title: "Internet speed test"
    symbol: "speedometer"
    tint: Theme.cpu

    RowLayout {
        spacing: 24
        Layout.fillWidth: true
        Rectangle {
            objectName: "goButton"
            implicitWidth: 110
            implicitHeight: 110
            radius: 55
            opacity: card.running ? 0.85 : 1
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.lighter(Theme.cpu, 1.25) }
                GradientStop { position: 1; color: Theme.cpu }
            }
            BusyIndicator {
                anchors.centerIn: parent
                visible: card.running
                running: visible
            }
            PlainText {
                anchors.centerIn: parent
                visible: !card.running
                text: "GO"
                font.pixelSize: 30
                font.weight: Font.Black
                color: "white"
            }
            // Stays a stop of Tab while a test runs, so the keyboard is still here when it ends.
            activeFocusOnTab: true
            Keys.onSpacePressed: event => {
                if (!event.isAutoRepeat && !card.running)
                    card.run();
            }
            Accessible.role: Accessible.Button
            Accessible.name: "GO"
            Accessible.onPressAction: if (!card.running) card.run()
            FocusRing {
                controlRadius: parent.radius
            }
            MouseArea {
                anchors.fill: parent
                enabled: !card.running
                cursorShape: Qt.PointingHandCursor
                onClicked: card.run()
            }
        }
        ColumnLayout {
            objectName: "speedMetrics"
            visible: card.newest !== undefined
            spacing: 10
            RowLayout {
                spacing: 30
                Metric {
                    label: "↓ Download"
                    value: card.newest ? card.mbps(card.newest.download) : ""
                    color: Theme.network
                }
                Metric {
                    label: "↑ Upload"
                    value: card.newest ? card.mbps(card.newest.upload) : ""
                    color: Theme.upload
                }
                Metric {
                    // speedtest-cli measures none: no figure rather than "Low (0 RPM)".
                    visible: value.length > 0
                    label: "Responsiveness"
                    value: card.newest ? card.page.responsivenessText(card.newest.responsiveness) : ""
                }
                Metric {
                    visible: value.length > 0
                    label: "Latency"
                    value: card.newest ? card.page.latencyText(card.newest.latency) : ""
                }
            }
            PlainText {
                visible: text.length > 0
                text: card.newest ? card.verdict(card.newest) : ""
                font.pixelSize: 13
                color: Theme.secondaryLabel
            }
            PlainText {
                text: !card.newest ? "" : "Tested " + Formatters.relativeDate(card.newest.date)
                      + (card.newest.network.length > 0 ? " on " + card.newest.network : "")
                font.pixelSize: 11
                color: Theme.tertiaryLabel
            }
        }
        PlainText {
            visible: card.newest === undefined
            text: card.running ? "Testing… this takes about 20 seconds."
                               : SpeedTest.method
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        Item { Layout.fillWidth: true }
    }
    PlainText {
        visible: card.error.length > 0
        text: card.error
        font.pixelSize: 12
        color: Theme.bad
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    DualTimeSeriesChart {
        objectName: "speedChart"
        visible: card.results.length >= 2
        a: card.series("download")
        b: card.series("upload")
        labelA: "Download"
        labelB: "Upload"
        colorA: Theme.network
        colorB: Theme.upload
        unit: "Mbps"
        Layout.fillWidth: true
        Layout.preferredHeight: 140
    }

    function mbps(bps: real): string {
        return SpeedTest.mbps(bps)
    }
    function verdict(result: var): string {
        return SpeedTest.verdictFor(result.download)
    }

    // Oldest first, in Mbps.
    function series(field: string): var {
        const out = []
        for (let i = card.results.length - 1; i >= 0; --i)
            out.push({ date: card.results[i].date, value: card.results[i][field] / 1e6, note: "" })
        return out
    }
}
