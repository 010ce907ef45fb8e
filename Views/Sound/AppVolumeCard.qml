pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// The switch for a volume per app, the last refusal, and one row per app that plays.
ColumnLayout {
    id: content
    required property int revision
    spacing: 10
    Layout.fillWidth: true

    RowLayout {
        Layout.fillWidth: true
        ColumnLayout {
            spacing: 4
            Layout.fillWidth: true
            RowLayout {
                spacing: 6
                PlainText {
                    text: "Make one app quieter (or louder) than the rest"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                Pill { text: "Beta"; color: Theme.upload }
            }
            PlainText {
                text: "Works while Rurodida is running."
                font.pixelSize: 12
                color: Theme.secondaryLabel
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        Toggle {
            objectName: "appVolumeSwitch"
            Layout.fillWidth: false
            Layout.alignment: Qt.AlignTop
            checked: AppVolumes.enabled
            onToggled: on => AppVolumes.enabled = on
        }
    }
    RowLayout {
        visible: AppVolumes.lastError.length > 0
        spacing: 6
        Layout.fillWidth: true
        Symbol { name: "exclamationmark.triangle.fill"; color: Theme.warn; size: 12 }
        PlainText {
            objectName: "appVolumeError"
            text: AppVolumes.lastError
            font.pixelSize: 12
            color: Theme.warn
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    ColumnLayout {
        visible: AppVolumes.enabled && AppVolumes.apps.length > 0
        spacing: 6
        Layout.fillWidth: true
        Repeater {
            model: AppVolumes.apps
            delegate: AppRow {
                required property var modelData
                app: modelData
                revision: content.revision
            }
        }
    }
    PlainText {
        objectName: "noApps"
        visible: AppVolumes.enabled && AppVolumes.apps.length === 0
        // Only a server that answered can say no app is playing.
        text: AudioDevices.serverRunning
              ? "No app is playing sound right now. Start some music or a video and it appears here."
              : AudioDevices.unansweredText("the apps playing sound are not known")
        font.pixelSize: 13
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
        Layout.topMargin: 4
        Layout.fillWidth: true
    }
}
