import QtQuick
import Rurodida

// A button that explains itself after the pointer rests on it.
PushButton {
    id: button
    property string tip

    HoverHandler { id: resting }
    // Made while the pointer is on the button: a tip for every button of every card adds up.
    Loader {
        active: resting.hovered && button.tip.length > 0
        sourceComponent: HelpTip { visible: true }
        onLoaded: (item as HelpTip).text = Qt.binding(() => button.tip)
    }
}
