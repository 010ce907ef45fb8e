import QtQuick
import QtQuick.Layouts
import Rurodida

// The sidebar beside the current section's screen. Only the current screen exists: entering a
// section builds its screen afresh, leaving it discards the screen and its state.
Item {
    id: root

    // The screen in place; a re-assignment of the same section keeps it.
    property string shownSection: ""

    function route() {
        if (AppNavigation.section === shownSection)
            return
        shownSection = AppNavigation.section
        const url = AppShell.screenUrl(AppNavigation.section)
        if (AppShell.hasScreen(AppNavigation.section))
            screen.setSource(url)
        else
            screen.setSource(url, { "section": AppNavigation.section })
    }

    Component.onCompleted: {
        AppShell.expandGroupOf(AppNavigation.section)
        route()
    }

    Connections {
        target: AppNavigation
        function onSectionChanged() {
            AppShell.expandGroupOf(AppNavigation.section)
            root.route()
        }
    }

    // Each time the window comes back on screen, the current section's group is open again.
    Connections {
        target: root.Window.window
        function onVisibleChanged() {
            if (root.Window.window.visible)
                AppShell.expandGroupOf(AppNavigation.section)
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Sidebar {
            id: sidebar
            objectName: "sidebar"
            Layout.fillHeight: true
            // No maximum of its own: only the screen's minimum beside it, whatever width is stored.
            Layout.preferredWidth: Math.max(sidebar.fittedWidth, Math.min(sidebar.chosenWidth, sidebar.maximumWidth))
            Layout.minimumWidth: sidebar.fittedWidth
            maximumWidth: root.width - screenColumn.Layout.minimumWidth
        }

        Item {
            id: screenColumn
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 640
            Layout.minimumHeight: 480
            clip: true

            Loader {
                id: screen
                objectName: "screen"
                anchors.fill: parent
            }
        }
    }
}
