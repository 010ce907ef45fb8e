import QtQuick
import Rurodida

// A clickable line of an analysis list: the caller's content, a chevron, the hover highlight,
// a tooltip, and a click anywhere in the padded row.
Item {
    id: row
    property string help
    default property alias content: holder.data
    signal activated()

    implicitWidth: holder.implicitWidth + chevron.implicitWidth + 8 + 16
    implicitHeight: Math.max(holder.implicitHeight, chevron.implicitHeight) + 12

    HoverHighlight {
        id: highlight
        anchors.fill: parent
        radius: 8
    }
    Item {
        id: holder
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - 16 - 8 - chevron.width
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
        height: implicitHeight
    }
    Symbol {
        id: chevron
        name: "chevron.right"
        size: 10
        bold: true
        color: Theme.tertiaryLabel
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
    }
    TapHandler { onTapped: row.activated() }
    HelpTip {
        visible: highlight.hovering && row.help.length > 0
        text: row.help
    }
}
