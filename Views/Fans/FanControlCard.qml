pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// Where the user sets each fan: automatic, a fixed speed or following the processor. Without the
// helper it offers the installation instead. A view only: every change goes to FanControl.
Card {
    id: card
    property bool busy: false
    property string result: ""
    readonly property var fans: SystemMonitor.sensors.fans
    readonly property var cpuTemp: SystemMonitor.sensors.cpuTemp
    readonly property bool anotherApp: HardwarePageModel.fansOfAnotherApp.length > 0

    title: "Fan control"
    symbol: "slider.horizontal.below.rectangle"
    tint: Theme.cpu
    Layout.fillHeight: false

    Component.onCompleted: FanControl.refreshStatus()

    // The install prompt.
    RowLayout {
        visible: !FanControl.helperInstalled
        Layout.fillWidth: true
        spacing: 16
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4
            PlainText {
                text: "Let Rurodida set fan speeds"
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            PlainText {
                text: "Setting a fan needs a small helper that runs as the system (the system asks for your password once). Safety comes first: it never goes below a fan's minimum, runs every fan at full speed if the processor reaches 90 °C, and hands the fans back to the system if Rurodida quits, crashes or the computer sleeps."
                font.pixelSize: 12
                color: Theme.secondaryLabel
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            PlainText {
                visible: card.result.length > 0
                text: card.result
                font.pixelSize: 12
                color: Theme.secondaryLabel
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            WarningLine {
                visible: card.anotherApp
                text: "Right now another app is setting your fan speeds. Quit it first, or the two will fight."
            }
        }
        PushButton {
            Layout.alignment: Qt.AlignTop
            text: card.busy ? "Installing…" : "Install helper…"
            enabled: !card.busy
            onClicked: {
                card.busy = true
                HardwarePageModel.install(function (ok, message) {
                    card.result = message
                    card.busy = false
                })
            }
        }
    }

    // The fans, once the helper is there.
    ColumnLayout {
        visible: FanControl.helperInstalled
        Layout.fillWidth: true
        spacing: 8

        Repeater {
            model: card.fans
            delegate: FanControlRow {
                required property var modelData
                fan: modelData
                fans: card.fans
                cpuTemp: card.cpuTemp !== undefined ? card.cpuTemp : 0
            }
        }
        WarningLine {
            visible: FanControl.hasMessage
            filled: false
            text: FanControl.message
        }
        RowLayout {
            Layout.fillWidth: true
            PlainText {
                text: "Every fan returns to Automatic if Rurodida quits or the computer sleeps."
                font.pixelSize: 11
                color: Theme.secondaryLabel
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            PushButton {
                text: "Reset all to Automatic"
                enabled: FanControl.isControlling
                onClicked: FanControl.resetAll()
            }
        }
    }
}
