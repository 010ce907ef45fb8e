import QtQuick
import QtQuick.Layouts
import Rurodida

// One sortable column title of the live apps table, with the chevron of the current order.
Item {
    id: header
    required property NetworkPageModel page
    property string title
    property string column
    property bool leading: false
    readonly property bool current: header.page.appSort === header.column

    implicitHeight: label.implicitHeight
    implicitWidth: label.implicitWidth

    Row {
        id: label
        spacing: 3
        anchors.left: header.leading ? parent.left : undefined
        anchors.right: header.leading ? undefined : parent.right
        PlainText {
            text: header.title
            font.pixelSize: 10
            font.weight: Font.DemiBold
            color: header.current ? Theme.label : Theme.secondaryLabel
        }
        Symbol {
            visible: header.current
            name: header.page.appSortUp ? "chevron.up" : "chevron.down"
            size: 8
            bold: true
            color: Theme.label
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: header.page.sortBy(header.column)
    }
    HelpTip { visible: area.containsMouse; text: "Sort by " + header.title }
}
