pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The "Storage" settings tab: what a storage scan starts on, how small a file is folded away,
// and the folders every scan skips.
ColumnLayout {
    id: tab
    spacing: 18

    readonly property string location: Prefs.storageDefaultLocation
    readonly property bool chosenFolder: location !== "" && location !== "home" && location !== "disk"
    readonly property int minKB: Prefs.storageMinFileKB
    readonly property var excluded: Prefs.storageExcluded
    readonly property var sizes: [16, 64, 256, 1024, 4096]

    FormSection {
        title: "Scanning"
        RowLayout {
            spacing: 10
            PlainText { text: "Scan by default"; Layout.preferredWidth: 120 }
            Segmented {
                objectName: "defaultLocation"
                current: tab.chosenFolder ? "folder" : tab.location === "disk" ? "disk" : "home"
                options: [{ label: "Home folder", value: "home" }, { label: "Entire disk", value: "disk" }, { label: "A folder…", value: "folder" }]
                onChosen: value => {
                    if (value !== "folder") {
                        Prefs.storageDefaultLocation = value;
                        return;
                    }
                    SettingsActions.chooseFolder(path => Prefs.storageDefaultLocation = path);
                }
            }
            Item { Layout.fillWidth: true }
        }
        PlainText {
            objectName: "chosenFolder"
            visible: tab.chosenFolder
            Layout.fillWidth: true
            Layout.leftMargin: 130
            elide: Text.ElideMiddle
            color: Theme.secondaryLabel
            font.pixelSize: 12
            text: FileNames.displayPath(tab.location)
        }
        RowLayout {
            spacing: 10
            PlainText { text: "Group files under"; Layout.preferredWidth: 120 }
            DropDown {
                objectName: "minFileKB"
                Layout.preferredWidth: 140
                model: tab.sizes.map(k => k < 1024 ? k + " KB" : (k / 1024) + " MB")
                currentIndex: Math.max(0, tab.sizes.indexOf(tab.minKB))
                onActivated: index => Prefs.storageMinFileKB = tab.sizes[index]
            }
            Item { Layout.fillWidth: true }
        }
    }

    FormSection {
        title: "Skipped folders"
        PlainText {
            visible: tab.excluded.length === 0
            color: Theme.secondaryLabel
            text: "Every folder is scanned."
        }
        Repeater {
            model: tab.excluded
            delegate: RowLayout {
                id: folder
                required property string modelData
                Layout.fillWidth: true
                Symbol { name: "folder"; color: Theme.secondaryLabel }
                PlainText {
                    objectName: "excludedFolder"
                    Layout.fillWidth: true
                    elide: Text.ElideMiddle
                    text: FileNames.displayPath(folder.modelData)
                }
                PushButton {
                    symbol: "xmark.circle.fill"
                    bordered: false
                    onClicked: SettingsActions.removeExcluded(folder.modelData)
                }
            }
        }
        PushButton {
            objectName: "addExcluded"
            text: "Add Folder…"
            symbol: "plus.circle"
            onClicked: SettingsActions.chooseFolder(path => SettingsActions.addExcluded(path))
        }
    }
}
