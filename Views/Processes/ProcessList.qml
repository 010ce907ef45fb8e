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
    readonly property var cols: page.shownColumns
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
                HeaderCell { page: tab.page; title: "Name"; key: "name"; flexible: true }
                HeaderCell { page: tab.page; title: "Kind"; key: "kind"; cellWidth: 88; visible: tab.cols.kind === true }
                HeaderCell { page: tab.page; title: "CPU %"; key: "cpu"; cellWidth: 95; trailing: true }
                HeaderCell { page: tab.page; title: "Memory"; key: "memory"; cellWidth: 85; trailing: true }
                HeaderCell { page: tab.page; title: tab.page.energyTitle; key: "energy"; cellWidth: 75; trailing: true }
                HeaderCell { page: tab.page; title: "Threads"; key: "threads"; cellWidth: 70; trailing: true; visible: tab.cols.threads === true }
                HeaderCell { page: tab.page; title: "Disk"; key: "disk"; cellWidth: 88; trailing: true; visible: tab.cols.disk === true }
                HeaderCell { page: tab.page; title: "Network"; key: "network"; cellWidth: 130; trailing: true; visible: tab.cols.network === true }
                HeaderCell { page: tab.page; title: "Started"; key: "started"; cellWidth: 85; trailing: true; visible: tab.cols.started === true }
                HeaderCell { page: tab.page; title: "PID"; key: "pid"; cellWidth: 60; trailing: true; visible: tab.cols.pid === true }
                HeaderCell { page: tab.page; title: "User"; key: "user"; cellWidth: 85; visible: tab.cols.user === true }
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
                        readonly property bool shown: tab.cols.kind === true
                        visible: shown
                        anchors.right: figures.left
                        anchors.rightMargin: shown ? 8 : 0
                        anchors.verticalCenter: parent.verticalCenter
                        width: shown ? 88 : 0
                        height: badge.implicitHeight
                        KindBadge { id: badge; text: row.item.kind; kindIndex: row.item.kindIndex; tooltip: row.item.kindTooltip }
                    }
                    // The figures are one painted item: a tick that changes them redraws the row once.
                    FigureCells {
                        id: figures
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        width: implicitWidth
                        height: parent.height
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        barColor: Theme.alpha(Theme.cpu, 0.8)
                        cells: {
                            const it = row.item
                            const c = tab.cols
                            const out = [{ text: it.cpu, bar: it.cpuBar, width: 95, color: Theme.label },
                                         { text: it.memory, width: 85, color: Theme.label },
                                         { text: it.power, width: 75, color: Theme.energyLevel(it.powerLevel) }]
                            if (c.threads === true)
                                out.push({ text: it.threads, width: 70, color: Theme.secondaryLabel })
                            if (c.disk === true)
                                out.push({ text: it.disk, width: 88, color: it.diskShown ? Theme.label : Theme.tertiaryLabel })
                            if (c.network === true)
                                out.push(it.netShown ? { text: it.down, second: it.up, width: 130, color: Theme.network, secondColor: Theme.upload }
                                                     : { text: "—", width: 130, color: Theme.tertiaryLabel })
                            if (c.started === true)
                                out.push({ text: it.started, width: 85, color: Theme.secondaryLabel })
                            if (c.pid === true)
                                out.push({ text: String(it.pid), width: 60, color: Theme.secondaryLabel })
                            if (c.user === true)
                                out.push({ text: it.user, width: 85, color: Theme.secondaryLabel, left: true })
                            return out
                        }
                        EnergyNote { x: figures.starts.length > 2 ? figures.starts[2] : 0; width: 75; level: row.item.powerLevel }
                    }
                }
            }
        }
    }
}
