import QtQuick
import QtQuick.Layouts
import Rurodida

// One temperature as a ring: the level's colour, the value with a bare degree sign, its status.
Card {
    id: card
    required property real celsius
    tint: HardwarePageModel.tempColor(celsius)
    Layout.fillHeight: false
    Layout.preferredWidth: 1

    RingGauge {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 96
        Layout.preferredHeight: 96
        value: card.celsius / 105
        color: card.tint
        lineWidth: 10
        labelSize: 20
        label: HardwarePageModel.gaugeLabel(card.celsius)
        caption: HardwarePageModel.gaugeCaption(card.celsius)
    }
}
