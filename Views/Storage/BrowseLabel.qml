import QtQuick
import Rurodida

// "Browse" with a chevron in the accent colour, at the end of a clickable card.
Row {
    spacing: 3
    PlainText {
        anchors.verticalCenter: parent.verticalCenter
        text: "Browse"
        font.pixelSize: 11
        color: Theme.accent
    }
    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron.right"
        size: 10
        color: Theme.accent
    }
}
