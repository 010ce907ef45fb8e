import QtQuick
import Rurodida

// The chosen view of a scan: the four hierarchy charts under the breadcrumb bar, or one of the
// analysis views. Each view is loaded with the screen's browser and its own inputs (the scanner is the singleton);
// a view this build does not have yet shows its placeholder card.
Item {
    id: root
    required property string mode
    required property StorageBrowser browser
    // The node under the pointer in the sunburst, treemap or icicle chart.
    property var hovered: undefined
    readonly property bool hierarchy: StoragePageModel.isHierarchy(mode)

    readonly property var files: ({
        "Sunburst": "SunburstView", "Treemap": "TreemapView", "Icicle": "IcicleView",
        "Folder Bars": "FolderBarsView", "Categories": "CategoriesView", "File Types": "FileTypesView",
        "Largest Files": "FileListView", "By Age": "AgeView", "Not Opened": "UnusedView",
        "Size Mix": "SizeMixView", "Timeline": "TimelineView", "Duplicates": "DuplicatesView",
        "Space Hogs": "SpaceHogsView", "Drives": "DrivesView"
    })

    function inputs(): var {
        const common = { "browser": root.browser }
        switch (root.mode) {
        case "Sunburst": common.maxDepth = 5; break
        case "Icicle": common.depthCount = 5; break
        case "Largest Files":
            common.title = "Largest files"
            common.subtitle = "The 200 biggest files in this scan"
            common.largest = true
            break
        case "Space Hogs":
            common.hogs = StoragePageModel.hogs()
            common.loading = true
            break
        case "Drives": common.m = SystemMonitor; break
        }
        return common
    }
    // A new scan's results are shown by views made afresh.
    property bool stale: false
    Connections {
        target: StorageScanner
        function onRootChanged() { root.stale = true }
    }
    function load() {
        if (!root.visible) {
            // Behind the browser opened from it, the view keeps what it found for the way back.
            if (!root.browser.isActive)
                view.source = ""
            return
        }
        if (view.item && view.shownMode === root.mode && !root.stale)
            return
        root.stale = false
        view.shownMode = root.mode
        const url = StoragePageModel.viewUrl("Storage/" + (root.files[root.mode] || ""))
        if (StoragePageModel.hasUrl(url)) {
            view.setSource(url, root.inputs())
        } else {
            view.setSource(Qt.resolvedUrl("StoragePlaceholder.qml"), { "title": root.mode })
        }
    }
    onModeChanged: {
        root.hovered = undefined
        if (!root.visible)
            view.source = ""
        load()
    }
    onVisibleChanged: load()
    Component.onCompleted: load()

    Breadcrumbs {
        id: crumbs
        objectName: "breadcrumbs"
        visible: root.hierarchy
        width: root.width
        hovered: root.hovered
        hint: StoragePageModel.hint(root.mode)
    }
    // The charts that report hovering publish it as `hovered`; the folder bars do not.
    Connections {
        target: view.item
        ignoreUnknownSignals: true
        function onHoveredChanged() {
            root.hovered = root.mode !== "Folder Bars" ? StoragePageModel.read(view.item, "hovered") : undefined
        }
    }
    Loader {
        id: view
        objectName: "modeView"
        property string shownMode
        x: root.hierarchy ? 16 : 0
        y: root.hierarchy ? crumbs.height + 16 : 0
        width: root.width - 2 * x
        height: root.height - y - (root.hierarchy ? 16 : 0)
    }
}
