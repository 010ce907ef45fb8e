pragma ComponentBehavior: Bound

import QtQuick
import Rurodida

// The four-bar signal icon of the current link.
Row {
    id: icon
    property int bars: 0
    spacing: 4

    Repeater {
        model: 4
        Rectangle {
            required property int index
            anchors.bottom: icon.bottom
            width: (icon.width - 3 * icon.spacing) / 4
            height: (index + 1) * 0.25 * Math.min(50, icon.height)
            radius: 2
            color: index + 1 <= icon.bars ? Theme.network : Theme.alpha(Theme.primary, 0.12)
        }
    }
}
