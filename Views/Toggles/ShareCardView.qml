pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// Share Card: a picture of this computer's specs and health, saved or copied as it is drawn
// here. It shows no serial number.
Item {
    id: view
    // The screen's own state; view tests hand in one of theirs.
    property ShareCardPage page: ShareCardPage {}
    property string message
    property string savedPath // the picture last saved, which Reveal shows

    Component.onCompleted: view.page.start()

    // Grabs the card at twice its size and hands the picture on.
    function grab(done) {
        card.grabToImage(result => done(result.image), Qt.size(card.width * 2, card.height * 2));
    }
    function saveTo(path) {
        view.grab(image => {
            const saved = CardImage.save(image, path);
            view.savedPath = saved ? path : "";
            view.message = saved ? "Saved to " + FileNames.displayPath(path) : "The image couldn't be saved.";
        });
    }

    ScrollPage {
        anchors.fill: parent

        PageHeader {
            title: "Share Card"
            subtitle: "A picture of your computer's specs and health"
        }

        Rectangle {
            id: card
            objectName: "card"
            Layout.preferredWidth: 460
            implicitHeight: cardColumn.implicitHeight + 48
            radius: 14
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.dark ? "#2a2f3a" : "#f4f6fb" }
                GradientStop { position: 1; color: Theme.dark ? "#1c1f26" : "#e3e8f3" }
            }
            border.color: Theme.alpha(Theme.primary, 0.12)

            ColumnLayout {
                id: cardColumn
                x: 24
                y: 24
                width: card.width - 48
                spacing: 14

                RowLayout {
                    spacing: 14
                    Layout.fillWidth: true
                    Symbol {
                        name: "desktopcomputer"
                        size: 40
                        color: Theme.accent
                    }
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        PlainText {
                            objectName: "cardTitle"
                            text: view.page.title
                            font.pixelSize: 20
                            font.bold: true
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        PlainText {
                            text: "Made with Rurodida"
                            font.pixelSize: 11
                            color: Theme.tertiaryLabel
                        }
                    }
                }

                Repeater {
                    model: view.page.rows
                    delegate: KeyValueRow {
                        required property var modelData
                        objectName: "row_" + modelData.label
                        key: modelData.label
                        value: modelData.value
                        Layout.fillWidth: true
                    }
                }
                PlainText {
                    visible: !view.page.loaded
                    text: "Reading this computer's specs…"
                    font.pixelSize: 12
                    color: Theme.tertiaryLabel
                }

                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.alpha(Theme.primary, 0.1) }

                RowLayout {
                    spacing: 14
                    Layout.fillWidth: true
                    PlainText {
                        objectName: "score"
                        text: view.page.scoreText
                        font.pixelSize: view.page.headline.length > 0 ? 34 : 15
                        font.bold: view.page.headline.length > 0
                        color: view.page.headline.length > 0 ? Theme.accent : Theme.secondaryLabel
                    }
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        PlainText {
                            visible: view.page.headline.length > 0
                            text: "Health score"
                            font.pixelSize: 11
                            color: Theme.secondaryLabel
                        }
                        PlainText {
                            objectName: "headline"
                            text: view.page.headline
                            font.pixelSize: 13
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                    }
                }
            }
        }

        RowLayout {
            spacing: 8
            PushButton {
                objectName: "saveImage"
                text: "Save Image…"
                onClicked: {
                    CardImage.askSavePath(path => view.saveTo(path));
                }
            }
            PushButton {
                objectName: "copyImage"
                text: "Copy Image"
                onClicked: view.grab(image => {
                    view.message = CardImage.copy(image) ? "Copied to the clipboard." : "The picture couldn't be made.";
                })
            }
            PushButton {
                objectName: "revealImage"
                visible: view.savedPath.length > 0
                text: "Reveal"
                onClicked: CardImage.reveal(view.savedPath)
            }
            PlainText {
                objectName: "message"
                text: view.message
                font.pixelSize: 12
                color: Theme.secondaryLabel
            }
        }
    }
}
