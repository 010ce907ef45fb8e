import QtQuick
import Rurodida

// One extension of the file types' full list: its kind's symbol in its rank colour, the
// extension, the count and the size.
StorageLinkRow {
    id: row
    required property int index
    required property string label
    required property string tooltip
    required property string symbol
    required property color tint
    required property string countText
    required property string sizeText
    signal picked(int rank)

    help: row.tooltip
    onActivated: row.picked(row.index)
    Item {
        width: parent.width
        height: 18
        Item {
            id: icon
            width: 20
            height: parent.height
            Symbol {
                anchors.centerIn: parent
                name: row.symbol
                color: row.tint
            }
        }
        PlainText {
            id: name
            x: icon.width + 8
            width: 110
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: FileNames.display(row.label)
            font.pixelSize: 13
        }
        PlainText {
            x: name.x + name.width + 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.countText
            font.pixelSize: 11
            color: Theme.secondaryLabel
        }
        PlainText {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: row.sizeText
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }
}
