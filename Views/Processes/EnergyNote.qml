import QtQuick
import Rurodida

// Laid over a row's energy figure: where the system gives none, a hover says why. Only such a
// row holds a hover handler, and its note is made only while wanted, since a list holds one
// per row.
Item {
    id: note
    // 0 no figure, 1 fine, 2 worth a look, 3 high
    property int level: 1
    height: parent ? parent.height : 0

    Loader {
        anchors.fill: parent
        active: note.level === 0
        sourceComponent: Item {
            HoverHandler { id: hover }
            Loader {
                active: hover.hovered
                sourceComponent: HelpTip {
                    visible: true
                    text: "The system doesn't share energy data for system processes"
                }
            }
        }
    }
}
