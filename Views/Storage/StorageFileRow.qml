import QtQuick
import QtQuick.Controls
import Rurodida

// One file of a scan file list: icon, name, size, date, folder and chevron. A click opens it in
// the browser; the context menu opens, reveals or trashes it.
Item {
    id: row
    objectName: "fileRow:" + row.name
    required property fileNode node
    required property string name
    required property string sizeText
    required property string dateText
    required property string dateTip
    required property string location
    required property string path
    required property double bytes
    required property int index
    signal open()

    // The list's keys: Return opens it in the browser, the Menu key opens its menu and Delete
    // asks to move it to the Trash.
    function keyOpen() { row.open() }
    function keyMenu() { menu.popup(row, 40, row.height) }
    function keyTrash() { StorageActions.trashPaths([row.path]) }

    implicitHeight: 28

    HoverHighlight {
        id: highlight
        anchors.fill: parent
        radius: 6
    }
    RowFocus {
        list: row.ListView.view
        index: row.index
    }
    Row {
        x: 14
        width: row.width - 28
        height: row.height
        Item {
            width: 26
            height: parent.height
            Image {
                anchors.centerIn: parent
                width: 17
                height: 17
                sourceSize.width: 34
                sourceSize.height: 34
                source: FileNames.iconSource(row.path)
            }
        }
        PlainText {
            width: parent.width - 26 - 90 - 100 - 210 - 18
            anchors.verticalCenter: parent.verticalCenter
            text: FileNames.display(row.name)
            elide: Text.ElideMiddle
            font.pixelSize: 12
        }
        PlainText {
            width: 90
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: row.sizeText
            font.pixelSize: 12
        }
        PlainText {
            id: date
            width: 100
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: row.dateText
            font.pixelSize: 12
            color: Theme.secondaryLabel
            HoverHandler { id: dateHover }
            HelpTip {
                visible: dateHover.hovered
                text: row.dateTip
            }
        }
        PlainText {
            width: 210
            leftPadding: 16
            anchors.verticalCenter: parent.verticalCenter
            text: FileNames.displayPath(row.location)
            elide: Text.ElideLeft
            font.pixelSize: 11
            color: Theme.secondaryLabel
        }
        Item {
            width: 18
            height: parent.height
            Symbol {
                anchors.centerIn: parent
                name: "chevron.right"
                size: 9
                bold: true
                color: Theme.tertiaryLabel
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        x: 14
        width: row.width - 28
        height: 1
        color: Theme.alpha(Theme.primary, 0.25 * 0.3)
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: row.open()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }
    HelpTip {
        visible: highlight.hovering && !dateHover.hovered
        text: "Open in the Rurodida browser"
    }
    Menu {
        id: menu
        MenuItem {
            text: "Open"
            onTriggered: NodeActions.open(row.path)
        }
        MenuItem {
            text: "Reveal in the file manager"
            onTriggered: NodeActions.reveal(row.path)
        }
        MenuSeparator {}
        MenuItem {
            objectName: "fileRowTrash"
            text: "Move to Trash…"
            // A move that went through is announced: the scan drops the file and every view follows.
            onTriggered: StorageActions.trashPaths([row.path])
        }
    }
}
