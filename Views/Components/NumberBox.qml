import QtQuick
import QtQuick.Controls
import Rurodida

// A number with its up and down steps, drawn in the theme's colours, dark or light.
SpinBox {
    palette.base: Theme.controlBackground
    palette.text: Theme.label
    // Opaque: the style shades its step buttons from this colour.
    palette.button: Qt.tint(Theme.controlBackground, Theme.alpha(Theme.primary, 0.1))
    palette.buttonText: Theme.label
    palette.mid: Qt.tint(Theme.controlBackground, Theme.alpha(Theme.primary, 0.25))
    // The style draws the frame a shade darker than this, so it shows on a dark card too.
    palette.window: Qt.tint(Theme.windowBackground, Theme.alpha(Theme.primary, 0.2))
    palette.highlight: Theme.accent
    palette.highlightedText: "white"
}
