import QtQuick
import Rurodida

// The tip of the Network page's chart: the sample's time, both values behind dots in their
// series' colours, and the two series' names.
Rectangle {
    id: tip
    property string title
    property string valueA
    property string valueB
    property string legend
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
                spacing: 3
                Symbol { name: "circle.fill"; color: tip.colorA; size: 8; anchors.verticalCenter: parent.verticalCenter }
                PlainText { text: tip.valueA; font.pixelSize: 11; font.weight: Font.DemiBold; color: tip.colorA }
            }
            Row {
                spacing: 3
                Symbol { name: "circle.fill"; color: tip.colorB; size: 8; anchors.verticalCenter: parent.verticalCenter }
                PlainText { text: tip.valueB; font.pixelSize: 11; font.weight: Font.DemiBold; color: tip.colorB }
            }
        }
        PlainText {
            text: tip.legend
            font.pixelSize: 9
            color: Theme.tertiaryLabel
        }
    }
}
