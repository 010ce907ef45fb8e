import QtQuick
import Rurodida

// The heading of an analysis page and its explanation under it.
Column {
    id: heading
    property string title
    property string text
    spacing: 4
    PlainText {
        text: heading.title
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
    PlainText {
        visible: heading.text.length > 0
        width: heading.width
        text: heading.text
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        color: Theme.secondaryLabel
    }
}
