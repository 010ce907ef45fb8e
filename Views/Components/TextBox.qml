import QtQuick
import QtQuick.Controls
import Rurodida

// A one-line text field in the theme's colours that marks the keyboard's place with the theme's
// ring, like every other control, instead of the style's own focus frame.
TextField {
    id: field
    font.family: Theme.fontFamily
    font.pixelSize: 12
    color: Theme.label
    placeholderTextColor: Theme.tertiaryLabel
    selectionColor: Theme.alpha(Theme.accent, 0.35)
    selectedTextColor: Theme.label
    selectByMouse: true
    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 24
        radius: 5
        color: Theme.controlBackground
        border.width: 1
        border.color: Theme.alpha(Theme.primary, 0.15)
    }
    FocusRing {
        control: field
        controlRadius: 5
    }
}
