pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// Backup: whether this computer is backed up, which drive to buy for it, how large the folders
// worth protecting are, which connected drives would do, and the 3-2-1 rule.
ScrollPage {
    id: page

    readonly property var rootVolume: SystemMonitor.rootVolume
    readonly property real used: rootVolume ? rootVolume.used : 0
    readonly property real recommended: screen.recommendedDrive(used)
    readonly property var allVolumes: SystemMonitor.volumes
    readonly property var externals: allVolumes.filter(v => !v.isInternal && !v.isRoot)
    readonly property bool good: screen.judgement === "good"
    readonly property color statusColor: good ? Theme.good : screen.judgement === "stale" ? Theme.warn : Theme.bad

    BackupPageModel {
        id: screen
    }

    Component.onCompleted: screen.load()

    PageHeader {
        title: "Backup"
        subtitle: "Is your computer backed up \u2014 and if not, exactly what you need to buy"
    }

    Card {
        objectName: "statusCard"
        Layout.fillWidth: true
        Layout.fillHeight: false
        RowLayout {
            spacing: 20
            Item {
                Layout.preferredWidth: 64
                Layout.preferredHeight: 56
                Symbol {
                    anchors.centerIn: parent
                    name: page.good ? "checkmark.shield.fill" : "exclamationmark.shield.fill"
                    color: page.statusColor
                    size: 46
                }
            }
            BusyIndicator {
                visible: !screen.hasStatus
                running: visible
                implicitWidth: 24
                implicitHeight: 24
            }
            ColumnLayout {
                visible: screen.hasStatus
                Layout.fillWidth: true
                spacing: 4
                PlainText {
                    objectName: "statusTitle"
                    text: screen.judgement === "none" ? "Your computer is not backed up"
                        : page.good ? "Your computer is backed up" : "Your backup is out of date"
                    font.pixelSize: 22
                    font.bold: true
                }
                PlainText {
                    visible: screen.judgement === "none"
                    Layout.fillWidth: true
                    text: "If your SSD fails, your computer is stolen or you spill coffee on it, your photos and documents are gone for good. A backup drive fixes that for the price of a meal out."
                    color: Theme.secondaryLabel
                    wrapMode: Text.Wrap
                }
                PlainText {
                    visible: screen.judgement !== "none"
                    Layout.fillWidth: true
                    text: screen.destinationLine
                    color: Theme.secondaryLabel
                    wrapMode: Text.Wrap
                }
                PlainText {
                    visible: screen.judgement !== "none" && screen.autoBackupOff
                    text: "Automatic backups are off."
                    color: Theme.warn
                    font.pixelSize: 12
                }
            }
            Item {
                visible: !screen.hasStatus
                Layout.fillWidth: true
            }
            PushButton {
                visible: screen.backupsApp
                text: "Open Backups"
                onClicked: screen.openBackups()
            }
        }
    }

    Card {
        title: "The backup drive you need"
        symbol: "cart"
        tint: Theme.cpu
        Layout.fillWidth: true
        Layout.fillHeight: false
        RowLayout {
            // The card's width, so the paragraph wraps to it rather than to its own length.
            Layout.fillWidth: true
            spacing: 24
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 4
                PlainText {
                    objectName: "recommendedSize"
                    text: Formatters.bytes(page.recommended, 0)
                    font.pixelSize: 40
                    font.weight: Font.Black
                    color: Theme.cpu
                }
                PlainText {
                    text: "recommended size"
                    color: Theme.secondaryLabel
                }
            }
            // Stacked by their own heights: the paragraph wraps anew when its figure arrives,
            // and a layout would keep the lines below where the first wrapping put them.
            Column {
                id: advice
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 6
                PlainText {
                    width: advice.width
                    text: "You have " + Formatters.bytes(page.used, 1) + " of data. A backup program keeps older versions of your files as well, so a drive about twice that size keeps months of history."
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
                AdviceLine {
                    width: advice.width
                    symbol: "bolt.fill"
                    text: "<b>Portable SSD</b> \u2014 fast, small, quiet. Best if you carry your computer around."
                }
                AdviceLine {
                    width: advice.width
                    symbol: "externaldrive.fill"
                    text: "<b>External hard drive (HDD)</b> \u2014 cheapest per terabyte. Great for a desk."
                }
                AdviceLine {
                    width: advice.width
                    symbol: "checkmark"
                    text: "Any USB-C or USB drive works. The backup program uses it as it comes."
                }
            }
        }
    }

    Card {
        title: "What needs protecting"
        symbol: "heart.text.square"
        tint: Theme.pink
        Layout.fillWidth: true
        Layout.fillHeight: false
        Repeater {
            model: screen.folders
            delegate: RowLayout {
                id: folderRow
                required property var modelData
                objectName: "folderRow"
                Layout.fillWidth: true
                spacing: 8
                Item {
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 18
                    Symbol {
                        anchors.centerIn: parent
                        name: folderRow.modelData.symbol
                        color: Theme.accent
                        size: 12.5
                    }
                }
                PlainText {
                    Layout.preferredWidth: 150
                    text: folderRow.modelData.name
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
                UsageBar {
                    Layout.fillWidth: true
                    barHeight: 6
                    total: 1
                    segments: [{ "value": folderRow.modelData.fraction, "color": Theme.accent }]
                }
                PlainText {
                    objectName: "folderSize"
                    Layout.preferredWidth: 90
                    horizontalAlignment: Text.AlignRight
                    text: folderRow.modelData.sizeText
                    font.pixelSize: 13
                }
            }
        }
    }

    Card {
        objectName: "drivesCard"
        visible: page.externals.length > 0
        title: "Connected drives"
        symbol: "externaldrive.connected.to.line.below"
        tint: Theme.disk
        Layout.fillWidth: true
        Layout.fillHeight: false
        Repeater {
            model: page.externals
            delegate: RowLayout {
                id: driveRow
                required property var modelData
                readonly property bool enough: screen.bigEnough(modelData.total, page.recommended)
                Layout.fillWidth: true
                spacing: 12
                Symbol {
                    name: "externaldrive.fill"
                    size: 26
                    color: Theme.disk
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    PlainText {
                        text: driveRow.modelData.name
                        font.weight: Font.DemiBold
                    }
                    PlainText {
                        text: Formatters.bytes(driveRow.modelData.total, 1) + " \u00b7 " + driveRow.modelData.format + " \u00b7 "
                              + Formatters.bytes(driveRow.modelData.available, 1) + " free"
                              + (driveRow.modelData.reservedText.length > 0 ? " \u00b7 " + driveRow.modelData.reservedText : "")
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                    }
                    PlainText {
                        readonly property string line: screen.benchRevision >= 0 ? screen.speedLine(driveRow.modelData.id) : ""
                        visible: line.length > 0
                        text: line
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                    }
                }
                Pill {
                    text: driveRow.enough ? "Big enough for backups" : "Too small for full backups"
                    color: driveRow.enough ? Theme.good : Theme.warn
                }
                PushButton {
                    visible: screen.benchAvailable
                    enabled: !screen.benchRunning
                    text: screen.benchRunning ? "Testing\u2026" : "Speed Test"
                    onClicked: screen.runSpeedTest(driveRow.modelData.id)
                }
            }
        }
    }

    Card {
        title: "The 3-2-1 rule"
        symbol: "lightbulb"
        tint: Theme.yellow
        Layout.fillWidth: true
        Layout.fillHeight: false
        AdviceLine {
            symbol: "3.circle"
            text: "<b>3</b> copies of your important files"
        }
        AdviceLine {
            symbol: "2.circle"
            text: "on <b>2</b> different devices (your computer + a backup drive)"
        }
        AdviceLine {
            symbol: "1.circle"
            text: "with <b>1</b> copy somewhere else (cloud backup or a drive at work/family)"
        }
    }
}
