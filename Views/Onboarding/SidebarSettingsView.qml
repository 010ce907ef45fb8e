pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// The "Sidebar" settings tab: every section by group, shown or hidden, moved up or down within
// its group.
ColumnLayout {
    id: tab
    spacing: 18

    // Read again when what is hidden or the order changes.
    readonly property var rows: (Prefs.sidebarHidden, Prefs.sidebarOrder, SettingsActions.sidebarRows())
    readonly property var groups: rows.map(r => r.group).filter((g, i, all) => all.indexOf(g) === i)

    Repeater {
        model: tab.groups
        delegate: FormSection {
            id: group
            required property string modelData
            title: modelData
            Repeater {
                model: tab.rows.filter(r => r.group === group.modelData)
                delegate: RowLayout {
                    id: row
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 8
                    Symbol {
                        name: row.modelData.symbol
                        color: Theme.secondaryLabel
                        Layout.preferredWidth: 20
                    }
                    Toggle {
                        objectName: "sidebar." + row.modelData.title
                        text: row.modelData.title
                        checked: row.modelData.shown
                        enabled: !row.modelData.locked
                        onToggled: on => SettingsActions.setHidden(row.modelData.title, !on)
                    }
                    Item { Layout.fillWidth: true }
                    PushButton {
                        symbol: "chevron.up"
                        bordered: false
                        enabled: !row.modelData.first
                        opacity: enabled ? 1 : 0.3
                        onClicked: SettingsActions.move(row.modelData.title, -1)
                    }
                    PushButton {
                        symbol: "chevron.down"
                        bordered: false
                        enabled: !row.modelData.last
                        opacity: enabled ? 1 : 0.3
                        onClicked: SettingsActions.move(row.modelData.title, 1)
                    }
                }
            }
        }
    }

    PushButton {
        objectName: "resetSidebar"
        text: "Reset the sidebar"
        onClicked: SettingsActions.resetSidebar()
    }
}
