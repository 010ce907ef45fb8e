import QtQuick
import QtQuick.Controls
import Rurodida

// A horizontal slider in the theme's colours: the filled part of the track in the accent, and
// the theme's ring around the handle while the slider has the keyboard (the arrow keys move it).
Slider {
    id: slider
    focusPolicy: Qt.StrongFocus

    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        implicitWidth: 120
        implicitHeight: 4
        width: slider.availableWidth
        height: implicitHeight
        radius: 2
        color: Theme.alpha(Theme.primary, 0.15)
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: slider.enabled ? Theme.accent : Theme.alpha(Theme.primary, 0.3)
        }
    }
    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        implicitWidth: 16
        implicitHeight: 16
        radius: 8
        color: slider.pressed ? Qt.darker("white", 1.08) : "white"
        border.width: 1
        border.color: Theme.alpha("black", 0.25)
        FocusRing {
            control: slider
            controlRadius: 8
        }
    }
}
