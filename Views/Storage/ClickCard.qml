import QtQuick
import Rurodida

// A clickable card: the whole card answers the pointer, a single click and its tooltip.
Item {
    id: holder
    property alias title: card.title
    property alias symbol: card.symbol
    property alias tint: card.tint
    property string help
    default property alias content: card.content
    signal clicked()

    implicitWidth: card.implicitWidth
    implicitHeight: card.implicitHeight

    Card {
        id: card
        anchors.fill: parent
        clickable: true
        hovering: hover.hovered
        onClicked: holder.clicked()
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    HelpTip {
        visible: hover.hovered && holder.help.length > 0
        text: holder.help
    }
}
