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
    // Settings read through `MenuBar.revision`, so every change redraws them. The revision is part
    // of the expression: a lone statement naming it is dropped from compiled bindings.
    readonly property string mode: MenuBar.revision >= 0 ? tab.text("menubar.mode", "combined") : ""
    readonly property string style: MenuBar.revision >= 0 ? tab.text("menubar.style", "stacked") : ""
    readonly property string itemStyle: MenuBar.revision >= 0 ? tab.text("menubar.itemStyle", "iconValue") : ""
    readonly property string preset: MenuBar.revision >= 0 ? tab.text("menubar.preset", "custom") : ""

    function text(key: string, fallback: string): string {
        const v = MenuBar.setting(key)
        return v === undefined || v === null ? fallback : String(v)
    }
    function flag(key: string): bool {
        return MenuBar.revision >= 0 && MenuBar.flag(key)
    }
    function custom() {
        MenuBar.setSetting("menubar.preset", "custom")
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
                onChosen: value => { MenuBar.setSetting("menubar.mode", value); tab.custom() }
            }
        }
        RowLayout {
            visible: tab.mode === "combined"
            spacing: 12
            PlainText { text: "Style" }
            Segmented {
                current: tab.style
                options: [{ label: "Stacked labels", value: "stacked" }, { label: "Compact, one line", value: "compact" },
                          { label: "Icon only", value: "icon" }]
                onChosen: value => { MenuBar.setSetting("menubar.style", value); tab.custom() }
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
                onChosen: value => { MenuBar.setSetting("menubar.itemStyle", value); tab.custom() }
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
            checked: tab.flag("menubar.colorful")
            onToggled: on => MenuBar.setSetting("menubar.colorful", on)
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
                        checked: tab.flag(entry.modelData.enableKey)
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
                    enabled: tab.flag("menubar.cpu")
                    checked: tab.flag("menubar.graph")
                    onToggled: on => MenuBar.setSetting("menubar.graph", on)
                }
                Toggle {
                    visible: entry.modelData.name === "battery"
                    Layout.leftMargin: 16
                    text: "Show time remaining instead of percentage"
                    enabled: tab.flag("menubar.battery")
                    checked: tab.flag("menubar.batterytime")
                    onToggled: on => MenuBar.setSetting("menubar.batterytime", on)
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
                checked: MenuBar.revision >= 0 && !MenuBar.isRowHidden(modelData)
                onToggled: on => MenuBar.setRow(modelData, !on)
            }
        }
    }
}
