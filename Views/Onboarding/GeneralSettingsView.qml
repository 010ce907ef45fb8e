pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The "General" settings tab: the shortcut that opens the menu, where the window opens, opening
// at login and the per-app volume switch.
ColumnLayout {
    id: tab
    spacing: 18

    readonly property bool hotKeyOn: Prefs.hotkeyEnabled
    // Read again when one of the shortcut's settings changes.
    readonly property string shortcut: (Prefs.hotkeyKeyCode, Prefs.hotkeyModifiers, Prefs.hotkeyKeyLabel, SettingsActions.shortcutText())
    readonly property string launchSection: Prefs.launchSection
    readonly property var sections: SettingsActions.sections()

    FormSection {
        title: "Keyboard shortcut"
        Toggle {
            objectName: "hotKeySwitch"
            text: "Open the Rurodida menu from anywhere"
            checked: tab.hotKeyOn
            onToggled: on => {
                Prefs.hotkeyEnabled = on;
                ShortcutKeys.applySaved();
            }
        }
        RowLayout {
            spacing: 10
            enabled: tab.hotKeyOn
            opacity: enabled ? 1 : 0.45
            PlainText { text: "Shortcut" }
            ShortcutRecorder {
                objectName: "shortcutRecorder"
                label: tab.shortcut
            }
            PushButton {
                objectName: "shortcutReset"
                text: "Reset"
                onClicked: {
                    SettingsActions.resetShortcut();
                    if (tab.hotKeyOn) ShortcutKeys.applySaved();
                }
            }
            Item { Layout.fillWidth: true }
        }
        PlainText {
            visible: !ShortcutKeys.available
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            color: Theme.secondaryLabel
            font.pixelSize: 12
            text: "A shortcut that works from anywhere needs an X11 session; this session has none."
        }
    }

    FormSection {
        title: "Window"
        RowLayout {
            spacing: 10
            PlainText { text: "Open at launch" }
            DropDown {
                objectName: "launchSection"
                Layout.preferredWidth: 240
                model: tab.sections
                textRole: "label"
                valueRole: "value"
                currentIndex: Math.max(0, tab.sections.findIndex(s => s.value === tab.launchSection))
                onActivated: index => Prefs.launchSection = tab.sections[index].value
            }
            Item { Layout.fillWidth: true }
        }
        Toggle {
            objectName: "loginSwitch"
            text: "Open Rurodida at login"
            checked: SettingsActions.openAtLogin
            onToggled: on => SettingsActions.openAtLogin = on
        }
    }

    FormSection {
        title: "Sound"
        Toggle {
            objectName: "appVolumeSwitch"
            text: "Volume per app (Sound screen)"
            checked: AppVolumes.enabled
            onToggled: on => AppVolumes.enabled = on
        }
    }
}
