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
    tint: card.page.toneColor

    ColumnLayout {
        spacing: 12
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Rectangle { width: 9; height: 9; radius: 4.5; color: card.page.toneColor }
            PlainText { text: card.page.verdictTitle; font.pixelSize: 15; font.weight: Font.DemiBold }
            Item { Layout.fillWidth: true }
            PlainText {
                visible: card.page.pingCount.length > 0
                text: card.page.pingCount
                font.pixelSize: 10
                color: Theme.tertiaryLabel
            }
        }
        PlainText {
            text: card.page.verdictDetail
            font.pixelSize: 12
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
        Row {
            spacing: 26
            Metric { label: "Latency"; value: card.page.latency; color: card.page.toneColor }
            Metric { label: "Jitter"; value: card.page.jitter }
            Metric { label: "Packet loss"; value: card.page.loss; color: card.page.lossWarns ? Theme.warn : Theme.label }
        }
        NetDualChart {
            objectName: "qualityChart"
            a: card.page.routerLine
            b: card.page.internetLine
            colorA: Theme.memory
            colorB: Theme.network
            labelA: "Your router"
            labelB: "The internet"
            windowStart: card.page.qualityStart
            windowEnd: card.page.qualityEnd
            maxGap: 4.800000000000001
            format: v => card.page.millisecondAxis(v)
            valueFormat: v => card.page.millisecondText(v)
            emptyMessage: card.page.qualityEmpty
            Layout.fillWidth: true
            Layout.preferredHeight: 120
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            PlainText {
                text: card.page.qualityFooter
                font.pixelSize: 11
                color: Theme.tertiaryLabel
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
            PlainText {
                objectName: "probeNote"
                text: card.page.probeNote
                font.pixelSize: 11
                color: Theme.tertiaryLabel
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
        }
        Item { Layout.fillHeight: true }
    }
}
