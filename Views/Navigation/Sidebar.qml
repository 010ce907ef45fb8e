import QtQuick
import Rurodida

// The grouped, collapsible list of sections with their live badges. Its trailing edge can be
// dragged to any width the widest row fits in; the width the user leaves it at is kept.
Rectangle {
    id: root
    // How wide the window lets it get.
    property real maximumWidth: Infinity
    readonly property real idealWidth: 230
    // The width asked for: the stored one, the ideal one, or the one being dragged to.
    property real chosenWidth: Prefs.sidebarWidth > 0 ? Prefs.sidebarWidth : idealWidth
    // Never narrower than the list's own minimum or than the widest title with its badge.
    readonly property real fittedWidth: {
        let widest = 0
        for (let i = 0; i < measure.children.length; ++i)
            widest = Math.max(widest, measure.children[i].implicitWidth)
        return Math.max(210, Math.ceil(widest) + list.anchors.leftMargin + list.anchors.rightMargin)
    }

    color: Theme.dark ? Qt.rgba(1, 1, 1, 0.035) : Qt.rgba(0, 0, 0, 0.035)

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.alpha(Theme.primary, Theme.dark ? 0.28 : 0.09)
    }

    // Every row laid out as the list draws it, folded or not, never shown: the widest decides
    // how narrow the sidebar may get, and follows the badges as they change.
    Item {
        id: measure
        visible: false
        Repeater {
            model: AppShell.sidebar
            delegate: Item {
                id: sample
                required property string kind
                required property string title
                required property string badgeText
                required property string badgeSymbol
                implicitWidth: sampleRow.implicitWidth
                SidebarRow {
                    id: sampleRow
                    title: sample.kind === "row" ? sample.title : ""
                    badgeText: sample.badgeText
                    badgeSymbol: sample.badgeSymbol
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "sidebarList"
        anchors.fill: parent
        // Each row leaves 3 points at its sides, and the list as much below the last, for the
        // focus ring that stands outside the row's fill.
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        anchors.leftMargin: 7
        anchors.rightMargin: 8
        bottomMargin: 3
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        focus: true
        activeFocusOnTab: true
        // Folded rows stay in the list with no height, so the keys step over them here.
        keyNavigationEnabled: false
        currentIndex: -1
        Accessible.role: Accessible.List
        Accessible.name: "Sidebar"
        // Headers and rows of the visible groups; rebuilt only when hidden sections, order or
        // accent change, while folding a group only hides its rows.
        model: AppShell.sidebar

        // The keyboard starts from the section on screen.
        function showSelection() {
            const row = AppShell.sidebar.rowOf(AppNavigation.section)
            if (row >= 0)
                currentIndex = row
        }
        function open() {
            const e = AppShell.sidebar.entry(currentIndex)
            if (e.kind === "row")
                AppNavigation.section = e.name
            else if (e.kind === "header")
                AppShell.toggleGroup(e.title)
        }
        // Folding from one of its rows leaves the keyboard on the group's header.
        function fold(shut) {
            const e = AppShell.sidebar.entry(currentIndex)
            if (!e.group)
                return
            if (e.collapsed !== shut)
                AppShell.toggleGroup(e.group)
            if (shut)
                currentIndex = AppShell.sidebar.headerOf(e.group)
        }

        Keys.onUpPressed: currentIndex = AppShell.sidebar.nextShown(currentIndex, -1)
        Keys.onDownPressed: currentIndex = AppShell.sidebar.nextShown(currentIndex, 1)
        Keys.onReturnPressed: open()
        Keys.onEnterPressed: open()
        Keys.onSpacePressed: open()
        Keys.onLeftPressed: fold(true)
        Keys.onRightPressed: fold(false)

        Component.onCompleted: showSelection()
        Connections {
            target: AppNavigation
            function onSectionChanged() { list.showSelection() }
        }
        Connections {
            target: AppShell.sidebar
            function onVersionChanged() { list.showSelection() }
        }

        delegate: SidebarEntry {}
    }

    // The trailing edge: a drag sets the width, the release keeps it.
    MouseArea {
        id: edge
        objectName: "sidebarEdge"
        property real startX: 0
        property real startWidth: 0
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: 6
        cursorShape: Qt.SplitHCursor
        preventStealing: true
        onPressed: function (mouse) {
            startX = mapToItem(null, mouse.x, 0).x
            startWidth = root.width
        }
        onPositionChanged: function (mouse) {
            const wanted = startWidth + mapToItem(null, mouse.x, 0).x - startX
            root.chosenWidth = Math.max(root.fittedWidth, Math.min(root.maximumWidth, wanted))
        }
        onReleased: {
            Prefs.sidebarWidth = Math.round(root.chosenWidth)
            root.chosenWidth = Qt.binding(function () { return Prefs.sidebarWidth > 0 ? Prefs.sidebarWidth : root.idealWidth })
        }
    }
}
