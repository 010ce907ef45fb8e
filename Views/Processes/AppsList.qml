pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The Apps tab: one row per app, sortable by its header; a click opens the app's inspector.
// Narrower than its minimum width (beside the inspector), the whole table scrolls sideways,
// header included, so the names keep their room.
Item {
    id: tab
    required property ProcessesPageModel page
    readonly property bool showDisk: page.shownColumns.disk === true
    readonly property bool showUser: page.shownColumns.user === true
    // The figures' colours, in the order the rows name them.
    readonly property var palette: [Theme.label, Theme.secondaryLabel, Theme.tertiaryLabel,
        Theme.energyLevel(0), Theme.energyLevel(1), Theme.energyLevel(2), Theme.energyLevel(3)]
    // The name's least room, the fixed columns, their gaps and the insets.
    readonly property real tableMinWidth: 140 + 90 + 90 + 80 + 80 + (showDisk ? 95 + 8 : 0) + (showUser ? 90 + 8 : 0) + 4 * 8 + 2 * 16
    readonly property real tableWidth: Math.max(tableMinWidth, width)

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: tab.tableWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.horizontal: ScrollBar { policy: tab.tableMinWidth > tab.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

        ColumnLayout {
            width: tab.tableWidth
            height: flick.height
            spacing: 0

            RowLayout {
                objectName: "appsHeader"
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
                HeaderCell { page: tab.page; title: "App"; key: "name"; flexible: true }
                HeaderCell { page: tab.page; title: "CPU %"; key: "cpu"; cellWidth: 90; trailing: true }
                HeaderCell { page: tab.page; title: "Memory"; key: "memory"; cellWidth: 90; trailing: true }
                HeaderCell { page: tab.page; title: tab.page.energyTitle; key: "energy"; cellWidth: 80; trailing: true }
                HeaderCell { page: tab.page; title: "Disk"; key: "disk"; cellWidth: 95; trailing: true; visible: tab.showDisk }
                HeaderCell { page: tab.page; title: "Processes"; key: "processes"; cellWidth: 80; trailing: true }
                HeaderCell { page: tab.page; title: "User"; key: "user"; cellWidth: 90; visible: tab.showUser }
            }
            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.alpha(Theme.primary, 0.1) }

            ListView {
                id: list
                objectName: "appsList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: tab.page.apps
                // Rows that the sort moves out of sight and back come from a pool, not from the compiler;
                // none are kept laid out beyond the view, where each tick would move them unseen.
                reuseItems: true
                cacheBuffer: 0
                // The list's own highlight, an empty item, would glide after its current row at every
                // move of the sort, on the animation timer; the rows show their selection themselves.
                highlightFollowsCurrentItem: false
                // The rows take their new places as the sample arrives, not while the frame is being
                // laid out, where moving them would ask for a second frame.
                Connections {
                    target: tab.page
                    function onListsUpdated() { list.forceLayout() }
                }
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                RowKeys.enabled: true
                RowHover { list: list; rowHeight: 30 }
                delegate: Item {
                    id: row
                    // Each field is a role of its own, so a sample that changes a row's figures writes
                    // none of these, and the figures read their cells from the model themselves.
                    required property int index
                    required property string key
                    required property string name
                    required property string tell
                    required property string icon
                    required property int processes
                    required property int powerLevel
                    // Return selects the app as a click does.
                    function keyOpen() { tab.page.selectGroup(row.key) }
                    width: list.width
                    height: 30
                    Rectangle {
                        anchors.fill: parent
                        visible: tab.page.groupSelection === row.key
                        color: Theme.alpha(Theme.accent, 0.14)
                    }
                    // The row under the pointer when it is pressed, whatever a sample moves before the release.
                    TapHandler { onPressedChanged: if (pressed) tab.page.selectGroup(row.key) }
                    RowFocus { list: row.ListView.view; index: row.index }
                    // Placed by anchors rather than layouts: a row that the pool hands other data
                    // settles as the data arrives, not while the next frame is laid out, where it would
                    // ask for yet another frame.
                    Item {
                        id: nameCell
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.right: figures.left
                        anchors.rightMargin: 8
                        height: parent.height
                        RowIcon {
                            id: icon
                            anchors.verticalCenter: parent.verticalCenter
                            source: row.icon
                        }
                        PlainText {
                            id: nameText
                            anchors.left: icon.right
                            anchors.leftMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, Math.max(0, nameCell.width - 60
                                                                    - (tellText.visible ? tellText.implicitWidth + 8 : 0)))
                            property bool mayElide: true
                            text: row.name
                            font.pixelSize: 12
                            elide: Text.ElideRight
                        }
                        // What tells apart rows of one name, as the app panel tells its members apart.
                        PlainText {
                            id: tellText
                            objectName: "appTell"
                            visible: row.tell.length > 0
                            anchors.left: nameText.right
                            anchors.leftMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.tell
                            font.pixelSize: 11
                            color: Theme.secondaryLabel
                        }
                        Rectangle {
                            visible: row.processes >= 2
                            anchors.left: tellText.visible ? tellText.right : nameText.right
                            anchors.leftMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: badgeText.implicitWidth + 10
                            height: badgeText.implicitHeight + 2
                            radius: height / 2
                            color: Theme.alpha(Theme.primary, 0.08)
                            PlainText {
                                id: badgeText
                                anchors.centerIn: parent
                                text: String(row.processes)
                                font.pixelSize: 10
                                font.weight: Font.DemiBold
                                color: Theme.secondaryLabel
                            }
                        }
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
                        palette: tab.palette
                        model: list.model
                        role: tab.page.appCellsRole
                        row: row.index
                        EnergyNote { x: figures.starts.length > 2 ? figures.starts[2] : 0; width: 80; level: row.powerLevel }
                    }
                }
            }
        }
    }
}
