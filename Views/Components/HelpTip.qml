import QtQuick
import QtQuick.Controls
import Rurodida

// The small help text shown after the pointer rests on something for a moment.
ToolTip {
    id: tip
    delay: 600
    padding: 0
    topPadding: 4
    bottomPadding: 4
    leftPadding: 7
    rightPadding: 7
    contentItem: PlainText {
        text: tip.text
        font.pixelSize: 11
        color: Theme.label
    }
    background: Rectangle {
        radius: 7
        color: Theme.alpha(Theme.windowBackground, 0.98)
        border.width: 1
        border.color: Theme.alpha(Theme.primary, 0.12)
    }
}
