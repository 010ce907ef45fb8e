import QtQuick
import Rurodida

// A button that explains itself after the pointer rests on it.
PushButton {
    id: button
    property string tip

    HoverHandler { id: resting }
    HelpTip {
        visible: resting.hovered && button.tip.length > 0
        text: button.tip
    }
}
