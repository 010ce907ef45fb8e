import QtQuick
import QtQuick.Layouts
import Rurodida

// The "Advanced" settings tab: the fan control helper, and the whole set of settings moved to a
// file, read back from one, or reset.
ColumnLayout {
    id: tab
    spacing: 18

    property string result: ""
    property bool confirming: false

    FormSection {
        title: "Fan control helper"
        FanHelperSettingsRow {
            Layout.fillWidth: true
        }
    }

    FormSection {
        title: "Settings"
        RowLayout {
            spacing: 10
            PushButton {
                objectName: "exportSettings"
                text: "Export…"
                onClicked: {
                    SettingsActions.exportSettings(line => tab.result = line);
                }
            }
            PushButton {
                objectName: "importSettings"
                text: "Import…"
                onClicked: {
                    SettingsActions.importSettings(line => tab.result = line);
                }
            }
            Item { Layout.fillWidth: true }
            PushButton {
                objectName: "resetAll"
                text: "Reset All Settings…"
                onClicked: tab.confirming = true
            }
        }
        PlainText {
            objectName: "settingsResult"
            visible: tab.result !== ""
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            color: Theme.secondaryLabel
            font.pixelSize: 12
            text: tab.result
        }
    }

    Sheet {
        objectName: "resetSheet"
        shown: tab.confirming
        warning: true
        title: "Reset every setting to its default?"
        message: "Fan speeds and test records are kept."
        buttons: ["Reset", "Cancel"]
        destructive: true
        onChosen: index => {
            tab.confirming = false;
            if (index === 0) {
                tab.result = SettingsActions.resetAll();
                // The default folds close the group of the screen in use: it stays in sight.
                AppShell.expandGroupOf(AppNavigation.section);
            }
        }
    }
}
