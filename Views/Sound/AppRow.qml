import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// One app that plays: its icon and name, whether it plays now, and its own gain up to 150 %.
RowLayout {
    id: row
    required property var app
    required property int revision
    readonly property real gain: row.revision >= 0 ? AppVolumes.gain(row.app) : 1
    readonly property bool silent: gain <= 0.001

    spacing: 10
    Layout.fillWidth: true

    Item {
        implicitWidth: 20
        implicitHeight: 20
        Image {
            visible: row.app.iconPath.length > 0
            anchors.fill: parent
            sourceSize.width: 40
            sourceSize.height: 40
            source: row.app.iconPath.length > 0 ? "image://appicon/" + row.app.iconPath : ""
        }
        Symbol {
            visible: row.app.iconPath.length === 0
            anchors.centerIn: parent
            name: "app"
            size: 15
            color: Theme.secondaryLabel
        }
    }
    ColumnLayout {
        spacing: 0
        Layout.preferredWidth: 150
        PlainText {
            objectName: "appName"
            text: row.app.name
            font.pixelSize: 13
            elide: Text.ElideRight
            Layout.preferredWidth: 150
        }
        PlainText {
            text: row.app.isPlaying ? "Playing" : "Quiet"
            font.pixelSize: 11
            color: row.app.isPlaying ? Theme.good : Theme.secondaryLabel
        }
    }
    PushButton {
        objectName: "appMute"
        bordered: false
        symbol: row.silent ? "speaker.slash.fill" : "speaker.wave.2"
        ToolTip.visible: hovered.hovered
        ToolTip.text: row.silent ? "Unmute" : "Mute this app"
        HoverHandler { id: hovered }
        onClicked: AppVolumes.setGain(row.app, row.silent ? 1 : 0)
    }
    ValueSlider {
        from: 0
        to: 1.5
        value: row.gain
        Layout.fillWidth: true
        onMoved: AppVolumes.setGain(row.app, value)
    }
    PlainText {
        objectName: "gainText"
        text: Formatters.percent(row.gain, 0)
        font.pixelSize: 13
        font.family: Theme.digitFamily
        horizontalAlignment: Text.AlignRight
        color: Math.abs(row.gain - 1) < 0.01 ? Theme.secondaryLabel : row.gain > 1 ? Theme.upload : Theme.cpu
        Layout.preferredWidth: 48
    }
    PushButton {
        objectName: "resetButton"
        text: "Reset"
        fontSize: 11
        enabled: Math.abs(row.gain - 1) >= 0.01
        onClicked: AppVolumes.setGain(row.app, 1)
    }
}
