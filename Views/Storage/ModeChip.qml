import QtQuick
import Rurodida

// One view chip of the storage screen: the mode's title and symbol in a capsule, the accent
// colour when it is the chosen mode. The chips are one stop of Tab: the arrows walk them and
// Space or Return chooses the one the keyboard is on.
Item {
    id: chip
    required property string raw
    required property string symbol
    required property string tooltip
    property bool current: false
    signal chosen(string raw)

    objectName: "chip:" + raw
    function keyToggle() { chip.chosen(chip.raw) }
    function keyOpen() { chip.chosen(chip.raw) }
    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 12

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: chip.current ? Theme.alpha(Theme.accent, 0.2)
                            : Theme.alpha(Theme.primary, hover.hovered ? 0.09 : 0.05)
    }
    RowFocus {
        list: chip.parent
        anchors.margins: -3
        controlRadius: chip.height / 2
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: chip.symbol
            size: 12
            color: chip.current ? Theme.accent : Theme.label
        }
        PlainText {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.raw
            font.pixelSize: 12
            font.weight: chip.current ? Font.DemiBold : Font.Normal
            color: chip.current ? Theme.accent : Theme.label
        }
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: chip.chosen(chip.raw)
    }
    HelpTip {
        visible: hover.hovered
        text: chip.tooltip
    }
}
