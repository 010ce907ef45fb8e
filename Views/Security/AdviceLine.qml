import QtQuick
import QtQuick.Layouts
import Rurodida

// One line of advice with its symbol; the text is fixed styled text with bold words.
RowLayout {
    id: line
    property string symbol
    property string text

    Layout.fillWidth: true
    spacing: 8
    Symbol {
        Layout.alignment: Qt.AlignTop
        name: line.symbol
        size: 12.5
        color: Theme.secondaryLabel
    }
    Text {
        Layout.fillWidth: true
        textFormat: Text.StyledText
        text: line.text
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: Theme.label
        wrapMode: Text.Wrap
    }
}
