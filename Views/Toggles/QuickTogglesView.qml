pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// Quick Toggles: a few desktop switches, each showing the state read back from the desktop when
// the screen appears and after every change, or saying that this desktop has no such thing.
Item {
    id: view
    // The screen's own state; view tests hand in one of theirs.
    property QuickTogglesPage page: QuickTogglesPage {}
    // Bumped by sound change notices and a slow timer: the mute state is read again.
    property int revision: 0
    readonly property real outputId: {
        const id = AudioDevices.defaultOutput;
        return id;
    }
    readonly property var muted: view.revision >= 0 && view.outputId > 0 ? AudioDevices.mutedOf(view.outputId, true) : undefined
    readonly property var nightShift: DisplayController.nightShiftEnabled
    property list<QtObject> cleaners

    Component.onCompleted: {
        view.page.refresh();
        AudioDevices.start();
    }
    Component.onDestruction: view.stopCleaning()

    Timer {
        interval: 1000
        repeat: true
        running: true
        onTriggered: view.revision++
    }
    Connections {
        target: AudioDevices
        function onChanged() { view.revision++; }
    }

    Component {
        id: cleanerComponent
        ScreenCleaner {}
    }

    function startCleaning() {
        if (view.cleaners.length > 0)
            return;
        const made = [];
        for (let i = 0; i < Qt.application.screens.length; ++i) {
            const w = cleanerComponent.createObject(null, { screen: Qt.application.screens[i] }) as ScreenCleaner;
            if (!w)
                continue;
            w.closeRequested.connect(view.stopCleaning);
            w.showFullScreen();
            made.push(w);
        }
        view.cleaners = made;
    }
    function stopCleaning() {
        const open = view.cleaners;
        view.cleaners = [];
        for (let i = 0; i < open.length; ++i)
            open[i].destroy();
    }

    component SwitchRow: RowLayout {
        id: row
        property string title
        property string detail
        property bool available: true
        property var value: undefined
        property string error
        signal switched(bool on)
        spacing: 12
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.bottomMargin: 4

        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            PlainText {
                text: row.title
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            PlainText {
                text: row.available ? row.detail : "Not available on this desktop"
                font.pixelSize: 12
                color: Theme.secondaryLabel
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            PlainText {
                objectName: "error"
                visible: row.error.length > 0
                text: row.error
                font.pixelSize: 12
                color: Theme.bad
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        Toggle {
            objectName: "switch"
            visible: row.available
            enabled: row.value !== undefined
            checked: row.value === true
            Layout.fillWidth: false
            onToggled: on => row.switched(on)
        }
    }

    ScrollPage {
        anchors.fill: parent

        PageHeader {
            title: "Quick Toggles"
            subtitle: "Switches for settings the system keeps out of the way"
        }

        Card {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                SwitchRow {
                    objectName: "darkMode"
                    title: "Dark mode"
                    detail: "Asks apps for their dark look."
                    available: view.page.darkModeAvailable
                    value: view.page.darkMode
                    error: view.page.darkModeError
                    onSwitched: on => view.page.setDarkMode(on)
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.alpha(Theme.primary, 0.1) }
                SwitchRow {
                    objectName: "hiddenFiles"
                    title: "Show hidden files"
                    detail: "Shows files whose names start with a dot in open and save dialogs."
                    available: view.page.hiddenFilesAvailable
                    value: view.page.hiddenFiles
                    error: view.page.hiddenFilesError
                    onSwitched: on => view.page.setHiddenFiles(on)
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.alpha(Theme.primary, 0.1) }
                SwitchRow {
                    objectName: "mute"
                    title: "Mute sound"
                    detail: "Silences the current output device."
                    available: view.outputId > 0 && view.muted !== undefined
                    value: view.muted
                    onSwitched: on => {
                        AudioDevices.setMuted(view.outputId, true, on);
                        view.revision++;
                    }
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.alpha(Theme.primary, 0.1) }
                SwitchRow {
                    objectName: "nightShift"
                    title: "Night Shift"
                    detail: "Warms the screen's colours to go easier on the eyes at night."
                    available: view.nightShift !== undefined
                    value: view.nightShift
                    onSwitched: on => DisplayController.setNightShift(on)
                }
            }
        }

        Card {
            objectName: "ejectCard"
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                RowLayout {
                    spacing: 12
                    Layout.fillWidth: true
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        PlainText {
                            text: "Eject disks"
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                        }
                        PlainText {
                            objectName: "ejectDetail"
                            text: !view.page.ejectAvailable ? "Not available on this desktop"
                                  : view.page.ejecting ? "Ejecting…"
                                  : view.page.removableCount === 0 ? "No removable disks are mounted."
                                  : view.page.removableCount === 1 ? "1 removable disk is mounted."
                                  : view.page.removableCount + " removable disks are mounted."
                            font.pixelSize: 12
                            color: Theme.secondaryLabel
                        }
                    }
                    PushButton {
                        objectName: "ejectAll"
                        visible: view.page.ejectAvailable
                        enabled: view.page.removableCount > 0 && !view.page.ejecting
                        text: "Eject All"
                        onClicked: view.page.ejectAll()
                    }
                }
                Repeater {
                    model: view.page.ejectResults
                    delegate: RowLayout {
                        id: resultRow
                        required property var modelData
                        spacing: 6
                        Layout.fillWidth: true
                        Symbol {
                            name: resultRow.modelData.ejected ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
                            size: 12
                            color: resultRow.modelData.ejected ? Theme.good : Theme.warn
                        }
                        PlainText {
                            objectName: "ejectResult"
                            text: resultRow.modelData.text
                            font.pixelSize: 12
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                    }
                }
            }
        }

        Card {
            Layout.fillWidth: true
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    PlainText {
                        text: "Clean the screen"
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                    PlainText {
                        text: "Turns every screen black and ignores keys and clicks while you wipe it. Press Escape to finish."
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
                PushButton {
                    objectName: "cleanScreen"
                    text: "Clean Screen"
                    onClicked: view.startCleaning()
                }
            }
        }
    }
}
