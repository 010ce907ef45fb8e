pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// What the machine did over a chosen span: totals, one chart per recorded quantity, and the
// apps that used the most processor time.
ScrollPage {
    id: root

    HistoryPageModel {
        id: page
    }

    // The range picker goes under the header where beside it the subtitle would be cut short.
    GridLayout {
        columns: width >= 760 ? 2 : 1
        columnSpacing: 16
        rowSpacing: 12
        Layout.fillWidth: true
        PageHeader {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            title: "History"
            subtitle: page.subtitle
            explainer: "Rurodida writes one summary line every minute while it's running: CPU, memory, network, disk and battery. Nothing leaves your computer — this file lives in your data folder. Long gaps mean the app wasn't running; a straight line never means “no activity”."
        }
        Segmented {
            Layout.alignment: Qt.AlignVCenter
            options: page.ranges
            current: page.range
            onChosen: option => page.range = option
        }
    }

    RowLayout {
        visible: page.hasHistory
        spacing: 16
        Layout.fillWidth: true
        Card { Layout.fillHeight: false; Metric { label: "Downloaded"; value: page.downloaded; color: Theme.network } }
        Card { Layout.fillHeight: false; Metric { label: "Uploaded"; value: page.uploaded; color: Theme.upload } }
        Card { Layout.fillHeight: false; Metric { label: "Written to disk"; value: page.written; color: Theme.disk } }
        Card { Layout.fillHeight: false; Metric { label: "Average CPU"; value: page.averageCpu; color: Theme.cpu } }
        Card {
            visible: page.hottest.length > 0
            Layout.fillHeight: false
            Metric {
                label: "Hottest"
                value: page.hottest
                color: page.hottestLevel === 2 ? Theme.bad : (page.hottestLevel === 1 ? Theme.warn : Theme.good)
            }
        }
    }

    HistoryChartCard {
        visible: page.hasHistory
        title: "CPU"; symbol: "cpu"; tint: Theme.cpu
        samples: page.cpu; unit: "%"
    }
    HistoryChartCard {
        visible: page.hasHistory
        title: "Memory used"; symbol: "memorychip"; tint: Theme.memory
        samples: page.memory; unit: "%"
    }
    Card {
        visible: page.hasHistory
        Layout.fillHeight: false
        title: "Network"; symbol: "network"; tint: Theme.network
        DualTimeSeriesChart {
            Layout.fillWidth: true
            Layout.preferredHeight: 130
            a: page.down
            b: page.up
            colorA: Theme.network
            colorB: Theme.upload
            labelA: "Download"
            labelB: "Upload"
            unit: page.networkUnit
            maxGap: 600
        }
    }
    HistoryChartCard {
        visible: page.hasHistory
        title: "Disk writes"; symbol: "internaldrive"; tint: Theme.disk
        samples: page.writes; unit: page.writesUnit
    }
    HistoryChartCard {
        visible: page.hasHistory && page.showTemperature
        title: "CPU temperature"; symbol: "thermometer"; tint: Theme.upload
        samples: page.temperature; unit: "°C"
    }
    HistoryChartCard {
        visible: page.hasHistory && page.showBattery
        title: "Battery level"; symbol: "battery.75"; tint: Theme.battery
        samples: page.batteryLevel; unit: "%"
    }

    Card {
        visible: !page.hasHistory
        Layout.fillHeight: false
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Symbol { name: "clock.badge.checkmark"; color: Theme.secondaryLabel }
            PlainText {
                Layout.fillWidth: true
                text: "Rurodida saves a summary every minute while it's running. Leave it in your menu bar and history will build up here."
                color: Theme.secondaryLabel
                wrapMode: Text.WordWrap
            }
        }
    }

    Card {
        visible: page.topApps.length > 0
        Layout.fillHeight: false
        title: "Apps that used the most CPU"
        symbol: "flame"
        tint: "orange"
        Repeater {
            model: page.topApps
            delegate: RowLayout {
                id: appRow
                required property var modelData
                spacing: 12
                Layout.fillWidth: true
                PlainText {
                    Layout.preferredWidth: 200
                    text: appRow.modelData.name
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    implicitHeight: 6
                    radius: 3
                    color: Theme.alpha(Theme.primary, 0.08)
                    Rectangle {
                        width: parent.width * Math.max(0, Math.min(1, appRow.modelData.fraction))
                        height: parent.height
                        radius: 3
                        color: "orange"
                    }
                }
                PlainText {
                    Layout.preferredWidth: 90
                    horizontalAlignment: Text.AlignRight
                    text: appRow.modelData.cpu
                    font.pixelSize: 12
                }
                PlainText {
                    Layout.preferredWidth: 110
                    horizontalAlignment: Text.AlignRight
                    text: appRow.modelData.peak
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                }
            }
        }
        PlainText {
            Layout.fillWidth: true
            text: "CPU time = how long an app kept one core fully busy. Tracked while Rurodida watches apps (Processes open or alerts on)."
            font.pixelSize: 11
            color: Theme.tertiaryLabel
            wrapMode: Text.WordWrap
        }
    }
}
