import QtQuick
import Rurodida

// A symbol that acts when clicked, as an information button does: Tab stops on it, Space or
// Return presses it, and its help text shows while the pointer rests on it or the keyboard is
// on it.
Item {
    id: button
    property alias name: glyph.name
    property alias color: glyph.color
    property alias size: glyph.size
    property string help
    signal clicked()

    implicitWidth: glyph.width + 4
    implicitHeight: glyph.height + 4
    activeFocusOnTab: true
    // Space or Return presses it, as a click does (Return in a sheet is the sheet's default).
    Keys.onPressed: event => {
        event.accepted = Sheets.pressesButton(event.key, button);
        if (event.accepted && !event.isAutoRepeat)
            button.clicked();
    }
    Accessible.role: Accessible.Button
    Accessible.name: button.help
    Accessible.onPressAction: button.clicked()

    Symbol {
        id: glyph
        anchors.centerIn: parent
    }
    FocusRing {
        controlRadius: 4
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: button.clicked()
    }
    HelpTip {
        objectName: "symbolButtonTip"
        visible: button.help.length > 0 && (hover.hovered || button.activeFocus)
        text: button.help
    }
}
