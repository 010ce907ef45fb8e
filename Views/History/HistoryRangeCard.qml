import QtQuick
import QtQuick.Layouts
import Rurodida

// How one series behaved over the last day, week or month: a bar per bucket with its busiest
// minute, the period's figures above and what the bars mean below.
Card {
    id: card
    property string series: "cpu"
    readonly property color seriesColor: series === "cpu" ? Theme.cpu : Theme.memory

    title: figures.title
    symbol: figures.symbol
    tint: card.seriesColor

    HistoryRangeData {
        id: figures
        series: card.series
    }

    RowLayout {
        visible: figures.empty
        spacing: 8
        Layout.fillWidth: true
        Symbol {
            name: "clock.badge.checkmark"
            color: Theme.secondaryLabel
            size: 12.5
        }
        PlainText {
            text: "Rurodida saves one summary line a minute while it's running — history builds up here over the next hours."
            font.pixelSize: 12
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
    }

    RowLayout {
        visible: !figures.empty
        spacing: 12
        Layout.fillWidth: true
        PlainText {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            text: figures.header
            font.pixelSize: 11
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }
        Segmented {
            objectName: "rangePicker"
            Layout.alignment: Qt.AlignTop
            options: figures.ranges
            current: figures.range
            onChosen: option => figures.range = option
        }
    }

    HistorySummaryStrip {
        visible: !figures.empty
        items: figures.strip
        seriesColor: card.seriesColor
    }

    HistoryBucketChart {
        visible: !figures.empty
        Layout.fillWidth: true
        Layout.preferredHeight: 150
        buckets: figures.buckets
        color: card.seriesColor
        range: figures.range
    }

    PlainText {
        visible: !figures.empty
        Layout.fillWidth: true
        text: figures.footnote
        font.pixelSize: 11
        color: Theme.tertiaryLabel
        wrapMode: Text.WordWrap
    }
}
