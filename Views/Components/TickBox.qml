import QtQuick
import QtQuick.Controls
import Rurodida

// A check box of the controls' own style that marks the keyboard's place with the theme's ring,
// like every other control.
CheckBox {
    id: box
    FocusRing {
        control: box
        controlRadius: 4
        visible: box.visualFocus
    }
}
