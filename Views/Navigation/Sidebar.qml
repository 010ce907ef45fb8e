import QtQuick
import Rurodida

// The grouped, collapsible list of sections with their live badges.
Rectangle {
    id: root
    property color tint: Theme.accent

    color: Theme.dark ? Qt.rgba(1, 1, 1, 0.035) : Qt.rgba(0, 0, 0, 0.035)

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.alpha(Theme.primary, Theme.dark ? 0.28 : 0.09)
    }

    // The folded groups; a fold only hides rows, so the list keeps its place while scrolled.
    readonly property var folded: Shell.collapsed.split(",").filter(function (t) { return t.length > 0 })

    ListView {
        id: list
        objectName: "sidebarList"
        anchors.fill: parent
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        anchors.leftMargin: 10
        anchors.rightMargin: 11
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Every row of the visible groups; rebuilt only when hidden sections, order or accent change.
        model: Shell.sidebarRows(Shell.sidebarVersion, "")
        delegate: Item {
            id: entry
            required property var modelData
            required property int index
            readonly property bool header: modelData.kind === "header"
            readonly property bool shut: root.folded.indexOf(header ? modelData.title : modelData.group) >= 0
            width: list.width
            // One point between rows; nothing at all for a row under a folded header.
            height: content.item ? content.item.implicitHeight + 1 : 0
            visible: height > 0

            Loader {
                id: content
                width: parent.width
                active: entry.header || !entry.shut
                sourceComponent: entry.header ? headerComponent : rowComponent
            }

            Component {
                id: headerComponent
                SidebarGroupHeader {
                    title: entry.modelData.title
                    collapsed: entry.shut
                    first: entry.index === 0
                }
            }
            Component {
                id: rowComponent
                SidebarRow {
                    name: entry.modelData.name
                    title: entry.modelData.title
                    symbol: entry.modelData.symbol
                    tint: root.tint
                }
            }
        }
    }
}
