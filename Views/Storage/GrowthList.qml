import QtQuick
import Rurodida

// The popover behind the growth link: what grew or shrank by 200 MB or more since the last scan.
Column {
    id: root
    readonly property var rows: StoragePageModel.growthRows(ScanGrowth)

    width: 340 - 28
    spacing: 8

    PlainText {
        objectName: "growthHeader"
        width: root.width
        text: StoragePageModel.growthHeader(ScanGrowth)
        font.pixelSize: 13
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }
    Repeater {
        model: root.rows
        delegate: Item {
            id: line
            required property var modelData
            objectName: "growthRow"
            width: parent ? parent.width : 0
            height: name.implicitHeight
            Symbol {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                name: "folder"
                size: 12
                color: Theme.secondaryLabel
            }
            PlainText {
                id: name
                anchors.left: icon.right
                anchors.leftMargin: 6
                anchors.right: change.left
                anchors.rightMargin: 8
                text: FileNames.display(line.modelData.name)
                font.pixelSize: 12
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
            PlainText {
                id: change
                objectName: "growthChange"
                anchors.right: parent.right
                text: line.modelData.change
                font.pixelSize: 12
                color: line.modelData.grew ? Theme.warn : Theme.good
            }
        }
    }
    PlainText {
        objectName: "growthFootnote"
        width: root.width
        text: "Only folders that changed by 200 MB or more are listed."
        font.pixelSize: 10
        color: Theme.tertiaryLabel
        wrapMode: Text.WordWrap
    }
}
