import QtQuick
import QtQuick.Layouts
import Rurodida

// One sortable column title: the accent colour and an arrow while it is the sort key; a click,
// or Space or Return while the keyboard is on it in its header row, sorts by it or flips the
// direction.
Item {
    id: head
    required property StorageBrowser browser
    property string title
    property bool trailing: false
    readonly property bool current: head.browser.sort === head.title
    readonly property color tint: current ? Theme.accent : Theme.secondaryLabel

    objectName: "sortHeader:" + title
    implicitHeight: row.implicitHeight
    Layout.preferredHeight: implicitHeight

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: head.trailing ? undefined : parent.left
        anchors.right: head.trailing ? parent.right : undefined
        spacing: 3
        PlainText {
            anchors.verticalCenter: parent.verticalCenter
            text: head.title
            font.pixelSize: 10
            font.weight: Font.DemiBold
            color: head.tint
        }
        Symbol {
            visible: head.current
            anchors.verticalCenter: parent.verticalCenter
            name: head.browser.ascending ? "chevron.up" : "chevron.down"
            size: 8
            color: head.tint
        }
    }
    function keyToggle() { head.browser.sortBy(head.title) }
    function keyOpen() { head.browser.sortBy(head.title) }
    RowFocus {
        list: head.parent
        anchors.margins: -3
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: head.browser.sortBy(head.title)
    }
    HelpTip {
        visible: hover.hovered
        text: "Sort by " + head.title
    }
}
