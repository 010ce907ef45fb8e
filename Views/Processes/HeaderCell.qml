import QtQuick
import QtQuick.Layouts
import Rurodida

// One sortable column title: a click, or Space or Return while the keyboard is on it in its
// header row, sorts by its key; a second one flips the direction.
Item {
    id: cell
    required property ProcessesPageModel page
    property string title
    property string key
    property bool trailing: false
    property real cellWidth: 80
    property bool flexible: false
    readonly property bool sorted: page.sortKey === key

    Layout.preferredWidth: flexible ? -1 : cellWidth
    Layout.fillWidth: flexible
    Layout.minimumWidth: flexible ? 40 : cellWidth
    Layout.maximumWidth: flexible ? 100000 : cellWidth
    implicitHeight: label.implicitHeight + 4

    Row {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: cell.trailing ? undefined : parent.left
        anchors.right: cell.trailing ? parent.right : undefined
        spacing: 3
        PlainText {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: cell.title.toUpperCase()
            font.pixelSize: 10
            font.weight: Font.DemiBold
            color: Theme.secondaryLabel
        }
        Symbol {
            visible: cell.sorted
            anchors.verticalCenter: parent.verticalCenter
            name: cell.page.sortAscending ? "chevron.up" : "chevron.down"
            size: 8
            bold: true
            color: Theme.secondaryLabel
        }
    }
    function keyToggle() { cell.page.headerClicked(cell.key) }
    function keyOpen() { cell.page.headerClicked(cell.key) }
    RowFocus {
        list: cell.parent
        anchors.margins: -3
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    HelpTip {
        visible: hover.hovered
        text: "Sort by " + cell.title
    }
    TapHandler {
        onTapped: cell.page.headerClicked(cell.key)
    }
}
