import QtQuick
import QtQuick.Layouts
import Rurodida

// One column title of the apps table; a sortable one sorts on click and flips on a second click.
Item {
    id: cell
    required property AppsPageModel screen
    property string title
    property string key // empty: not sortable
    property real cellWidth: 80
    property bool flexible: false
    readonly property bool sorted: key.length > 0 && screen.sortKey === key

    Layout.preferredWidth: flexible ? 300 : cellWidth
    Layout.fillWidth: flexible
    Layout.minimumWidth: flexible ? 140 : cellWidth
    Layout.maximumWidth: flexible ? 100000 : cellWidth
    implicitHeight: label.implicitHeight + 4

    Row {
        anchors.verticalCenter: parent.verticalCenter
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
            name: cell.screen.sortDescending ? "chevron.down" : "chevron.up"
            size: 8
            bold: true
            color: Theme.secondaryLabel
        }
    }
    HoverHandler {
        enabled: cell.key.length > 0
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        enabled: cell.key.length > 0
        onTapped: cell.screen.sortBy(cell.key)
    }
}
