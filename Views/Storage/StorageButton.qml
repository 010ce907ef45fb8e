import QtQuick
import Rurodida

// The storage screen's buttons: "prominent" (filled with the accent), "standard" (bordered),
// "link" (accent text) and "plain" (text only), with an optional symbol and tooltip.
Item {
    id: root
    property string title
    property string symbol
    property string kind: "standard"
    property bool large: false
    property real minimumWidth: 0
    property real fontSize: large ? 14 : 12
    property bool bold: false
    property color textColor: kind === "prominent" ? "white"
                              : kind === "link" ? Theme.accent : Theme.label
    property string tooltip
    signal clicked()

    readonly property bool framed: kind === "prominent" || kind === "standard"
    readonly property real padX: framed ? (large ? 16 : 10) : 0
    readonly property real padY: framed ? (large ? 9 : 4) : 0

    implicitWidth: Math.max(minimumWidth, row.implicitWidth + 2 * padX)
    implicitHeight: row.implicitHeight + 2 * padY
    opacity: enabled ? 1 : 0.4
    activeFocusOnTab: true
    // Space or Return presses it, as a click does (Return in a sheet is the sheet's default).
    Keys.onPressed: event => {
        event.accepted = Sheets.pressesButton(event.key, root);
        if (event.accepted && !event.isAutoRepeat)
            root.clicked();
    }

    Rectangle {
        anchors.fill: parent
        visible: root.framed
        radius: root.large ? 8 : 6
        color: root.kind === "prominent" ? (tap.pressed ? Qt.darker(Theme.accent, 1.15) : Theme.accent)
                                         : Theme.alpha(Theme.primary, tap.pressed ? 0.12 : (hover.hovered ? 0.08 : 0.05))
        border.width: root.kind === "standard" ? 1 : 0
        border.color: Theme.alpha(Theme.primary, 0.14)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        Symbol {
            visible: root.symbol.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbol
            size: root.fontSize
            color: root.textColor
        }
        PlainText {
            visible: root.title.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            font.pixelSize: root.fontSize
            font.weight: root.bold || root.kind === "prominent" ? Font.DemiBold : Font.Normal
            font.underline: root.kind === "link" && hover.hovered
            color: root.textColor
        }
    }
    FocusRing {
        controlRadius: root.framed ? (root.large ? 8 : 6) : 4
    }
    HoverHandler {
        id: hover
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        enabled: root.enabled
        onTapped: root.clicked()
    }
    HelpTip {
        visible: root.tooltip.length > 0 && hover.hovered
        text: root.tooltip
    }
}
