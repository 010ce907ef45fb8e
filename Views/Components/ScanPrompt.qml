import QtQuick
import QtQuick.Layouts
import Rurodida

// What a scanning screen shows before its first scan: a symbol, a title and a short text,
// centred across the width with room above and below.
Item {
    id: prompt
    property string symbol
    property string title
    property string text

    Layout.fillWidth: true
    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 120

    Column {
        id: column
        y: 60
        width: prompt.width
        spacing: 12

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: prompt.symbol
            size: 40
            color: Theme.secondaryLabel
        }
        PlainText {
            objectName: "scanPromptTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: prompt.title
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        PlainText {
            objectName: "scanPromptText"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 420, column.width)
            text: prompt.text
            color: Theme.secondaryLabel
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
}
