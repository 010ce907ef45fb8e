import QtQuick
import Rurodida

// The standard chart tooltip: a time, a coloured value and an optional third line.
Rectangle {
    id: tip
    property string title
    property string value
    property color valueColor: Theme.label
    property string secondary

    implicitWidth: column.implicitWidth + 16
    implicitHeight: column.implicitHeight + 10
    width: implicitWidth
    height: implicitHeight
    radius: 7
    color: Theme.alpha(Theme.windowBackground, 0.96)
    border.width: 1
    border.color: Theme.alpha(Theme.primary, 0.12)

    Column {
        id: column
        x: 8
        y: 5
        spacing: 1
        PlainText {
            text: tip.title
            font.pixelSize: 10
            color: Theme.secondaryLabel
        }
        PlainText {
            text: tip.value
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: tip.valueColor
        }
        PlainText {
            visible: tip.secondary.length > 0
            text: tip.secondary
            font.pixelSize: 10
            color: Theme.secondaryLabel
        }
    }
}
