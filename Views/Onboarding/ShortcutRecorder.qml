import QtQuick
import Rurodida

// The current shortcut; clicked, or pressed with Space or Return once Tab is on it, it takes the
// next key press as the new one.
Rectangle {
    id: recorder
    property string label

    implicitWidth: Math.max(110, text.implicitWidth + 24)
    implicitHeight: 26
    radius: 6
    color: ShortcutKeys.recording ? Theme.alpha(Theme.accent, 0.15) : Theme.alpha(Theme.primary, 0.06)
    border.width: 1
    border.color: ShortcutKeys.recording ? Theme.accent : Theme.alpha(Theme.primary, 0.12)
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: recorder.label

    PlainText {
        id: text
        anchors.centerIn: parent
        text: ShortcutKeys.recording ? "Type a shortcut…" : recorder.label
        color: ShortcutKeys.recording ? Theme.secondaryLabel : Theme.label
    }
    TapHandler {
        onTapped: {
            ShortcutKeys.start();
            recorder.forceActiveFocus();
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    Keys.onPressed: event => {
        if (!ShortcutKeys.recording) {
            event.accepted = event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter;
            if (event.accepted && !event.isAutoRepeat)
                ShortcutKeys.start();
            return;
        }
        event.accepted = ShortcutKeys.press(event.key, event.modifiers, event.text);
    }
    FocusRing {
        controlRadius: recorder.radius
    }
    onActiveFocusChanged: if (!activeFocus && ShortcutKeys.recording) ShortcutKeys.stop()
}
