import QtQuick
import QtQuick.Layouts
import Rurodida

// One tile of the File Tools grid: a symbol, a name and what the tool does; clicking opens it.
Card {
    id: tile
    property string key
    property string name
    property string detail
    signal opened(string key)

    objectName: "toolCard_" + key
    clickable: true
    Layout.fillWidth: true
    Layout.fillHeight: false
    Layout.preferredWidth: 240
    implicitHeight: 132
    onClicked: tile.opened(tile.key)

    Symbol {
        name: tile.symbol
        size: 26
        color: tile.tint
    }
    PlainText {
        text: tile.name
        font.pixelSize: 15
        font.weight: Font.DemiBold
    }
    PlainText {
        Layout.fillWidth: true
        text: tile.detail
        color: Theme.secondaryLabel
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
