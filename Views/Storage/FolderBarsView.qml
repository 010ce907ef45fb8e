import QtQuick
import Rurodida

// The focus folder's children as rows with a symbol, the size, the share and a proportional bar.
Item {
    id: view
    objectName: "folderBars"
    property StorageBrowser browser
    readonly property fileNode shown: StorageScanner.focus.valid ? StorageScanner.focus : StorageScanner.root
    property fileNode menuNode
    // Each row carries the view, since a delegate does not see the ids around it. The tree's
    // nodes are values: a removal changes no node handle, so the rows are read again whenever the
    // scanner says its tree changed.
    readonly property var rows: StorageScanner.root.valid ? StorageRouter.folderBars(view.shown, view) : []

    function browse(node: fileNode) {
        StorageRouter.open(node, view.browser, StorageScanner.displayRoot)
    }
    function openMenu(node: fileNode) {
        view.menuNode = node
        menu.popup()
    }
    // From the keyboard the menu opens under its row, not at the pointer.
    function openMenuAt(node: fileNode, row: Item) {
        view.menuNode = node
        menu.popup(row, 40, row.height)
    }

    ListView {
        id: list
        objectName: "folderBarsList"
        anchors.fill: parent
        anchors.bottomMargin: hint.height
        clip: true
        spacing: 2
        model: view.rows
        RowKeys.enabled: true
        // Return opens the row in the browser, Space zooms the chart into a folder, the Menu key
        // opens the node menu: the click, the double click and the secondary click.
        delegate: Item {
            id: rowItem
            required property var modelData
            required property int index
            function keyOpen() { rowItem.modelData.host.browse(rowItem.node) }
            function keyToggle() {
                if (rowItem.node.isDirectory)
                    StorageScanner.focus = rowItem.node
            }
            function keyMenu() { rowItem.modelData.host.openMenuAt(rowItem.node, rowItem) }
            readonly property fileNode node: modelData.node
            readonly property color tint: NodeActions.color(modelData.index, 0)
            width: ListView.view.width
            height: 40

            HoverHighlight {
                id: highlight
                anchors.fill: parent
                radius: 8
            }
            RowFocus {
                list: rowItem.ListView.view
                index: rowItem.index
            }
            Row {
                x: 6
                y: 4
                width: parent.width - 12
                height: parent.height - 8
                spacing: 10
                Item {
                    width: 20
                    height: parent.height
                    Symbol {
                        anchors.centerIn: parent
                        name: rowItem.modelData.symbol
                        size: 13
                        color: rowItem.modelData.isFolder ? rowItem.tint : Theme.secondaryLabel
                    }
                }
                Column {
                    id: lines
                    width: parent.width - 30
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    Row {
                        width: lines.width
                        spacing: 6
                        PlainText {
                            width: lines.width - sizeText.width - shareText.width - chevron.width - 18
                            elide: Text.ElideRight
                            text: FileNames.display(rowItem.node.name)
                            font.pixelSize: 13
                        }
                        PlainText {
                            id: sizeText
                            text: StorageRouter.sizeText(rowItem.node)
                            font.pixelSize: 13
                            font.weight: Font.Medium
                        }
                        PlainText {
                            id: shareText
                            width: 56
                            horizontalAlignment: Text.AlignRight
                            text: Formatters.percent(rowItem.modelData.share, 1)
                            font.pixelSize: 13
                            color: Theme.secondaryLabel
                        }
                        Symbol {
                            id: chevron
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.right"
                            size: 9
                            bold: true
                            color: Theme.tertiaryLabel
                        }
                    }
                    Item {
                        width: lines.width
                        height: 5
                        Rectangle {
                            objectName: "bar"
                            height: 5
                            radius: 2.5
                            width: StorageRouter.barWidth(lines.width, rowItem.modelData.fraction)
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: rowItem.tint }
                                GradientStop { position: 1; color: Qt.lighter(rowItem.tint, 1.25) }
                            }
                        }
                    }
                }
            }
            Timer {
                id: single
                interval: StorageRouter.doubleClickInterval()
                onTriggered: rowItem.modelData.host.browse(rowItem.node)
            }
            TapHandler {
                acceptedButtons: Qt.LeftButton
                onSingleTapped: single.restart()
                onDoubleTapped: {
                    single.stop()
                    if (rowItem.node.isDirectory)
                        StorageScanner.focus = rowItem.node
                }
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: rowItem.modelData.host.openMenu(rowItem.node)
            }
            HelpTip {
                visible: highlight.hovering
                text: "Open in the Rurodida browser \u00b7 double-click to zoom the chart"
            }
        }
    }
    // One menu for every row, for the row last clicked with the secondary button.
    NodeContextMenu {
        id: menu
        objectName: "nodeMenu"
        scanner: StorageScanner
        browser: view.browser
        node: view.menuNode
        onBrowseRequested: (n) => StorageRouter.open(n, view.browser, StorageScanner.displayRoot)
    }
    PlainText {
        id: hint
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        padding: 6
        text: "Click a row to browse it in Rurodida \u00b7 double-click to zoom into it"
        font.pixelSize: 11
        color: Theme.tertiaryLabel
    }
}
