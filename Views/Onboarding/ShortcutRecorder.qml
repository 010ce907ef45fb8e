import QtQuick
import Rurodida

// The current shortcut; clicked, it takes the next key press as the new one.
Rectangle {
    id: recorder
    property string label

    implicitWidth: Math.max(110, text.implicitWidth + 24)
    implicitHeight: 26
    radius: 6
    color: ShortcutKeys.recording ? Theme.alpha(Theme.accent, 0.15) : Theme.alpha(Theme.primary, 0.06)
    border.width: 1
    border.color: ShortcutKeys.recording ? Theme.accent : Theme.alpha(Theme.primary, 0.12)
    focus: ShortcutKeys.recording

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
    Keys.onPressed: event => event.accepted = ShortcutKeys.press(event.key, event.modifiers, event.text)
    onActiveFocusChanged: if (!activeFocus && ShortcutKeys.recording) ShortcutKeys.stop()
}
