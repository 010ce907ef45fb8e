import QtQuick
import Rurodida

// A small button: an optional symbol and a text, bordered or plain, optionally tinted. Tab
// reaches it and Space or Return presses it.
Rectangle {
    id: button
    property string text
    property string symbol
    property color tint: Theme.label
    property bool tinted: false
    property bool bordered: true
    property real fontSize: 12
    signal clicked()

    implicitWidth: content.implicitWidth + (bordered ? 18 : 6)
    implicitHeight: Math.max(24, content.implicitHeight + 8)
    radius: 6
    opacity: enabled ? 1 : 0.4
    activeFocusOnTab: true
    // Space or Return presses it, as a click does (Return in a sheet is the sheet's default).
    Keys.onPressed: event => {
        event.accepted = Sheets.pressesButton(event.key, button);
        if (event.accepted && !event.isAutoRepeat)
            button.clicked();
    }
    Accessible.role: Accessible.Button
    Accessible.name: button.text
    Accessible.onPressAction: button.clicked()
    color: !bordered ? (hover.hovered ? Theme.alpha(Theme.primary, 0.06) : "transparent")
                     : tinted ? Theme.alpha(button.tint, hover.hovered ? 0.28 : 0.18)
                              : Theme.alpha(Theme.primary, hover.hovered ? 0.11 : 0.07)
    border.width: bordered ? 1 : 0
    border.color: tinted ? Theme.alpha(button.tint, 0.35) : Theme.alpha(Theme.primary, 0.1)

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 5
        Symbol {
            visible: button.symbol.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: button.symbol
            size: button.fontSize
            color: button.tinted ? button.tint : Theme.label
        }
        PlainText {
            visible: button.text.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font.pixelSize: button.fontSize
            font.weight: Font.Medium
            color: button.tinted ? button.tint : Theme.label
        }
    }
    FocusRing {
        controlRadius: button.radius
    }
    HoverHandler {
        id: hover
        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        enabled: button.enabled
        onTapped: button.clicked()
    }
}
