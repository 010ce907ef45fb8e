import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The current device of one direction: its header with mute, its volume and, for output, balance.
ColumnLayout {
    id: controls
    required property bool output
    required property color tint
    required property int revision
    required property var device
    readonly property real deviceId: device ? device.id : 0
    // Read again on every revision (the comparison ties them to it); absent reads undefined.
    readonly property var muted: controls.revision >= 0 ? AudioDevices.mutedOf(controls.deviceId, controls.output) : undefined
    readonly property var volume: controls.revision >= 0 ? AudioDevices.volumeOf(controls.deviceId, controls.output) : undefined
    readonly property var balance: controls.revision >= 0 && controls.output ? AudioDevices.balanceOf(controls.deviceId) : undefined
    readonly property bool isMuted: muted === true

    spacing: 10
    Layout.fillWidth: true

    RowLayout {
        spacing: 12
        Layout.fillWidth: true
        Item {
            implicitWidth: 40
            implicitHeight: bigSymbol.implicitHeight
            Symbol {
                id: bigSymbol
                anchors.centerIn: parent
                name: controls.device ? controls.device.symbol : ""
                size: 26
                color: controls.tint
            }
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            PlainText {
                objectName: "currentName"
                text: controls.device ? controls.device.name : ""
                font.pixelSize: 17
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            PlainText {
                text: controls.device ? controls.device.transport + " · " + SoundText.rate(controls.device.sampleRate) : ""
                font.pixelSize: 12
                color: Theme.secondaryLabel
            }
        }
        PushButton {
            objectName: "muteButton"
            visible: controls.muted !== undefined
            text: controls.isMuted ? "Unmute" : "Mute"
            symbol: controls.isMuted ? "speaker.slash.fill" : (controls.output ? "speaker.wave.2" : "mic")
            onClicked: AudioDevices.setMuted(controls.deviceId, controls.output, !controls.isMuted)
        }
    }

    RowLayout {
        objectName: "volumeRow"
        visible: controls.volume !== undefined
        opacity: controls.isMuted ? 0.5 : 1
        spacing: 10
        Layout.fillWidth: true
        PlainText {
            text: controls.output ? "Volume" : "Input level"
            font.pixelSize: 13
            color: Theme.secondaryLabel
            Layout.preferredWidth: 80
        }
        Symbol { name: controls.output ? "speaker.fill" : "mic"; color: Theme.secondaryLabel; size: 12.5 }
        ValueSlider {
            from: 0
            to: 1
            value: Math.min(1, controls.volume ?? 0)
            Layout.fillWidth: true
            onMoved: AudioDevices.setVolume(controls.deviceId, controls.output, value)
        }
        Symbol { name: controls.output ? "speaker.wave.3.fill" : "mic.fill"; color: Theme.secondaryLabel; size: 12.5 }
        PlainText {
            objectName: "volumeText"
            text: controls.isMuted ? "Muted" : Formatters.percent(controls.volume ?? 0, 0)
            font.pixelSize: 13
            font.family: Theme.digitFamily
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 52
        }
    }
    PlainText {
        visible: controls.volume === undefined
        text: controls.output ? "This device sets its own volume — use the buttons on the device (or the TV's remote)."
                              : "This device doesn't let the system change its input level."
        font.pixelSize: 12
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }

    RowLayout {
        objectName: "balanceRow"
        visible: controls.output && controls.balance !== undefined
        spacing: 10
        Layout.fillWidth: true
        PlainText {
            text: "Balance"
            font.pixelSize: 13
            color: Theme.secondaryLabel
            Layout.preferredWidth: 80
        }
        PlainText { text: "L"; font.pixelSize: 13; color: Theme.secondaryLabel }
        ValueSlider {
            from: 0
            to: 1
            value: controls.balance ?? 0.5
            Layout.fillWidth: true
            onMoved: AudioDevices.setBalance(value, controls.deviceId)
        }
        PlainText { text: "R"; font.pixelSize: 13; color: Theme.secondaryLabel }
        PushButton {
            objectName: "centreButton"
            text: "Centre"
            fontSize: 11
            enabled: Math.abs((controls.balance ?? 0.5) - 0.5) >= 0.01
            onClicked: AudioDevices.setBalance(0.5, controls.deviceId)
        }
    }
}
