import QtQuick
import QtQuick.Layouts
import Rurodida

// One device to choose: its symbol, name and transport, its rate, and "In use" or "Use this".
Rectangle {
    id: row
    required property var device
    required property bool output
    required property bool isCurrent
    required property color tint

    Layout.fillWidth: true
    implicitHeight: line.implicitHeight + 10
    radius: 7
    color: isCurrent ? Theme.alpha(Theme.primary, 0.05) : "transparent"

    RowLayout {
        id: line
        x: 6
        width: row.width - 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Item {
            implicitWidth: 22
            implicitHeight: icon.implicitHeight
            Symbol {
                id: icon
                anchors.centerIn: parent
                name: row.device.symbol
                size: 12.5
                color: row.isCurrent ? row.tint : Theme.secondaryLabel
            }
        }
        PlainText {
            text: row.device.name
            font.pixelSize: 13
            font.weight: row.isCurrent ? Font.DemiBold : Font.Normal
            elide: Text.ElideRight
            Layout.maximumWidth: Math.max(120, row.width * 0.5)
        }
        Pill {
            text: row.device.transport
            color: Theme.secondaryLabel
        }
        Item { Layout.fillWidth: true }
        PlainText {
            text: SoundText.rate(row.device.sampleRate)
            font.pixelSize: 11
            font.family: Theme.digitFamily
            color: Theme.tertiaryLabel
        }
        RowLayout {
            visible: row.isCurrent
            spacing: 4
            Symbol { name: "checkmark.circle.fill"; color: Theme.good; size: 11.5 }
            PlainText {
                text: "In use"
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Theme.good
            }
        }
        PushButton {
            visible: !row.isCurrent
            text: "Use this"
            fontSize: 11
            onClicked: AudioDevices.setDefault(row.device.id, row.output)
        }
    }
}
