pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// The machine's download and upload rates now, and over the last minute, hour or day.
Card {
    id: card
    required property NetworkPageModel page
    title: "Traffic right now"
    symbol: "waveform.path.ecg"
    tint: Theme.network

    RowLayout {
        spacing: 28
        Layout.fillWidth: true
        RateBlock {
            title: "Download"
            symbol: "arrow.down"
            value: SystemMonitor.netDown
            color: Theme.network
            Layout.alignment: Qt.AlignTop
        }
        RateBlock {
            title: "Upload"
            symbol: "arrow.up"
            value: SystemMonitor.netUp
            color: Theme.upload
            Layout.alignment: Qt.AlignTop
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 12 }
        ColumnLayout {
            spacing: 6
            Layout.alignment: Qt.AlignTop | Qt.AlignRight
            Segmented {
                options: card.page.ranges
                current: card.page.range
                onChosen: value => card.page.range = value
                Layout.alignment: Qt.AlignRight
            }
            PlainText {
                text: card.page.traffic.rangeNote
                font.pixelSize: 10
                color: Theme.tertiaryLabel
                Layout.alignment: Qt.AlignRight
            }
        }
    }

    NetDualChart {
        objectName: "trafficChart"
        a: card.page.traffic.down
        b: card.page.traffic.up
        colorA: Theme.network
        colorB: Theme.upload
        labelA: "Download"
        labelB: "Upload"
        windowStart: card.page.traffic.windowStart
        windowEnd: card.page.traffic.windowEnd
        maxGap: card.page.traffic.maxGap
        format: v => Formatters.rate(v)
        valueFormat: v => Formatters.rate(v)
        emptyMessage: "Waiting for the first sample…"
        Layout.fillWidth: true
        Layout.preferredHeight: 170
    }

    RowLayout {
        spacing: 14
        Layout.fillWidth: true
        Row {
            visible: card.page.traffic.busiest.length > 0
            spacing: 4
            Symbol { name: "arrow.up.right"; size: 11; color: Theme.tertiaryLabel; anchors.verticalCenter: parent.verticalCenter }
            PlainText { text: card.page.traffic.busiest; font.pixelSize: 11; color: Theme.tertiaryLabel }
        }
        PlainText {
            text: card.page.traffic.trafficFootnote
            font.pixelSize: 11
            color: Theme.tertiaryLabel
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
    }
}
