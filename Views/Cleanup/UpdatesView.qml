pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The App Updates section: starts the shared update check, shows its progress and result, and
// lists each available update with the way to it.
Item {
    id: root

    UpdatesPageModel {
        id: screen
    }

    Component.onCompleted: screen.appear()

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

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
                    title: "App Updates"
                    subtitle: "Outdated apps are slower and less secure. Find every update in one place."
                    Layout.fillWidth: true
                }
                PushButton {
                    objectName: "checkButton"
                    text: screen.checking ? "Checking…" : "Check for Updates"
                    symbol: "arrow.triangle.2.circlepath"
                    tint: Theme.accent
                    tinted: true
                    enabled: !screen.checking
                    Layout.alignment: Qt.AlignTop
                    onClicked: screen.check()
                }
            }

            Card {
                objectName: "statusCard"
                Layout.fillHeight: false

                RowLayout {
                    visible: screen.checking
                    spacing: 12
                    ProgressBar {
                        Layout.preferredWidth: 240
                        from: 0
                        to: Math.max(1, screen.total)
                        value: screen.checked
                    }
                    PlainText {
                        text: screen.progressLine
                        color: Theme.secondaryLabel
                    }
                }

                ColumnLayout {
                    visible: !screen.checking && screen.hasChecked
                    spacing: 6
                    Layout.fillWidth: true
                    RowLayout {
                        spacing: 8
                        readonly property color tone: screen.updates.length === 0 ? Theme.good : Theme.accent
                        Symbol {
                            name: screen.updates.length === 0 ? "checkmark.seal.fill" : "arrow.down.app.fill"
                            color: parent.tone
                            size: 16
                        }
                        PlainText {
                            objectName: "resultTitle"
                            text: screen.resultTitle
                            color: parent.tone
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                        }
                    }
                    PlainText {
                        text: screen.resultDetail
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                        wrapMode: Text.WordWrap
                        Layout.fillWidth: true
                    }
                }

                PlainText {
                    visible: !screen.checking && !screen.hasChecked
                    text: "Rurodida asks the package managers and each app's own update server for the latest version. Only app IDs and versions are sent — nothing about you."
                    color: Theme.secondaryLabel
                    wrapMode: Text.WordWrap
                    Layout.fillWidth: true
                }
            }

            Repeater {
                model: screen.updates
                delegate: Card {
                    id: card
                    required property var modelData
                    Layout.fillHeight: false
                    RowLayout {
                        spacing: 12
                        Layout.fillWidth: true
                        Image {
                            source: card.modelData.icon
                            sourceSize.width: 80
                            sourceSize.height: 80
                            Layout.preferredWidth: 40
                            Layout.preferredHeight: 40
                        }
                        ColumnLayout {
                            spacing: 3
                            Layout.fillWidth: true
                            PlainText {
                                text: card.modelData.name
                                font.weight: Font.DemiBold
                            }
                            PlainText {
                                text: card.modelData.versionLine
                                font.pixelSize: 12
                                color: Theme.secondaryLabel
                            }
                            PlainText {
                                visible: card.modelData.notes.length > 0
                                text: card.modelData.notes
                                font.pixelSize: 11
                                color: Theme.tertiaryLabel
                                maximumLineCount: 2
                                wrapMode: Text.WordWrap
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                        }
                        Item { Layout.fillWidth: true }
                        PushButton {
                            text: card.modelData.button
                            onClicked: screen.open(card.modelData.path)
                        }
                    }
                }
            }

            PlainText {
                text: "Apps with a built-in updater install the new version when you open them and choose “Check for Updates…”."
                font.pixelSize: 12
                color: Theme.secondaryLabel
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
        }
    }
}
