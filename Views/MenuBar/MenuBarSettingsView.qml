pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// The "Menu Bar" settings tab: a preset, the layout with a live preview, the metrics and their
// order, and the main popover's rows. Every change goes straight into the settings.
ColumnLayout {
    id: tab
    spacing: 18

    // The order as the tab shows it, read once when the tab opens.
    property var order: MenuBar.ordered()
    readonly property string mode: Prefs.menubarMode
    readonly property string style: Prefs.menubarStyle
    readonly property string itemStyle: Prefs.menubarItemStyle
    readonly property string preset: Prefs.menubarPreset

    function custom() {
        Prefs.menubarPreset = "custom"
    }
    function move(index: int, offset: int) {
        const target = index + offset
        if (target < 0 || target >= tab.order.length) return
        const next = tab.order.slice()
        const moved = next[index]
        next[index] = next[target]
        next[target] = moved
        tab.order = next
        MenuBar.storeOrder(next.map(m => m.name))
        tab.custom()
    }

    FormSection {
        title: "Preset"
        RowLayout {
            spacing: 12
            PlainText { text: "Start from" }
            Segmented {
                objectName: "presetPicker"
                current: tab.preset
                options: [{ label: "Minimal", value: "minimal" }, { label: "Detailed", value: "detailed" },
                          { label: "Graphs", value: "graphs" }, { label: "Custom", value: "custom" }]
                onChosen: value => MenuBar.applyPreset(value)
            }
        }
    }

    FormSection {
        title: "Layout"
        RowLayout {
            spacing: 12
            PlainText { text: "Menu bar items" }
            Segmented {
                current: tab.mode
                options: [{ label: "One combined item", value: "combined" }, { label: "One item per metric", value: "separate" }]
                onChosen: value => { Prefs.menubarMode = value; tab.custom() }
            }
        }
        LaunchNote {
            key: "menubar.mode"
        }
        RowLayout {
            visible: tab.mode === "combined"
            spacing: 12
            PlainText { text: "Style" }
            Segmented {
                current: tab.style
                options: [{ label: "Stacked labels", value: "stacked" }, { label: "Compact, one line", value: "compact" },
                          { label: "Icon only", value: "icon" }]
                onChosen: value => { Prefs.menubarStyle = value; tab.custom() }
            }
        }
        RowLayout {
            visible: tab.mode !== "combined"
            spacing: 12
            PlainText { text: "Style of each item" }
            Segmented {
                current: tab.itemStyle
                options: [{ label: "Icon + value", value: "iconValue" }, { label: "Value", value: "value" },
                          { label: "Icon", value: "icon" }, { label: "Mini graph", value: "graph" },
                          { label: "Two lines", value: "stacked" }]
                onChosen: value => { Prefs.menubarItemStyle = value; tab.custom() }
            }
        }
        PlainText {
            visible: tab.mode !== "combined"
            text: "Tip: the panel keeps the items in this order; clicking an item opens that metric."
            font.pixelSize: 11
            color: Theme.secondaryLabel
        }
        Toggle {
            text: "Colourful (green / orange / red by load)"
            checked: Prefs.menubarColorful
            onToggled: on => Prefs.menubarColorful = on
        }
        RowLayout {
            spacing: 10
            PlainText {
                text: "Preview"
                color: Theme.secondaryLabel
            }
            Rectangle {
                implicitWidth: preview.implicitWidth + 16
                implicitHeight: preview.implicitHeight + 4
                radius: 6
                color: Theme.alpha(Theme.primary, 0.08)
                MenuBarPreview {
                    id: preview
                    objectName: "preview"
                    x: 8
                    y: 2
                    width: implicitWidth
                    height: implicitHeight
                    tint: Theme.primary
                }
            }
            Item { Layout.fillWidth: true }
        }
    }

    FormSection {
        title: "What to show"
        Repeater {
            model: tab.order
            delegate: ColumnLayout {
                id: entry
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    Toggle {
                        text: entry.modelData.title
                        checked: Prefs[entry.modelData.enableName]
                        onToggled: on => { MenuBar.setSetting(entry.modelData.enableKey, on); tab.custom() }
                    }
                    PushButton {
                        symbol: "chevron.up"
                        bordered: false
                        enabled: entry.index > 0
                        onClicked: tab.move(entry.index, -1)
                        HelpTip { visible: parent.enabled && upHover.hovered; text: "Move left" }
                        HoverHandler { id: upHover }
                    }
                    PushButton {
                        symbol: "chevron.down"
                        bordered: false
                        enabled: entry.index < tab.order.length - 1
                        onClicked: tab.move(entry.index, 1)
                        HelpTip { visible: parent.enabled && downHover.hovered; text: "Move right" }
                        HoverHandler { id: downHover }
                    }
                }
                Toggle {
                    visible: entry.modelData.name === "cpu" && tab.mode === "combined"
                    Layout.leftMargin: 16
                    text: "Show CPU mini graph"
                    enabled: Prefs.menubarCpu
                    checked: Prefs.menubarGraph
                    onToggled: on => Prefs.menubarGraph = on
                }
                Toggle {
                    visible: entry.modelData.name === "battery"
                    Layout.leftMargin: 16
                    text: "Show time remaining instead of percentage"
                    enabled: Prefs.menubarBattery
                    checked: Prefs.menubarBatterytime
                    onToggled: on => Prefs.menubarBatterytime = on
                }
            }
        }
    }

    FormSection {
        title: "Menu bar popover"
        Repeater {
            model: MenuBar.popoverRows
            delegate: Toggle {
                required property string modelData
                text: "Show " + modelData
                checked: !Prefs.popoverHiddenRows.split(",").includes(modelData)
                onToggled: on => MenuBar.setRow(modelData, !on)
            }
        }
    }
}
