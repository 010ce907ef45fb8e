import QtQuick
import QtQuick.Layouts
import Rurodida

// One legend line: a coloured dot, the name, and the value at the trailing edge.
RowLayout {
    id: legend
    property color color: Theme.accent
    property string label
    property string value

    spacing: 6
    Layout.fillWidth: true

    Rectangle {
        implicitWidth: 8
        implicitHeight: 8
        radius: 4
        color: legend.color
    }
    PlainText {
        text: legend.label
        font.pixelSize: 12
        color: Theme.secondaryLabel
        elide: Text.ElideRight
        Layout.fillWidth: true
    }
    PlainText {
        text: legend.value
        font.pixelSize: 12
        font.weight: Font.Medium
    }
}
