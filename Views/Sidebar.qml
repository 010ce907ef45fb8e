import QtQuick
import Rurodida 1.0
import "Components"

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

    ListView {
        id: list
        anchors.fill: parent
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        anchors.leftMargin: 10
        anchors.rightMargin: 11
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        spacing: 1
        model: Shell.sidebarRows(Shell.sidebarVersion, Shell.collapsed)
        delegate: Loader {
            id: entry
            width: list.width
            required property var modelData
            required property int index
            sourceComponent: entry.modelData.kind === "header" ? headerComponent : rowComponent

            Component {
                id: headerComponent
                SidebarGroupHeader {
                    title: entry.modelData.title
                    collapsed: entry.modelData.collapsed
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
