import QtQuick
import QtQuick.Controls
import Rurodida

// A one-line text field drawn in the theme's colours, dark or light: the controls' own palette
// follows the desktop's, not the appearance chosen here.
TextField {
    palette.base: Theme.controlBackground
    palette.text: Theme.label
    palette.placeholderText: Theme.tertiaryLabel
    palette.mid: Qt.tint(Theme.controlBackground, Theme.alpha(Theme.primary, 0.25))
    // The style draws the frame a shade darker than this, so it shows on a dark card too.
    palette.window: Qt.tint(Theme.windowBackground, Theme.alpha(Theme.primary, 0.2))
    palette.highlight: Theme.accent
    palette.highlightedText: "white"
    selectByMouse: true
}
