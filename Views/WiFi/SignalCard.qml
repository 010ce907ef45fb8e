import QtQuick
import QtQuick.Layouts
import Rurodida

// Four live figures of the link and its signal and noise since the page opened.
Card {
    id: card
    required property WiFiPage page
    readonly property var samples: card.page.history
    Layout.fillHeight: false
    title: "Signal & noise over time"
    symbol: "chart.xyaxis.line"
    tint: Theme.network

    RowLayout {
        spacing: 28
        Layout.fillWidth: true
        Repeater {
            model: card.page.wifi.metrics ?? []
            Metric {
                required property var modelData
                label: modelData.key
                value: modelData.value
                color: Theme.named(modelData.color)
                Layout.alignment: Qt.AlignTop
            }
        }
        Item { Layout.fillWidth: true }
    }
    SignalHistoryChart {
        objectName: "signalChart"
        visible: card.samples.length > 1
        samples: card.samples
        Layout.fillWidth: true
        Layout.preferredHeight: 165
    }
    RowLayout {
        visible: card.samples.length > 1
        spacing: 14
        Layout.fillWidth: true
        LegendDot {
            label: "Signal"
            color: Theme.network
            Layout.fillWidth: false
        }
        LegendDot {
            label: "Noise"
            color: Theme.grey
            Layout.fillWidth: false
        }
        Item { Layout.fillWidth: true }
        PlainText {
            text: "Recorded only while this screen is open — a gap means nothing was sampled."
            font.pixelSize: 11
            color: Theme.secondaryLabel
        }
    }
    PlainText {
        visible: card.samples.length <= 1
        text: "Rurodida starts recording the moment you open this screen. Leave it open for a minute and you'll see whether your signal holds steady or jumps around. Both lines are in dBm, where −40 is excellent and −80 is weak; the wider the gap between them, the cleaner your connection."
        font.pixelSize: 12
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
