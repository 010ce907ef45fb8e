pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// One direction's devices: the current one's controls above the list to choose from.
Card {
    id: card
    required property bool output
    required property int revision
    readonly property var list: output ? AudioDevices.outputs : AudioDevices.inputs
    readonly property int currentIndex: {
        const wanted = output ? AudioDevices.defaultOutput : AudioDevices.defaultInput;
        const all = AudioDevices.devices;
        for (let i = 0; i < all.length; ++i)
            if (all[i].id === wanted)
                return i;
        return -1;
    }
    readonly property bool hasCurrent: currentIndex >= 0

    title: output ? "Output — what you hear" : "Input — what your computer hears"
    symbol: output ? "speaker.wave.2.fill" : "mic.fill"
    tint: output ? Theme.cpu : Theme.memory
    Layout.fillHeight: false

    CurrentDeviceControls {
        visible: card.hasCurrent
        output: card.output
        tint: card.tint
        revision: card.revision
        device: card.hasCurrent ? AudioDevices.devices[card.currentIndex] : null
    }
    Rectangle {
        visible: card.hasCurrent
        Layout.fillWidth: true
        Layout.topMargin: 2
        Layout.bottomMargin: 2
        implicitHeight: 1
        color: Theme.alpha(Theme.primary, 0.12)
    }
    PlainText {
        visible: !card.hasCurrent
        text: card.output ? "No output device is selected." : "No input device is selected."
        color: Theme.secondaryLabel
    }
    PlainText {
        visible: card.list.length > 0
        text: card.output ? "Play sound through" : "Record from"
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: Theme.secondaryLabel
    }
    ColumnLayout {
        visible: card.list.length > 0
        spacing: 2
        Layout.fillWidth: true
        Repeater {
            model: card.list
            delegate: DeviceRow {
                required property var modelData
                device: modelData
                output: card.output
                tint: card.tint
                isCurrent: card.hasCurrent && modelData.id === AudioDevices.devices[card.currentIndex].id
            }
        }
    }
    PlainText {
        objectName: "noDevices"
        visible: card.list.length === 0
        text: AudioDevices.serverRunning ? "No devices found."
              : AudioDevices.unansweredText("no sound devices can be listed")
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
