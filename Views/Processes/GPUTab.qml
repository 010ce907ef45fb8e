pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The GPU tab: one card per GPU with its load, the idle switch, and the apps holding a GPU.
ColumnLayout {
    id: tab
    required property ProcessesPageModel page
    spacing: 12

    RowLayout {
        visible: tab.page.gpuCards.length > 0
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        spacing: 12
        Repeater {
            model: tab.page.gpuCards
            delegate: Rectangle {
                id: card
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 100
                implicitHeight: cardColumn.implicitHeight + 24
                radius: 10
                color: Theme.alpha(Theme.primary, 0.05)
                ColumnLayout {
                    id: cardColumn
                    x: 12
                    y: 12
                    width: card.width - 24
                    spacing: 6
                    RowLayout {
                        spacing: 6
                        Symbol { name: "cpu"; color: Theme.memory }
                        PlainText { text: card.modelData.name; font.pixelSize: 13; font.weight: Font.DemiBold; elide: Text.ElideRight; Layout.fillWidth: true }
                        Pill {
                            text: card.modelData.active ? "Active" : "Idle"
                            color: card.modelData.active ? Theme.warn : Theme.good
                        }
                    }
                    UsageBar {
                        Layout.fillWidth: true
                        total: 100
                        barHeight: 8
                        segments: [{ value: card.modelData.busy, color: Theme.memory, label: "Busy" }]
                    }
                    PlainText { text: card.modelData.caption; font.pixelSize: 11; color: Theme.secondaryLabel }
                }
            }
        }
    }

    Toggle {
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        text: "Also show apps that are connected but idle"
        checked: tab.page.showIdleGPU
        onToggled: on => tab.page.showIdleGPU = on
    }

    Item {
        visible: list.count === 0
        Layout.fillWidth: true
        Layout.fillHeight: true
        Column {
            anchors.centerIn: parent
            spacing: 8
            Symbol { anchors.horizontalCenter: parent.horizontalCenter; name: "display"; size: 28; color: Theme.tertiaryLabel }
            PlainText { objectName: "gpuEmpty"; anchors.horizontalCenter: parent.horizontalCenter; text: tab.page.gpuEmptyText; font.pixelSize: 14; font.weight: Font.DemiBold }
        }
    }

    ColumnLayout {
        visible: list.count > 0
        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            spacing: 8
            component Title: PlainText {
                font.pixelSize: 10
                font.weight: Font.DemiBold
                color: Theme.secondaryLabel
            }
            Title { text: "APP"; Layout.fillWidth: true }
            Title { text: "USING NOW"; Layout.preferredWidth: 260 }
            Title { text: "API"; Layout.preferredWidth: 110 }
            Title { text: "PROCESSES"; Layout.preferredWidth: 80; horizontalAlignment: Text.AlignRight }
            Title { text: "APP CPU"; Layout.preferredWidth: 70; horizontalAlignment: Text.AlignRight }
            Title { text: "GPU %"; visible: tab.page.gpuReports; Layout.preferredWidth: 70; horizontalAlignment: Text.AlignRight }
        }
        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.alpha(Theme.primary, 0.1) }
        ListView {
            id: list
            objectName: "gpuList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: tab.page.gpu
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: RowLayout {
                id: row
                required property var item
                x: 16
                width: list.width - 32
                height: 26
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 0
                    spacing: 8
                    Image { source: row.item.icon; sourceSize.width: 32; sourceSize.height: 32; Layout.preferredWidth: 16; Layout.preferredHeight: 16 }
                    PlainText { text: row.item.name; font.pixelSize: 12; elide: Text.ElideRight; Layout.fillWidth: true }
                }
                PlainText { text: row.item.usingNow; Layout.preferredWidth: 260; font.pixelSize: 12; color: Theme.secondaryLabel; elide: Text.ElideRight }
                PlainText { text: row.item.apis; Layout.preferredWidth: 110; font.pixelSize: 12; color: Theme.secondaryLabel; elide: Text.ElideRight }
                PlainText { text: String(row.item.processes); Layout.preferredWidth: 80; horizontalAlignment: Text.AlignRight; font.pixelSize: 12; color: Theme.secondaryLabel }
                PlainText { text: row.item.cpu; Layout.preferredWidth: 70; horizontalAlignment: Text.AlignRight; font.pixelSize: 12; color: Theme.secondaryLabel }
                PlainText {
                    visible: tab.page.gpuReports
                    text: row.item.share
                    Layout.preferredWidth: 70
                    horizontalAlignment: Text.AlignRight
                    font.pixelSize: 12
                    color: row.item.shareWarns ? Theme.warn : Theme.label
                }
            }
        }
        PlainText {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            text: tab.page.gpuFootnote
            font.pixelSize: 11
            color: Theme.tertiaryLabel
            wrapMode: Text.Wrap
        }
    }
}
