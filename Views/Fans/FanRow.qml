import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// One fan on the temperatures page: a turning icon, its name and speed, where the speed sits in
// the fan's range.
RowLayout {
    id: row
    required property var fan
    required property var fans
    readonly property real fraction: HardwarePageModel.fanFraction(fan.rpm, fan.min, fan.max)
    readonly property real period: HardwarePageModel.spinPeriod(fan.rpm)

    Layout.fillWidth: true
    spacing: 14

    Symbol {
        id: icon
        name: "fanblades.fill"
        size: 18
        color: Theme.cpu
        RotationAnimator on rotation {
            running: row.period > 0
            from: 0
            to: 360
            duration: Math.round(row.period * 1000)
            loops: Animation.Infinite
        }
        Binding {
            when: row.period <= 0
            icon.rotation: 0
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            PlainText {
                text: HardwarePageModel.fanName(row.fan, row.fans)
                font.weight: Font.DemiBold
                Layout.fillWidth: true
            }
            PlainText {
                text: HardwarePageModel.whole(row.fan.rpm) + " RPM"
                font.weight: Font.DemiBold
            }
        }
        ProgressBar {
            id: bar
            // A fan without limits has no place in a range to show.
            visible: HardwarePageModel.rangeKnown(row.fan.min, row.fan.max)
            Layout.fillWidth: true
            from: 0
            to: 1
            value: row.fraction
            background: Rectangle {
                implicitHeight: 6
                radius: 3
                color: Theme.alpha(Theme.primary, 0.08)
            }
            contentItem: Item {
                implicitHeight: 6
                Rectangle {
                    width: bar.visualPosition * parent.width
                    height: parent.height
                    radius: 3
                    color: HardwarePageModel.fanColor(row.fraction)
                }
            }
        }
        PlainText {
            text: HardwarePageModel.fanRangeLine(row.fan.rpm, row.fan.min, row.fan.max)
            font.pixelSize: 11
            color: Theme.secondaryLabel
        }
    }
}
