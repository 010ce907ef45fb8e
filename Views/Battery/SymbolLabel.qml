import QtQuick
import QtQuick.Layouts
import Rurodida

// A symbol before a text, each in its own colour; the text wraps when its row is narrow.
RowLayout {
    id: label
    property string symbol
    property color symbolColor: Theme.label
    property string text
    property color textColor: Theme.label
    property int pixelSize: 13
    property bool wraps: false

    spacing: 6

    Symbol {
        name: label.symbol
        color: label.symbolColor
        size: label.pixelSize
        Layout.alignment: Qt.AlignTop
    }
    PlainText {
        text: label.text
        color: label.textColor
        font.pixelSize: label.pixelSize
        wrapMode: label.wraps ? Text.WordWrap : Text.NoWrap
        Layout.fillWidth: label.wraps
    }
}
