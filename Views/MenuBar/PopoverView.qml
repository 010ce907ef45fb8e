pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The tray's main popover: the live rows, the quick actions and the busiest apps, each leading
// into the main window.
Item {
    id: popover
    implicitWidth: 340
    implicitHeight: column.implicitHeight + 28

    readonly property var rows: MenuBar.mainRows

    // The busiest apps stay live while the popover is on screen.
    Observing {
        retain: function () { MenuBar.holdProcesses() }
        release: function () { MenuBar.releaseProcesses() }
    }

    ColumnLayout {
        id: column
        x: 14
        y: 14
        width: popover.width - 28
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Symbol {
                name: "gauge.with.dots.needle.67percent"
                color: Theme.cpu
                size: 15
            }
            PlainText {
                text: "Rurodida"
                font.pixelSize: 14
                font.bold: true
            }
            Item { Layout.fillWidth: true }
            PushButton {
                objectName: "openDashboard"
                text: "Open Dashboard"
                fontSize: 11
                onClicked: AppShell.openMain("")
            }
            PushButton {
                id: moreButton
                symbol: "ellipsis.circle"
                bordered: false
                fontSize: 14
                onClicked: moreMenu.popup(moreButton, 0, moreButton.height)
                Menu {
                    id: moreMenu
                    MenuItem {
                        text: "Settings…"
                        onTriggered: AppShell.openMain("settings")
                    }
                    MenuSeparator {}
                    MenuItem {
                        text: "Quit Rurodida"
                        onTriggered: Qt.quit()
                    }
                }
            }
        }

        Rectangle {
            visible: MenuBar.strained.length > 0
            Layout.fillWidth: true
            implicitHeight: warnRow.implicitHeight + 16
            radius: 8
            color: Theme.alpha(Theme.warn, 0.12)
            RowLayout {
                id: warnRow
                x: 8
                y: 8
                width: parent.width - 16
                spacing: 6
                Symbol {
                    name: "exclamationmark.triangle.fill"
                    color: Theme.warn
                    size: 12
                }
                PlainText {
                    Layout.fillWidth: true
                    text: MenuBar.strained
                    color: Theme.warn
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
            }
            TapHandler {
                onTapped: AppShell.openMain("alerts")
            }
        }

        Repeater {
            model: popover.rows
            delegate: ColumnLayout {
                id: row
                required property var modelData
                objectName: "row." + modelData.title
                Layout.fillWidth: true
                spacing: 4
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Rectangle {
                        implicitWidth: 7
                        implicitHeight: 7
                        radius: 3.5
                        color: row.modelData.color
                    }
                    PlainText {
                        text: row.modelData.title
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                    Item { Layout.fillWidth: true }
                    PlainText {
                        text: row.modelData.value
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                        maximumLineCount: 1
                        elide: Text.ElideLeft
                        Layout.maximumWidth: 250
                    }
                }
                Sparkline {
                    visible: ["cpu", "memory", "gpu"].indexOf(row.modelData.extra) >= 0
                    Layout.fillWidth: true
                    Layout.preferredHeight: visible ? (row.modelData.extra === "gpu" ? 20 : 26) : 0
                    values: row.modelData.extra === "cpu" ? SystemMonitor.cpuHistory
                          : row.modelData.extra === "memory" ? SystemMonitor.memHistory : SystemMonitor.gpuHistory
                    color: row.modelData.color
                    maxValue: 1
                    format: function (v) { return Formatters.percent(v, 0) }
                }
                DualSparkline {
                    visible: row.modelData.extra === "network"
                    Layout.fillWidth: true
                    Layout.preferredHeight: visible ? 26 : 0
                    a: SystemMonitor.downHistory
                    b: SystemMonitor.upHistory
                    colorA: Theme.network
                    colorB: Theme.upload
                    labelA: "Down"
                    labelB: "Up"
                    format: function (v) { return Formatters.rate(v) }
                }
                UsageBar {
                    visible: row.modelData.extra === "disk"
                    barHeight: visible ? 8 : 0
                    total: row.modelData.total ?? 1
                    segments: row.modelData.segments ?? []
                }
                UsageBar {
                    visible: row.modelData.extra === "battery"
                    barHeight: visible ? 8 : 0
                    total: 1
                    segments: [{ value: row.modelData.fraction ?? 0, color: Theme.battery, label: "Charge" }]
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: AppShell.openMain(row.modelData.section) }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            PushButton {
                objectName: "keepAwake"
                text: KeepAwake.active ? "Keep Awake: On" : "Keep Awake"
                symbol: KeepAwake.active ? "cup.and.saucer.fill" : "cup.and.saucer"
                tint: Theme.upload
                tinted: KeepAwake.active
                fontSize: 11
                onClicked: KeepAwake.active ? KeepAwake.stop() : KeepAwake.startUntilStopped()
            }
            PushButton {
                id: forButton
                text: "For…"
                bordered: false
                fontSize: 11
                onClicked: forMenu.popup(forButton, 0, forButton.height)
                Menu {
                    id: forMenu
                    MenuItem { text: "15 minutes"; onTriggered: KeepAwake.startFor(900) }
                    MenuItem { text: "1 hour"; onTriggered: KeepAwake.startFor(3600) }
                    MenuItem { text: "2 hours"; onTriggered: KeepAwake.startFor(7200) }
                    MenuItem { text: "While downloading"; onTriggered: KeepAwake.startWhileDownloading() }
                    MenuSeparator {}
                    MenuItem { text: "More options…"; onTriggered: AppShell.openMain("keepAwake") }
                }
            }
            Item { Layout.fillWidth: true }
            PushButton {
                text: "Checkup"
                symbol: "stethoscope"
                fontSize: 11
                onClicked: {
                    AppShell.openMain("checkup")
                    MenuBar.requestCheckup()
                }
            }
            PushButton {
                text: "Clean"
                symbol: "sparkles"
                fontSize: 11
                onClicked: AppShell.openMain("cleanup")
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.alpha(Theme.primary, 0.1)
        }

        PlainText {
            text: "BUSIEST APPS"
            font.pixelSize: 10
            font.weight: Font.DemiBold
            color: Theme.secondaryLabel
        }
        Repeater {
            model: MenuBar.busiestApps
            delegate: RowLayout {
                id: app
                required property var modelData
                Layout.fillWidth: true
                spacing: 8
                Image {
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                    sourceSize.width: 32
                    sourceSize.height: 32
                    source: "image://appicon/" + (app.modelData.iconPath ?? "")
                }
                PlainText {
                    Layout.fillWidth: true
                    text: app.modelData.name
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                PlainText {
                    text: Number(app.modelData.cpu).toFixed(1) + "%"
                    font.pixelSize: 12
                }
                PlainText {
                    objectName: "appMemory"
                    Layout.preferredWidth: 64
                    horizontalAlignment: Text.AlignRight
                    text: app.modelData.memoryText ?? ""
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                }
            }
        }
        PlainText {
            objectName: "sampling"
            visible: MenuBar.busiestApps.length === 0
            text: "Sampling…"
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
    }
}
