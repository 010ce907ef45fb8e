import QtQuick
import QtQuick.Layouts
import Rurodida

// The Settings screen: the tab bar over the selected tab's grouped form; a stored tab that names
// no tab shows General.
Item {
    id: screen

    readonly property var tabs: ["General", "Appearance", "Menu Bar", "Sidebar", "Monitoring", "Alerts", "Storage", "Privacy", "Advanced"]
    readonly property string shown: tabs.indexOf(SettingsTabs.tab) >= 0 ? SettingsTabs.tab : tabs[0]

    PageHeader {
        id: header
        x: 24
        y: 22
        width: screen.width - 48
        title: "Settings"
    }

    Segmented {
        id: bar
        objectName: "settingsTabs"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, screen.width - 48)
        anchors.top: header.bottom
        anchors.topMargin: 14
        current: screen.shown
        options: screen.tabs.map(t => ({ label: t, value: t }))
        onChosen: value => SettingsTabs.tab = value
    }

    // Settings given on the command line hold for this run, whatever a tab chooses.
    PlainText {
        id: launchNote
        objectName: "launchSettingsNote"
        readonly property var keys: Prefs.givenAtLaunchKeys()
        visible: keys.length > 0
        anchors.top: bar.bottom
        anchors.topMargin: 10
        x: 24
        width: screen.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "Set for this run by launch arguments (a change here applies from the next launch): "
              + keys.join(", ")
        font.pixelSize: 11
        color: Theme.secondaryLabel
    }

    Flickable {
        anchors.top: launchNote.visible ? launchNote.bottom : bar.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: form.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Loader {
            id: form
            x: Math.max(24, (screen.width - 640) / 2)
            width: Math.min(640, screen.width - 48)
            sourceComponent: ({
                    "General": generalTab,
                    "Appearance": appearanceTab,
                    "Menu Bar": menuBarTab,
                    "Sidebar": sidebarTab,
                    "Monitoring": monitoringTab,
                    "Alerts": alertsTab,
                    "Storage": storageTab,
                    "Privacy": privacyTab,
                    "Advanced": advancedTab
                })[screen.shown] ?? generalTab
        }
    }

    Component {
        id: generalTab
        GeneralSettingsView {}
    }
    Component {
        id: appearanceTab
        AppearanceSettingsView {}
    }
    Component {
        id: sidebarTab
        SidebarSettingsView {}
    }
    Component {
        id: monitoringTab
        MonitoringSettingsView {}
    }
    Component {
        id: storageTab
        StorageSettingsView {}
    }
    Component {
        id: advancedTab
        AdvancedSettingsView {}
    }
    Component {
        id: menuBarTab
        MenuBarSettingsView {}
    }
    Component {
        id: alertsTab
        AlertsSettingsView {}
    }
    Component {
        id: privacyTab
        PrivacySettingsView {}
    }
}
