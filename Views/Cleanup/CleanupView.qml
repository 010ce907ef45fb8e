pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The Cleanup section: scans when shown, lists what can go by category, and after a confirmation
// moves the ticked items to the Trash; the restore card can put the last cleanup back.
Item {
    id: root

    // ids of the categories whose items are shown; kept across rescans (ids are stable)
    property var expanded: ({})

    function toggleExpand(id: string) {
        const next = Object.assign({}, root.expanded)
        if (next[id]) delete next[id]
        else next[id] = true
        root.expanded = next
    }

    CleanupPageModel {
        id: screen
    }

    Component.onCompleted: if (!screen.hasCategories) screen.scan()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: column.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                x: 24
                y: 24
                width: scroller.width - 48
                spacing: 16

                RowLayout {
                    spacing: 12
                    Layout.fillWidth: true
                    PageHeader {
                        title: "Cleanup"
                        subtitle: "Safely free up space. You review everything first, and items go to the Trash."
                        Layout.fillWidth: true
                    }
                    PushButton {
                        objectName: "rescanButton"
                        text: "Rescan"
                        symbol: "arrow.clockwise"
                        enabled: !screen.scanning
                        Layout.alignment: Qt.AlignTop
                        onClicked: screen.scan()
                    }
                }

                Card {
                    objectName: "freedCard"
                    visible: screen.freedLine.length > 0
                    Layout.fillHeight: false
                    RowLayout {
                        spacing: 8
                        Layout.fillWidth: true
                        Symbol { name: "checkmark.seal.fill"; color: Theme.good; size: 14 }
                        PlainText {
                            text: screen.freedLine
                            color: Theme.good
                            wrapMode: Text.WordWrap
                            Layout.fillWidth: true
                        }
                    }
                }

                RestoreLastCleanupCard {
                    version: screen.version
                    Layout.fillWidth: true
                }

                ColumnLayout {
                    visible: screen.scanning
                    spacing: 10
                    Layout.fillWidth: true
                    Layout.margins: 40
                    BusyIndicator { running: screen.scanning; Layout.alignment: Qt.AlignHCenter }
                    PlainText {
                        text: "Looking for things you can safely remove…"
                        color: Theme.secondaryLabel
                        horizontalAlignment: Text.AlignHCenter
                        Layout.fillWidth: true
                    }
                }

                PlainText {
                    objectName: "tidyText"
                    visible: !screen.scanning && !screen.hasCategories
                    text: "Nothing to clean — nice and tidy!"
                    color: Theme.secondaryLabel
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                    Layout.margins: 40
                }

                // One Tab stop for every category and item row of the cards.
                ColumnLayout {
                    id: categoryList
                    objectName: "cleanupList"
                    Layout.fillWidth: true
                    spacing: parent.spacing
                    RowKeys.enabled: true
                    RowKeys.nested: true
                    Repeater {
                        model: screen.categories
                        delegate: CleanupCategoryCard {
                            required property var modelData
                            category: modelData
                            list: categoryList
                            open: root.expanded[modelData.id] === true
                            Layout.fillWidth: true
                            onToggleExpand: root.toggleExpand(modelData.id)
                            onTickCategory: on => screen.setCategorySelected(modelData.id, on)
                            onTickItem: (path, on) => screen.setItemSelected(modelData.id, path, on)
                            onReveal: path => screen.reveal(path)
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.alpha(Theme.primary, 0.1)
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: bar.implicitHeight + 32
            color: Theme.controlBackground
            RowLayout {
                id: bar
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                PlainText {
                    objectName: "selectedText"
                    text: screen.selectedLine
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                Item { Layout.fillWidth: true }
                BusyIndicator {
                    visible: screen.cleaning
                    running: screen.cleaning
                    implicitWidth: 18
                    implicitHeight: 18
                }
                PushButton {
                    objectName: "cleanButton"
                    text: "Clean Selected"
                    tinted: true
                    tint: Theme.accent
                    fontSize: 13
                    enabled: screen.selectedTotal > 0 && !screen.cleaning
                    onClicked: screen.clean()
                }
            }
        }
    }
}
