import QtQuick
import QtQuick.Controls
import Rurodida

// A one-line text field drawn in the theme's colours, dark or light (the controls' own palette
// follows the desktop's, not the appearance chosen here), that marks the keyboard's place with
// the theme's ring, like every other control, instead of the style's own focus frame.
TextField {
    id: field
    palette.base: Theme.controlBackground
    palette.text: Theme.label
    palette.placeholderText: Theme.tertiaryLabel
    palette.highlight: Theme.accent
    palette.highlightedText: "white"
    font.family: Theme.fontFamily
    font.pixelSize: 12
    color: Theme.label
    placeholderTextColor: Theme.tertiaryLabel
    selectByMouse: true
    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 24
        radius: 5
        color: Theme.controlBackground
        border.width: 1
        // A shade darker than the card it sits on, so it shows on a dark card too.
        border.color: Theme.alpha(Theme.primary, 0.2)
    }
    FocusRing {
        control: field
        controlRadius: 5
    }
}
