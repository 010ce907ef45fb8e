import QtQuick
import Rurodida

// The energy figure coloured by its level; "—" when the system gives none.
PlainText {
    id: cell
    // 0 no figure, 1 fine, 2 worth a look, 3 high
    property int level: 1
    horizontalAlignment: Text.AlignRight
    font.pixelSize: 12
    color: Theme.energyLevel(level)

    HoverHandler { id: hover }
    // Made only while wanted: a list holds one cell per row.
    Loader {
        active: hover.hovered && cell.level === 0
        sourceComponent: HelpTip {
            visible: true
            text: "The system doesn't share energy data for system processes"
        }
    }
}
