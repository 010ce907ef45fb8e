pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The All processes tab: every process with the chosen columns. Narrower than its minimum
// width, the whole table scrolls sideways, header included.
Item {
    id: tab
    required property ProcessesPageModel page
    // One list lays out the header and every row, so a column switched on or off moves both alike.
    readonly property var cols: page.listColumns
    readonly property var kindColumn: cols.find(c => c.key === "kind")
    // The figures are every column but the kind, which is a badge of its own.
    readonly property var figureColumns: cols.filter(c => c.key !== "kind")
    readonly property int energyAt: figureColumns.findIndex(c => c.key === "energy")

    function cell(c: var, it: var): var {
        switch (c.key) {
        case "cpu": return { text: it.cpu, bar: it.cpuBar, width: c.width, color: Theme.label }
        case "memory": return { text: it.memory, width: c.width, color: Theme.label }
        case "energy": return { text: it.power, width: c.width, color: Theme.energyLevel(it.powerLevel) }
        case "threads": return { text: it.threads, width: c.width, color: Theme.secondaryLabel }
        case "disk": return { text: it.disk, width: c.width, color: it.diskShown ? Theme.label : Theme.tertiaryLabel }
        case "network":
            return it.netShown ? { text: it.down, second: it.up, width: c.width, color: Theme.network, secondColor: Theme.upload }
                               : { text: "—", width: c.width, color: Theme.tertiaryLabel }
        case "started": return { text: it.started, width: c.width, color: Theme.secondaryLabel }
        case "pid": return { text: String(it.pid), width: c.width, color: Theme.secondaryLabel }
        case "user": return { text: it.user, width: c.width, color: Theme.secondaryLabel, left: true }
        }
        return { text: "", width: c.width, color: Theme.label }
    }
    readonly property real tableWidth: Math.max(page.tableMinWidth, width)

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: tab.tableWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.horizontal: ScrollBar { policy: tab.page.tableMinWidth > tab.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

        ColumnLayout {
            width: tab.tableWidth
            height: flick.height
            spacing: 0

            RowLayout {
                objectName: "processHeader"
                // One Tab stop: Left and Right walk the titles, Space or Return sorts.
                RowKeys.enabled: true
                RowKeys.nested: true
                RowKeys.across: true
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 6
                Layout.bottomMargin: 6
                spacing: 8
                HeaderCell { objectName: "header:name"; page: tab.page; title: "Name"; key: "name"; flexible: true }
                Repeater {
                    model: tab.cols
                    delegate: HeaderCell {
                        required property var modelData
                        objectName: "header:" + modelData.key
                        page: tab.page
                        title: modelData.title
                        key: modelData.key
                        cellWidth: modelData.width
                        trailing: modelData.trailing
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.alpha(Theme.primary, 0.1) }

            ListView {
                id: list
                objectName: "processList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: tab.page.rows
                reuseItems: true
                cacheBuffer: 0
                // The list's own highlight, an empty item, would glide after its current row at every
                // move of the sort, on the animation timer; the rows show their selection themselves.
                highlightFollowsCurrentItem: false
                // The rows take their new places as the sample arrives, not while the frame is
                // being laid out, where moving them would ask for a second frame.
                Connections {
                    target: tab.page
                    function onListsUpdated() { list.forceLayout() }
                }
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                RowKeys.enabled: true
                RowHover { list: list; rowHeight: 28 }
                delegate: Item {
                    id: row
                    required property var item
                    required property int index
                    // Return selects the row as a click does.
                    function keyOpen() { tab.page.selectProcess(row.item.pid) }
                    width: list.width
                    height: 28
                    Rectangle {
                        anchors.fill: parent
                        visible: tab.page.selection === row.item.pid
                        color: Theme.alpha(Theme.accent, 0.14)
                    }
                    // The row under the pointer when it is pressed: a sample that re-sorts the list before the
                    // release cannot hand the click to the row that moved in.
                    TapHandler { onPressedChanged: if (pressed) tab.page.selectProcess(row.item.pid) }
                    RowFocus { list: row.ListView.view; index: row.index }
                    // Placed by anchors rather than layouts: a row that the pool hands other
                    // data settles as the data arrives, not while the next frame is laid out,
                    // where it would ask for yet another frame.
                    Item {
                        id: nameCell
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.right: kindCell.left
                        anchors.rightMargin: 8
                        height: parent.height
                        RowIcon {
                            id: icon
                            anchors.verticalCenter: parent.verticalCenter
                            source: row.item.icon
                        }
                        PlainText {
                            id: nameText
                            anchors.left: icon.right
                            anchors.leftMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, Math.max(0, nameCell.width - 46))
                            property bool mayElide: true
                            text: row.item.name
                            font.pixelSize: 12
                            elide: Text.ElideRight
                        }
                        Symbol {
                            visible: row.item.explained
                            anchors.left: nameText.right
                            anchors.leftMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            name: "info.circle"
                            size: 10
                            color: Theme.tertiaryLabel
                        }
                    }
                    Item {
                        id: kindCell
                        objectName: "kindCell"
                        readonly property bool shown: tab.kindColumn !== undefined
                        visible: shown
                        anchors.right: figures.left
                        anchors.rightMargin: shown ? 8 : 0
                        anchors.verticalCenter: parent.verticalCenter
                        width: shown ? tab.kindColumn.width : 0
                        height: badge.implicitHeight
                        KindBadge { id: badge; text: row.item.kind; kindIndex: row.item.kindIndex; tooltip: row.item.kindTooltip }
                    }
                    // The figures are one painted item: a tick that changes them redraws the row once.
                    FigureCells {
                        id: figures
                        objectName: "figures"
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        width: implicitWidth
                        height: parent.height
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        barColor: Theme.alpha(Theme.cpu, 0.8)
                        cells: tab.figureColumns.map(c => tab.cell(c, row.item))
                        EnergyNote {
                            x: figures.starts.length > tab.energyAt ? figures.starts[tab.energyAt] : 0
                            width: tab.figureColumns[tab.energyAt].width
                            level: row.item.powerLevel
                        }
                    }
                }
            }
        }
    }
}
