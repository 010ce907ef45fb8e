pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The "Appearance" settings tab: light or dark, the accent colour, and how dense the screens are.
ColumnLayout {
    id: tab
    spacing: 18

    readonly property string theme: Prefs.appearanceTheme
    readonly property string accent: Prefs.appearanceAccent
    readonly property var accents: SettingsActions.accents()

    FormSection {
        title: "Look"
        RowLayout {
            spacing: 10
            PlainText { text: "Appearance"; Layout.preferredWidth: 90 }
            Segmented {
                objectName: "themePicker"
                current: tab.theme === "light" || tab.theme === "dark" ? tab.theme : "system"
                options: [{ label: "System", value: "system" }, { label: "Light", value: "light" }, { label: "Dark", value: "dark" }]
                onChosen: value => Prefs.appearanceTheme = value
            }
            Item { Layout.fillWidth: true }
        }
        RowLayout {
            spacing: 10
            PlainText { text: "Accent colour"; Layout.preferredWidth: 90 }
            Repeater {
                model: tab.accents
                delegate: Rectangle {
                    id: swatch
                    required property var modelData
                    readonly property bool chosen: tab.accent === modelData.value || (modelData.value === "blue" && tab.accents.every(a => a.value !== tab.accent))
                    objectName: "accent." + modelData.value
                    width: 22
                    height: 22
                    radius: 11
                    color: modelData.color
                    border.width: chosen ? 2 : 0
                    border.color: Theme.label
                    activeFocusOnTab: true
                    Keys.onSpacePressed: event => {
                        if (!event.isAutoRepeat)
                            Prefs.appearanceAccent = swatch.modelData.value;
                    }
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: swatch.modelData.label
                    Accessible.checkable: true
                    Accessible.checked: swatch.chosen
                    FocusRing {
                        controlRadius: swatch.radius
                    }
                    TapHandler { onTapped: Prefs.appearanceAccent = swatch.modelData.value }
                    HoverHandler {
                        id: swatchHover
                        cursorShape: Qt.PointingHandCursor
                    }
                    ToolTip.text: swatch.modelData.label
                    ToolTip.visible: swatchHover.hovered || swatch.activeFocus
                }
            }
            Item { Layout.fillWidth: true }
        }
    }

    FormSection {
        title: "Screens"
        Toggle {
            objectName: "compactSwitch"
            text: "Compact cards"
            checked: Prefs.appearanceCompact
            onToggled: on => Prefs.appearanceCompact = on
        }
        Toggle {
            objectName: "chartAreaSwitch"
            text: "Fill the area under chart lines"
            checked: Prefs.appearanceChartArea
            onToggled: on => Prefs.appearanceChartArea = on
        }
        Toggle {
            objectName: "explainersSwitch"
            text: "Show explanations on every screen"
            checked: Prefs.appearanceExplainers
            onToggled: on => Prefs.appearanceExplainers = on
        }
    }
}
