pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// "Drives": every mounted volume with its free space and a bar of used and free; a click opens
// the volume's top folder in the browser.
Scroller {
    id: page
    objectName: "drivesView"
    required property StorageBrowser browser
    required property var m

    AnalysisHeading {
        width: page.contentWidth2
        title: "All drives"
        text: "Click a drive to browse everything on it inside Rurodida."
    }
    Repeater {
        model: page.m.volumes
        delegate: ClickCard {
            id: card
            required property var modelData
            readonly property var figures: StorageAnalysis.drive(modelData)
            readonly property color usedColor: card.figures.level === "bad" ? Theme.bad
                                              : card.figures.level === "warn" ? Theme.warn : Theme.good
            width: page.contentWidth2
            help: "Browse " + card.figures.path + " inside Rurodida"
            onClicked: StorageAnalysis.browseFolder(card.figures.path, page.browser)
            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                Symbol {
                    Layout.preferredWidth: 44
                    Layout.preferredHeight: 44
                    name: card.modelData.isInternal ? "internaldrive" : "externaldrive"
                    size: 36
                    color: Theme.secondaryLabel
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        PlainText {
                            text: card.figures.name
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                        }
                        PlainText {
                            text: card.figures.format
                            font.pixelSize: 11
                            color: Theme.secondaryLabel
                        }
                        Item { Layout.fillWidth: true }
                        PlainText {
                            text: card.figures.header
                            font.pixelSize: 12
                            color: Theme.secondaryLabel
                        }
                    }
                    UsageBar {
                        barHeight: 14
                        total: card.figures.total
                        segments: [
                            { "value": card.figures.barUsed, "color": card.usedColor, "label": "Used" },
                            { "value": card.figures.purgeable, "color": Theme.alpha(Theme.disk, 0.4),
                              "label": "Purgeable (the system can free this)" }
                        ]
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 16
                        LegendDot {
                            Layout.fillWidth: false
                            color: card.usedColor
                            label: "Used"
                            value: card.figures.used
                        }
                        LegendDot {
                            Layout.fillWidth: false
                            color: Theme.alpha(Theme.disk, 0.4)
                            label: "Purgeable"
                            value: card.figures.purgeableText
                        }
                        LegendDot {
                            Layout.fillWidth: false
                            color: Theme.alpha(Theme.primary, 0.1)
                            label: "Free"
                            value: card.figures.free
                        }
                        PlainText {
                            objectName: "driveReserved"
                            visible: text.length > 0
                            text: card.figures.reserved
                            font.pixelSize: 11
                            color: Theme.secondaryLabel
                        }
                        Item { Layout.fillWidth: true }
                        BrowseLabel {}
                    }
                }
            }
        }
    }
}
