import QtQuick
import Rurodida

// The tooltip of the two-series charts: a time, then both values behind down and up arrows.
Rectangle {
    id: tip
    property string title
    property string valueA
    property string valueB
    property color colorA: Theme.network
    property color colorB: Theme.upload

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
        spacing: 2
        PlainText {
            text: tip.title
            font.pixelSize: 10
            color: Theme.secondaryLabel
        }
        Row {
            spacing: 8
            Row {
                spacing: 2
                Symbol { name: "arrow.down"; color: tip.colorA; size: 12; bold: true; anchors.verticalCenter: parent.verticalCenter }
                PlainText { text: tip.valueA; font.pixelSize: 12; font.weight: Font.DemiBold; color: tip.colorA }
            }
            Row {
                spacing: 2
                Symbol { name: "arrow.up"; color: tip.colorB; size: 12; bold: true; anchors.verticalCenter: parent.verticalCenter }
                PlainText { text: tip.valueB; font.pixelSize: 12; font.weight: Font.DemiBold; color: tip.colorB }
            }
        }
    }
}
