pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// The first-run sheet: four short pages, then a checkup or the app itself. Finishing either
// way records `onboarded`, so the sheet does not come back.
Rectangle {
    id: sheet
    // Sends the user to a section; the host closes the sheet first.
    signal open(string section)
    signal finished()

    property int page: 0
    readonly property var titles: ["Welcome to Rurodida", "Always in the menu bar", "Notifications", "You're all set"]

    implicitWidth: 560
    // As tall as the page it shows: the sheet grows and shrinks with it.
    implicitHeight: pageColumn.implicitHeight + 64
    // The sheet's card is its background.
    color: "transparent"

    // Return: the prominent button of the page.
    function activateDefault() {
        if (sheet.page < 3) {
            if (sheet.page === 1) OnboardingActions.requestPermission();
            sheet.page += 1;
        } else {
            sheet.finish("checkup");
        }
    }

    function finish(section: string) {
        SettingsTabs.onboarded = true;
        if (section === "") {
            sheet.finished();
            return;
        }
        OnboardingActions.runCheckup();
        sheet.open(section);
    }

    ColumnLayout {
        id: pageColumn
        anchors.fill: parent
        anchors.margins: 32
        spacing: 16

        PlainText {
            objectName: "onboardingTitle"
            text: sheet.titles[sheet.page]
            font.pixelSize: 22
            font.weight: Font.Bold
        }

        // Welcome
        PlainText {
            visible: sheet.page === 0
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: "Rurodida keeps an eye on this computer: processor, memory, disks, network, temperatures and battery, live and over time, with the tools to clean up, check and fix what it finds."
        }

        // Menu bar
        ColumnLayout {
            visible: sheet.page === 1
            Layout.fillWidth: true
            spacing: 12
            PlainText {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: "The readings you choose sit in the menu bar, like this. Click them for a summary, or open the menu from anywhere with " + SettingsActions.shortcutText() + "."
            }
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: preview.implicitWidth + 16
                implicitHeight: preview.implicitHeight + 8
                radius: 6
                color: Theme.alpha(Theme.primary, 0.06)
                MenuBarPreview {
                    id: preview
                    objectName: "onboardingPreview"
                    x: 8
                    y: 4
                    width: implicitWidth
                    height: implicitHeight
                    tint: Theme.label
                    sample: true
                }
            }
        }

        // Permissions
        PlainText {
            objectName: "notificationsLine"
            visible: sheet.page === 2
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: OnboardingActions.notificationsAnswer()
                  ? "Alerts arrive as desktop notifications. The notification service of this session answers, so nothing needs allowing."
                  : "Alerts arrive as desktop notifications, but no notification service answers in this session. They are still listed on the Alerts screen."
        }

        // Done
        PlainText {
            visible: sheet.page === 3
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: "A Complete Checkup looks over the whole computer once and tells you what deserves attention."
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 10
            Row {
                spacing: 6
                Repeater {
                    model: 4
                    delegate: Rectangle {
                        required property int index
                        width: 7
                        height: 7
                        radius: 3.5
                        color: index === sheet.page ? Theme.accent : Theme.alpha(Theme.primary, 0.2)
                    }
                }
            }
            Item { Layout.fillWidth: true }
            PushButton {
                objectName: "onboardingBack"
                visible: sheet.page > 0
                text: "Back"
                onClicked: sheet.page -= 1
            }
            PushButton {
                objectName: "onboardingNext"
                visible: sheet.page < 3
                text: "Continue"
                tinted: true
                tint: Theme.accent
                onClicked: sheet.activateDefault()
            }
            PushButton {
                objectName: "onboardingStart"
                visible: sheet.page === 3
                text: "Get Started"
                onClicked: sheet.finish("")
            }
            PushButton {
                objectName: "onboardingCheckup"
                visible: sheet.page === 3
                text: "Run a Checkup"
                tinted: true
                tint: Theme.accent
                onClicked: sheet.finish("checkup")
            }
        }
    }
}
