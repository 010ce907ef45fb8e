import QtQuick
import QtQuick.Layouts
import Rurodida

// A label with minus and plus buttons that step a threshold by 5 °C within its range.
RowLayout {
    id: stepper
    property string label
    property real from: 0
    property real to: 100
    property real value: 0
    signal stepped(real value)
    spacing: 6

    PlainText {
        text: stepper.label
        font.pixelSize: 13
    }
    PushButton {
        text: "−"
        implicitWidth: 28
        enabled: stepper.value - 5 >= stepper.from
        onClicked: stepper.stepped(stepper.value - 5)
    }
    PushButton {
        text: "+"
        implicitWidth: 28
        enabled: stepper.value + 5 <= stepper.to
        onClicked: stepper.stepped(stepper.value + 5)
    }
}
