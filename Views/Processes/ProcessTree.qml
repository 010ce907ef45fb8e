pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The Tree tab: each process under the one that launched it, always fully open.
ColumnLayout {
    id: tab
    required property ProcessesPageModel page
    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 6
        Layout.bottomMargin: 6
        spacing: 8
        // Beside the inspector the caption wraps, so the count keeps its place at the edge.
        PlainText { Layout.fillWidth: true; wrapMode: Text.Wrap; text: "Parent → child (what launched what)"; font.pixelSize: 11; color: Theme.secondaryLabel }
        PlainText { objectName: "treeCount"; text: tab.page.treeCount; font.pixelSize: 11; color: Theme.tertiaryLabel }
    }
    Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.alpha(Theme.primary, 0.1) }

    ListView {
        id: list
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        topMargin: 4
        bottomMargin: 4
        model: tab.page.tree
        reuseItems: true
        cacheBuffer: 0
        // The list's own highlight, an empty item, would glide after its current row at every
        // move of the sort, on the animation timer; the rows show their selection themselves.
        highlightFollowsCurrentItem: false
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        RowKeys.enabled: true
        RowHover { list: list; rowHeight: 26 }
        delegate: Item {
            id: row
            required property var item
            required property int index
            // Return selects the row as a click does.
            function keyOpen() { tab.page.selectProcess(row.item.pid) }
            width: list.width
            height: 26
            Rectangle {
                anchors.fill: parent
                visible: tab.page.selection === row.item.pid
                color: Theme.alpha(Theme.accent, 0.14)
            }
            // The row under the pointer when it is pressed, whatever a sample moves before the release.
            TapHandler { onPressedChanged: if (pressed) tab.page.selectProcess(row.item.pid) }
            RowFocus { list: row.ListView.view; index: row.index }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 8
                Item {
                    id: guides
                    visible: row.item.depth > 0
                    Layout.preferredWidth: 13 * row.item.depth
                    Layout.fillHeight: true
                    Layout.topMargin: 3
                    Layout.bottomMargin: 3
                    Repeater {
                        model: row.item.guides
                        delegate: Rectangle {
                            required property int modelData
                            x: modelData
                            width: 1
                            height: guides.height
                            color: Theme.alpha(Theme.primary, 0.1)
                        }
                    }
                }
                RowIcon {
                    source: row.item.icon
                    size: 16
                }
                PlainText { text: row.item.name; font.pixelSize: 12 }
                KindBadge { text: row.item.kind; kindIndex: row.item.kindIndex; tooltip: row.item.kindTooltip }
                Item { Layout.fillWidth: true }
                FigureCells {
                    Layout.preferredWidth: implicitWidth
                    Layout.fillHeight: true
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    cells: [{ text: row.item.cpu, width: 60, color: Theme.label },
                            { text: row.item.memory, width: 80, color: Theme.secondaryLabel },
                            { text: String(row.item.pid), width: 60, color: Theme.tertiaryLabel }]
                }
            }
        }
    }
}
