import QtQuick
import Rurodida

// A filter chip: its label and count in a capsule, the accent colour while it is on.
Item {
    id: chip
    property string label
    property int count: -1
    property string help
    property bool selected: false
    signal clicked()

    activeFocusOnTab: true
    Keys.onSpacePressed: event => {
        if (!event.isAutoRepeat)
            chip.clicked();
    }
    implicitWidth: row.implicitWidth + 18
    implicitHeight: row.implicitHeight + 8

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: chip.selected ? Theme.alpha(Theme.accent, 0.85) : Theme.alpha(Theme.primary, hover.hovered ? 0.13 : 0.06)
        border.width: 1
        border.color: chip.selected ? "transparent" : Theme.alpha(Theme.primary, hover.hovered ? 0.18 : 0.08)
    }
    FocusRing {
        controlRadius: chip.height / 2
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        PlainText {
            text: chip.label
            font.pixelSize: 11
            font.weight: chip.selected ? Font.DemiBold : Font.Normal
            color: chip.selected ? "white" : Theme.label
        }
        PlainText {
            visible: chip.count >= 0
            text: String(chip.count)
            font.pixelSize: 11
            color: chip.selected ? Theme.alpha("white", 0.8) : Theme.secondaryLabel
        }
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: chip.clicked()
    }
    HelpTip {
        visible: hover.hovered
        text: chip.help.length > 0 ? chip.help : "Filter by " + chip.label
    }
}
