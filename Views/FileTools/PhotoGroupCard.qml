pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// One group of similar photos: a thumbnail of each, decoded at thumbnail size, with its name,
// pixel size, file size and date, and a tick box for the ones that go.
Card {
    id: card
    property var photos: []
    property var selected: []
    property Item list: null
    signal toggled(string path, bool on)
    signal trashTicked()

    objectName: "photoGroup"
    title: card.photos.length + " similar photos"
    symbol: "photo.stack"
    Layout.fillHeight: false

    Flow {
        Layout.fillWidth: true
        spacing: 14
        Repeater {
            model: card.photos
            ColumnLayout {
                id: tile
                required property var modelData
                readonly property bool ticked: card.selected.indexOf(tile.modelData.path) >= 0
                width: 168
                spacing: 3
                // The photo's place in the list's keys.
                Rectangle {
                    Layout.preferredWidth: 168
                    Layout.preferredHeight: 126
                    function keyToggle() { card.toggled(tile.modelData.path, !tile.ticked) }
                    function keyTrash() { card.trashTicked() }
                    RowFocus { list: card.list }
                    radius: 8
                    color: Theme.windowBackground
                    border.width: tile.ticked ? 2 : 0
                    border.color: Theme.bad
                    Image {
                        anchors.fill: parent
                        anchors.margins: 4
                        source: FileNames.imageSource(tile.modelData.path)
                        sourceSize.width: 320
                        sourceSize.height: 240
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    TickBox {
                        objectName: "photoCheck"
                        checked: tile.ticked
                        onClicked: card.toggled(tile.modelData.path, checked)
                    }
                    // Shortened in the middle, so a long name keeps its extension in view.
                    PlainText {
                        objectName: "photoName"
                        Layout.fillWidth: true
                        text: tile.modelData.name
                        elide: Text.ElideMiddle
                        TapHandler {
                            onTapped: card.toggled(tile.modelData.path, !tile.ticked)
                        }
                    }
                }
                PlainText {
                    Layout.fillWidth: true
                    text: tile.modelData.width + " \u00d7 " + tile.modelData.height + "  \u00b7  " + Formatters.bytes(tile.modelData.size)
                    font.pixelSize: 11
                    color: Theme.secondaryLabel
                    elide: Text.ElideRight
                }
                PlainText {
                    Layout.fillWidth: true
                    text: Formatters.relativeDate(tile.modelData.date)
                    font.pixelSize: 11
                    color: Theme.secondaryLabel
                }
            }
        }
    }
}
