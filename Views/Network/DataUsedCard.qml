pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// How much data went over Wi-Fi, cables and the rest today, this week and this month, and a
// bar for each of the last seven days.
Card {
    id: card
    required property NetworkPageModel page
    title: "Data used"
    symbol: "chart.bar.fill"
    tint: Theme.network

    PlainText {
        objectName: "usageEmpty"
        visible: card.page.usage.usageRows.length === 0
        text: card.page.usage.usageEmpty
        font.pixelSize: 12
        color: Theme.secondaryLabel
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }
    RowLayout {
        spacing: 0
        Layout.fillWidth: true
        PlainText { text: "Connection"; font.pixelSize: 10; font.weight: Font.DemiBold; color: Theme.secondaryLabel; Layout.fillWidth: true }
        Repeater {
            model: ["Today", "7 days", "30 days"]
            delegate: PlainText {
                required property string modelData
                objectName: "usageHeader"
                text: modelData
                font.pixelSize: 10
                font.weight: Font.DemiBold
                color: Theme.secondaryLabel
                horizontalAlignment: Text.AlignRight
                Layout.preferredWidth: 78
            }
        }
    }
    Repeater {
        model: card.page.usage.usageRows
        delegate: RowLayout {
            id: line
            required property var modelData
            spacing: 0
            Layout.fillWidth: true
            Rectangle { Layout.preferredWidth: 7; Layout.preferredHeight: 7; Layout.rightMargin: 7; radius: 3.5; color: line.modelData.color }
            // Its texts fill too: a column of texts that do not fill grows no wider than they
            // are, which would pull the figures away from their headers.
            ColumnLayout {
                spacing: 0
                Layout.fillWidth: true
                PlainText { text: line.modelData.label; font.pixelSize: 12; Layout.fillWidth: true }
                PlainText { text: line.modelData.note; font.pixelSize: 10; color: Theme.tertiaryLabel; Layout.fillWidth: true }
            }
            Repeater {
                model: line.modelData.figures
                delegate: Item {
                    id: figure
                    required property var modelData
                    implicitHeight: figureText.implicitHeight
                    Layout.preferredWidth: 78
                    PlainText {
                        id: figureText
                        objectName: "usageFigure"
                        anchors.right: parent.right
                        text: figure.modelData.text
                        font.pixelSize: 12
                        color: figure.modelData.zero ? Theme.secondaryLabel : Theme.label
                    }
                }
            }
            HoverHandler { id: lineHover }
            HelpTip { visible: lineHover.hovered; text: line.modelData.help }
        }
    }
    PlainText {
        text: "Everything sent and received, counted by Rurodida while it runs — it keeps running in the menu bar. The system counts Wi-Fi, cables and its own virtual links (bridges, containers) separately; together they add up to the total in the chart above."
        font.pixelSize: 11
        color: Theme.tertiaryLabel
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }
    ColumnLayout {
        spacing: 4
        Layout.topMargin: 4
        Layout.fillWidth: true
        PlainText { text: "Last 7 days"; font.pixelSize: 10; font.weight: Font.DemiBold; color: Theme.secondaryLabel }
        RowLayout {
            spacing: 6
            Layout.fillWidth: true
            Layout.preferredHeight: 54
            Repeater {
                model: card.page.usage.weekBars
                delegate: ColumnLayout {
                    id: bar
                    required property var modelData
                    spacing: 3
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.fillHeight: true
                    Item { Layout.fillHeight: true }
                    Rectangle {
                        radius: 2
                        color: Theme.alpha(Theme.network, bar.modelData.opacity)
                        Layout.fillWidth: true
                        Layout.preferredHeight: bar.modelData.height
                    }
                    PlainText {
                        text: bar.modelData.label
                        font.pixelSize: 9
                        color: Theme.tertiaryLabel
                        Layout.alignment: Qt.AlignHCenter
                    }
                    HoverHandler { id: barHover }
                    HelpTip { visible: barHover.hovered; text: bar.modelData.help }
                }
            }
        }
    }
}
