pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// One metric's popover: its value in large type, its recent history, its detail rows, and the
// ways into the main window.
Item {
    id: popover
    required property string metric
    implicitWidth: 280
    implicitHeight: column.implicitHeight + 28

    readonly property var info: MenuBar.metric(metric)
    readonly property var reading: MenuBar.readings[metric]

    ColumnLayout {
        id: column
        x: 14
        y: 14
        width: popover.width - 28
        spacing: 10

        RowLayout {
            spacing: 6
            Layout.fillWidth: true
            Symbol {
                name: popover.info.symbol
                color: popover.info.color
                size: 13
            }
            PlainText {
                text: popover.info.title
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Item { Layout.fillWidth: true }
        }
        PlainText {
            objectName: "value"
            visible: popover.reading.available
            text: popover.reading.value ?? ""
            font.pixelSize: 26
            font.bold: true
            color: Theme.primary
        }
        Sparkline {
            objectName: "history"
            visible: popover.reading.available && popover.reading.history.length >= 2
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? 60 : 0
            values: popover.reading.history ?? []
            color: popover.info.color
            maxValue: popover.reading.historyMax ?? 1
            format: function (v) { return MenuBar.formatHistoryValue(popover.metric, v) }
        }
        Repeater {
            model: popover.reading.available ? popover.reading.detail : []
            delegate: KeyValueRow {
                required property var modelData
                key: modelData.key
                value: modelData.value
                valueColor: Theme.primary
            }
        }
        PlainText {
            visible: !popover.reading.available
            text: "Not available on this computer."
            color: Theme.secondaryLabel
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.alpha(Theme.primary, 0.1)
        }
        RowLayout {
            Layout.fillWidth: true
            PushButton {
                text: "Open " + popover.info.sectionTitle
                fontSize: 11
                onClicked: AppShell.openMain(popover.info.section)
            }
            Item { Layout.fillWidth: true }
            PushButton {
                text: "Dashboard"
                fontSize: 11
                onClicked: AppShell.openMain("")
            }
        }
    }
}
