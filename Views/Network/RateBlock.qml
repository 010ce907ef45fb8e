import QtQuick
import QtQuick.Layouts
import Rurodida

// One big rate figure under its small title.
ColumnLayout {
    id: block
    property string title
    property string symbol
    property real value
    property color color: Theme.network
    spacing: 1

    Row {
        spacing: 5
        Symbol { name: block.symbol; size: 10; bold: true; color: block.color; anchors.verticalCenter: parent.verticalCenter }
        PlainText { text: block.title; font.pixelSize: 11; font.weight: Font.DemiBold; color: Theme.secondaryLabel }
    }
    PlainText {
        text: Formatters.rate(block.value)
        font.pixelSize: 25
        font.weight: Font.Bold
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 15
        maximumLineCount: 1
    }
}
