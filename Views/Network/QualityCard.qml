pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// How good the link is, judged from pings of the router and of the internet while the page is
// open, with both ping times charted.
Card {
    id: card
    required property NetworkPageModel page
    title: "Connection quality"
    symbol: "waveform"
    tint: card.page.quality.toneColor

    ColumnLayout {
        spacing: 12
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Rectangle { width: 9; height: 9; radius: 4.5; color: card.page.quality.toneColor }
            PlainText { text: card.page.quality.verdictTitle; font.pixelSize: 15; font.weight: Font.DemiBold }
            Item { Layout.fillWidth: true }
            PlainText {
                visible: card.page.quality.pingCount.length > 0
                text: card.page.quality.pingCount
                font.pixelSize: 10
                color: Theme.tertiaryLabel
            }
        }
        PlainText {
            text: card.page.quality.verdictDetail
            font.pixelSize: 12
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        Row {
            spacing: 26
            Metric { label: "Latency"; value: card.page.quality.latency; color: card.page.quality.toneColor }
            Metric { label: "Jitter"; value: card.page.quality.jitter }
            Metric { label: "Packet loss"; value: card.page.quality.loss; color: card.page.quality.lossWarns ? Theme.warn : Theme.label }
        }
        NetDualChart {
            objectName: "qualityChart"
            a: card.page.quality.routerLine
            b: card.page.quality.internetLine
            colorA: Theme.memory
            colorB: Theme.network
            labelA: "Your router"
            labelB: "The internet"
            windowStart: card.page.quality.qualityStart
            windowEnd: card.page.quality.qualityEnd
            maxGap: 4.800000000000001
            format: v => card.page.quality.millisecondAxis(v)
            valueFormat: v => card.page.quality.millisecondText(v)
            emptyMessage: card.page.quality.qualityEmpty
            Layout.fillWidth: true
            Layout.preferredHeight: 120
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            PlainText {
                text: card.page.quality.qualityFooter
                font.pixelSize: 11
                color: Theme.tertiaryLabel
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            PlainText {
                objectName: "probeNote"
                text: card.page.quality.probeNote
                font.pixelSize: 11
                color: Theme.tertiaryLabel
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
        }
        Item { Layout.fillHeight: true }
    }
}
