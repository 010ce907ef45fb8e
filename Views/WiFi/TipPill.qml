import QtQuick
import Rurodida

// A badge that explains itself while the pointer rests on it.
Pill {
    id: pill
    property string tip

    HoverHandler { id: resting }
    HelpTip {
        visible: resting.hovered
        text: pill.tip
    }
}
