import QtQuick
import QtQuick.Layouts
import Rurodida

// One live reading of the stress test: a titled card with a large value and an optional caption.
Card {
    id: tile
    property string value
    property string caption
    Layout.fillHeight: false
    Layout.alignment: Qt.AlignTop
    Layout.preferredWidth: 1
    padding: 12
    PlainText {
        Layout.fillWidth: true
        text: tile.value
        font.pixelSize: 24
        font.bold: true
        color: tile.tint
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 14
        elide: Text.ElideNone
    }
    PlainText {
        visible: tile.caption.length > 0
        Layout.fillWidth: true
        text: tile.caption
        font.pixelSize: 11
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
        maximumLineCount: 2
    }
}
