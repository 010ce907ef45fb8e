pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// One fan in the control card: its mode and the controls of that mode. Every change is stored
// under the fan's own number.
ColumnLayout {
    id: row
    required property var fan
    required property var fans
    required property real cpuTemp
    readonly property var setting: HardwarePageModel.fanSettings[fan.id] ?? { mode: "auto", rpm: 0, low: 50, high: 80 }
    readonly property bool anotherApp: HardwarePageModel.fansOfAnotherApp.indexOf(fan.id) >= 0
    // Without the fan's speed range no speed can be set, so only Automatic is offered and shown.
    readonly property bool settable: HardwarePageModel.rangeKnown(fan.min, fan.max)
    readonly property string mode: settable && (setting.mode === "fixed" || setting.mode === "curve") ? setting.mode : "auto"

    Layout.fillWidth: true
    Layout.topMargin: 4
    Layout.bottomMargin: 4
    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        PlainText {
            text: HardwarePageModel.fanName(row.fan, row.fans)
            font.weight: Font.DemiBold
        }
        PlainText {
            text: HardwarePageModel.whole(row.fan.rpm) + " RPM now"
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
        Item { Layout.fillWidth: true }
        Row {
            Repeater {
                model: [{ label: "Automatic", value: "auto" }, { label: "Fixed speed", value: "fixed" },
                        { label: "Follows temperature", value: "curve" }]
                delegate: Button {
                    id: segment
                    required property var modelData
                    objectName: "segment " + modelData.value
                    visible: row.settable || modelData.value === "auto"
                    // Each segment as wide as its label needs: "Follows temperature" is read whole.
                    width: Math.max(120, implicitWidth)
                    checkable: true
                    checked: row.mode === modelData.value
                    text: modelData.label
                    onClicked: {
                        checked = Qt.binding(() => row.mode === segment.modelData.value)
                        HardwarePageModel.setMode(row.fan.id, segment.modelData.value, row.fan.min, row.fan.max)
                    }
                }
            }
        }
    }

    WarningLine {
        visible: row.anotherApp
        text: "Another app is controlling this fan. Quit it before using Rurodida's fan control, or they'll fight."
    }

    RowLayout {
        visible: row.mode === "fixed"
        Layout.fillWidth: true
        spacing: 10
        PlainText {
            text: HardwarePageModel.whole(row.fan.min)
            font.pixelSize: 11
            color: Theme.secondaryLabel
        }
        ValueSlider {
            id: slider
            Layout.fillWidth: true
            from: row.fan.min
            to: HardwarePageModel.sliderTop(row.fan.min, row.fan.max)
            value: HardwarePageModel.sliderValue(row.setting.rpm, row.fan.min, row.fan.max)
            onMoved: HardwarePageModel.setSpeed(row.fan.id, value)
        }
        PlainText {
            text: HardwarePageModel.whole(row.fan.max)
            font.pixelSize: 11
            color: Theme.secondaryLabel
        }
        PlainText {
            Layout.preferredWidth: 84
            horizontalAlignment: Text.AlignRight
            text: HardwarePageModel.whole(slider.value) + " RPM"
            font.pixelSize: 13
        }
    }

    ColumnLayout {
        visible: row.mode === "curve"
        Layout.fillWidth: true
        spacing: 4
        RowLayout {
            spacing: 14
            ThresholdStepper {
                label: "Quiet up to " + Formatters.temp(row.setting.low, 0)
                from: 30
                to: 85
                value: row.setting.low
                onStepped: v => HardwarePageModel.setLow(row.fan.id, v)
            }
            ThresholdStepper {
                label: "Full speed from " + Formatters.temp(row.setting.high, 0)
                from: 45
                to: 95
                value: row.setting.high
                onStepped: v => HardwarePageModel.setHigh(row.fan.id, v)
            }
        }
        PlainText {
            text: "Between the two, speed rises in a straight line with the processor temperature (" + Formatters.temp(row.cpuTemp, 0) + " now)."
            font.pixelSize: 11
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    PlainText {
        objectName: "rangeUnknownLine"
        visible: !row.settable
        text: "This fan doesn't report its speed range, so its speed can't be set here; the system keeps deciding it."
        font.pixelSize: 11
        color: Theme.warn
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }

    PlainText {
        visible: row.mode === "auto"
        text: "The system decides the speed — quiet when cool, faster when the computer works hard."
        font.pixelSize: 11
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
