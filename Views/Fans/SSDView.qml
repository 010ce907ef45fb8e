pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// SSD Health: for every NVMe drive its life left, verdict and estimate, eight statistics, what
// they mean and its identity; below, the startup disk's speed test. The drives are read anew
// each time the page is shown.
ScrollPage {
    id: page
    readonly property var drives: SystemMonitor.ssds
    readonly property var shown: HardwarePageModel.drives

    Component.onCompleted: HardwarePageModel.refreshSsds()

    PageHeader {
        title: "SSD Health"
        subtitle: "Is your drive new, healthy or wearing out?"
    }

    Card {
        visible: page.drives.length === 0
        Layout.fillHeight: false
        tint: Theme.accent
        PlainText {
            objectName: "noHealthText"
            text: page.drives.length === 0 ? HardwarePageModel.noHealthText : ""
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    Repeater {
        model: page.drives
        delegate: ColumnLayout {
            id: drive
            required property var modelData
            required property int index
            readonly property var look: page.shown[index] ?? { tint: Theme.good, life: 0, estimate: "", stats: [], details: [] }
            readonly property color tint: look.tint
            readonly property string estimate: look.estimate
            Layout.fillWidth: true
            spacing: 16

            Card {
                Layout.fillHeight: false
                title: drive.modelData.model
                symbol: "internaldrive.fill"
                tint: Theme.ssd
                RowLayout {
                    spacing: 24
                    Layout.fillWidth: true
                    RingGauge {
                        Layout.preferredWidth: 130
                        Layout.preferredHeight: 130
                        value: drive.look.life
                        color: drive.tint
                        lineWidth: 14
                        labelSize: 20
                        label: Formatters.percent(drive.look.life, 0)
                        caption: "life left"
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        PlainText {
                            text: drive.modelData.verdict.title
                            font.pixelSize: 24
                            font.bold: true
                            color: drive.tint
                        }
                        PlainText {
                            text: drive.modelData.verdict.detail
                            color: Theme.secondaryLabel
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                        PlainText {
                            visible: drive.estimate.length > 0
                            text: drive.estimate
                            font.pixelSize: 12
                            color: Theme.secondaryLabel
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                    }
                }
            }

            GridLayout {
                id: stats
                Layout.fillWidth: true
                columns: Math.max(1, Math.floor((width + 16) / (200 + 16)))
                columnSpacing: 16
                rowSpacing: 16
                Repeater {
                    model: drive.look.stats
                    delegate: RowLayout {
                        id: stat
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        spacing: 12
                        Symbol {
                            Layout.preferredWidth: 28
                            name: stat.modelData.symbol
                            size: 15
                            color: stat.modelData.color
                        }
                        Metric {
                            Layout.fillWidth: true
                            label: stat.modelData.label
                            value: stat.modelData.value
                            color: Theme.label
                        }
                    }
                }
            }

            Card {
                Layout.fillHeight: false
                title: "What these mean"
                symbol: "questionmark.circle"
                tint: Theme.grey
                Repeater {
                    model: [
                        { title: "Life left", text: "Based on the drive's own wear counter (NVMe “Percentage Used”). New drives start at 100%." },
                        { title: "Data written", text: "SSDs wear out from writing. Most built-in SSDs are rated for hundreds of terabytes." },
                        { title: "Unsafe shutdowns", text: "Times the computer lost power without shutting down properly (e.g. battery died, forced restart)." },
                        { title: "Media errors", text: "Should be zero. Any errors mean data could not be read correctly — back up immediately." }
                    ]
                    delegate: ColumnLayout {
                        id: explanation
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 2
                        PlainText {
                            text: explanation.modelData.title
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                        PlainText {
                            text: explanation.modelData.text
                            font.pixelSize: 12
                            color: Theme.secondaryLabel
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                    }
                }
            }

            Card {
                Layout.fillHeight: false
                title: "Drive details"
                symbol: "info.circle"
                tint: Theme.grey
                Repeater {
                    model: drive.look.details
                    delegate: KeyValueRow {
                        required property var modelData
                        key: modelData.key
                        value: modelData.value
                        valueColor: modelData.color
                    }
                }
            }
        }
    }

    DiskSpeedCard {}
}
