import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The sheet behind "What's in “System Data”?": measures afresh each time it is built, then one
// card per item, largest first.
Item {
    id: root
    signal done()

    implicitWidth: 620
    // As tall as what it found; the host keeps it within the window and the list scrolls.
    implicitHeight: layout.implicitHeight + 40
    focus: true
    Keys.onReturnPressed: root.done()
    Keys.onEnterPressed: root.done()

    SystemDataMeasure {
        id: measure
    }
    Component.onCompleted: measure.start()

    ColumnLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Column {
                Layout.fillWidth: true
                spacing: 2
                PlainText {
                    text: "What's in \u201cSystem Data\u201d?"
                    font.pixelSize: 18
                    font.bold: true
                }
                PlainText {
                    width: parent.width
                    text: "The system settings lump these together as one grey bar. Here is what usually hides in it on your computer."
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                    wrapMode: Text.WordWrap
                }
            }
            StorageButton {
                objectName: "doneButton"
                Layout.alignment: Qt.AlignTop
                kind: "prominent"
                title: "Done"
                onClicked: root.done()
            }
        }

        Item {
            objectName: "measuringLine"
            visible: measure.measuring
            Layout.fillWidth: true
            Layout.preferredHeight: 120
            Row {
                anchors.centerIn: parent
                spacing: 8
                BusyIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    running: measure.measuring
                    width: 20
                    height: 20
                }
                PlainText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Measuring\u2026"
                    color: Theme.secondaryLabel
                }
            }
        }

        PlainText {
            objectName: "emptyNote"
            visible: !measure.measuring && measure.items.length === 0
            Layout.fillWidth: true
            text: "Nothing large found. If the grey bar is still big, it's mostly the system itself and purgeable space it frees on its own."
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }

        ScrollList {
            id: scroller
            visible: !measure.measuring && measure.items.length > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            Column {
                width: scroller.width - 12
                spacing: 10
                Repeater {
                    model: measure.items
                    delegate: Rectangle {
                        id: card
                        required property var modelData
                        objectName: "systemDataCard"
                        readonly property color tone: modelData.safe ? Theme.good : Theme.warn
                        width: parent.width
                        height: body.implicitHeight + 20
                        radius: 10
                        color: Theme.alpha(Theme.primary, 0.04)
                        Item {
                            id: iconColumn
                            x: 10
                            y: 10
                            width: 26
                            height: 22
                            Symbol {
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: card.modelData.symbol
                                size: 18
                                color: card.tone
                            }
                        }
                        Column {
                            id: body
                            x: iconColumn.x + iconColumn.width + 12
                            y: 10
                            width: card.width - x - 10
                            spacing: 3
                            Item {
                                width: body.width
                                height: Math.max(titleText.implicitHeight, sizeText.implicitHeight)
                                PlainText {
                                    id: titleText
                                    anchors.left: parent.left
                                    anchors.right: sizeText.left
                                    anchors.rightMargin: 8
                                    text: card.modelData.title
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                    elide: Text.ElideRight
                                }
                                PlainText {
                                    id: sizeText
                                    objectName: "itemSize"
                                    anchors.right: parent.right
                                    text: card.modelData.hasSize ? Formatters.bytes(card.modelData.size, 1) : "size not reported"
                                    color: card.modelData.hasSize ? Theme.label : Theme.secondaryLabel
                                    font.pixelSize: 13
                                }
                            }
                            PlainText {
                                width: body.width
                                text: card.modelData.detail
                                font.pixelSize: 11
                                color: Theme.secondaryLabel
                                wrapMode: Text.WordWrap
                            }
                            Row {
                                width: body.width
                                spacing: 4
                                Symbol {
                                    name: card.modelData.safe ? "checkmark.circle" : "exclamationmark.circle"
                                    size: 11
                                    color: card.tone
                                }
                                PlainText {
                                    width: parent.width - 20
                                    text: card.modelData.verdict
                                    font.pixelSize: 11
                                    color: card.tone
                                    wrapMode: Text.WordWrap
                                }
                            }
                            StorageButton {
                                objectName: "revealButton"
                                visible: card.modelData.path.length > 0 && StoragePageModel.exists(card.modelData.path)
                                kind: "link"
                                title: "Reveal in the file manager"
                                fontSize: 11
                                onClicked: StoragePageModel.reveal(card.modelData.path)
                            }
                        }
                    }
                }
            }
        }
    }
}
