import QtQuick
import Rurodida

// A date column of a browser row: the short relative date, the full date as its tooltip.
Item {
    id: cell
    property string text
    property string tip
    PlainText {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: cell.text
        font.pixelSize: 11
        color: Theme.secondaryLabel
    }
    HoverHandler {
        id: hover
    }
    HelpTip {
        visible: hover.hovered
        text: cell.tip
    }
}
