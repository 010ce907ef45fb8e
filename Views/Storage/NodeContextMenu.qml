import QtQuick
import QtQuick.Controls
import Rurodida

// The right-click menu of a scan-tree node in the storage charts: browse it in the in-app
// browser, zoom into it, reveal it, open it, move it to the Trash.
Menu {
    id: menu

    required property StorageScanner scanner
    // The storage screen's in-app browser; the charts hand it over with the scanner.
    property QtObject browser: null
    required property fileNode node

    // Item 1's route into the in-app browser (StorageRoutes.open with the browser and the
    // scanner's display root); whoever hosts the menu carries it out.
    signal browseRequested(fileNode node)

    readonly property bool isFolder: node.isDirectory
    readonly property bool isSmallFiles: node.isSmallFilesBucket

    // As wide as the longest item shown, so no text is cut short.
    width: {
        let widest = 0
        for (let i = 0; i < count; ++i) {
            const item = itemAt(i)
            if (item && item.visible)
                widest = Math.max(widest, item.implicitWidth)
        }
        return Math.max(160, widest + leftPadding + rightPadding)
    }

    MenuItem {
        objectName: "browseItem"
        text: menu.isFolder ? "Browse in Rurodida" : "Show in Rurodida browser"
        onTriggered: menu.browseRequested(menu.node)
    }
    MenuItem {
        objectName: "zoomItem"
        text: "Zoom In"
        visible: menu.isFolder
        // A hidden item is out of the arrow keys' reach too.
        enabled: menu.isFolder
        height: visible ? implicitHeight : 0
        onTriggered: menu.scanner.focus = menu.node
    }
    MenuItem {
        objectName: "revealFolderItem"
        text: "Reveal Folder in the file manager"
        visible: menu.isSmallFiles
        enabled: menu.isSmallFiles
        height: visible ? implicitHeight : 0
        onTriggered: NodeActions.revealFolderOf(menu.node)
    }
    MenuSeparator {
        visible: !menu.isSmallFiles
        height: visible ? implicitHeight : 0
    }
    MenuItem {
        objectName: "revealItem"
        text: "Reveal in the file manager"
        visible: !menu.isSmallFiles
        enabled: !menu.isSmallFiles
        height: visible ? implicitHeight : 0
        onTriggered: NodeActions.reveal(menu.node.path)
    }
    MenuItem {
        objectName: "openItem"
        text: "Open"
        visible: !menu.isSmallFiles
        enabled: !menu.isSmallFiles
        height: visible ? implicitHeight : 0
        onTriggered: NodeActions.open(menu.node.path)
    }
    MenuSeparator {
        visible: !menu.isSmallFiles
        height: visible ? implicitHeight : 0
    }
    MenuItem {
        objectName: "trashItem"
        text: "Move to Trash…"
        visible: !menu.isSmallFiles
        enabled: !menu.isSmallFiles
        height: visible ? implicitHeight : 0
        // A move that went through is announced to every scanner, which drops the node itself.
        onTriggered: StorageActions.trashNode(menu.node)
    }
}
