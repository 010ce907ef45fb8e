import QtQuick
import QtQuick.Controls
import Rurodida

// A number with its up and down steps, drawn in the theme's colours, dark or light. Digits typed
// into it count once Return is pressed or the focus leaves it, held within the range.
SpinBox {
    id: box
    editable: true
    // As many digits as the wider end has: a figure past an end can be typed, and counts as that end.
    validator: RegularExpressionValidator {
        regularExpression: new RegExp((box.from < 0 ? "-?" : "") + "[0-9]{1,"
                                      + Math.max(String(Math.abs(box.from)).length, String(Math.abs(box.to)).length) + "}")
    }
    valueFromText: function (text) {
        const n = parseInt(text, 10)
        if (isNaN(n))
            return box.value
        return Math.max(Math.min(box.from, box.to), Math.min(Math.max(box.from, box.to), Math.round(n)))
    }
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
