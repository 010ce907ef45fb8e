import QtQuick
import Rurodida

// One entry of the sidebar's list: a group header or a section row, from the sidebar model's
// roles. A row under a folded header takes no room and is not shown.
Item {
    id: entry
    required property int index
    required property string kind
    required property string name
    required property string title
    required property string symbol
    required property bool collapsed
    required property string badgeText
    required property string badgeSymbol
    required property string badgeColor
    // The accent, re-read whenever the sidebar is rebuilt.
    property color tint: AppShell.accent
    readonly property bool header: kind === "header"
    readonly property bool current: ListView.isCurrentItem && ListView.view.activeFocus

    width: ListView.view.width
    // The ring stands out over the rows beside it.
    z: current ? 1 : 0
    // One point between rows; nothing at all for a row under a folded header.
    height: header ? groupHeader.implicitHeight + 1 : collapsed ? 0 : row.implicitHeight + 1

    // A click puts the keyboard where the pointer was.
    function take() {
        ListView.view.currentIndex = index
        ListView.view.forceActiveFocus()
    }

    SidebarGroupHeader {
        id: groupHeader
        visible: entry.header
        width: entry.width
        title: entry.title
        collapsed: entry.collapsed
        first: entry.index === 0
        current: entry.current
        onClicked: entry.take()
    }
    SidebarRow {
        id: row
        visible: !entry.header && !entry.collapsed
        width: entry.width
        name: entry.name
        title: entry.title
        symbol: entry.symbol
        badgeText: entry.badgeText
        badgeSymbol: entry.badgeSymbol
        badgeColor: entry.badgeColor
        tint: entry.tint
        current: entry.current
        onClicked: entry.take()
    }
}
