import QtQuick
import QtQuick.Layouts
import Rurodida

// The header of one sidebar group: a chevron and the group title; a click folds or opens it.
Item {
    id: root
    property string title
    property bool collapsed: false
    property bool first: false
    // The keyboard is on this header.
    property bool current: false
    signal clicked()

    implicitHeight: first ? 24 : 32
    Accessible.role: Accessible.Button
    Accessible.name: title + ", " + (collapsed ? "collapsed" : "expanded")
    Accessible.onPressAction: AppShell.toggleGroup(title)

    Item {
        anchors.fill: parent
        anchors.topMargin: root.first ? 3 : 6
        anchors.leftMargin: 3
        anchors.rightMargin: 3
        FocusRing {
            visible: root.current
            controlRadius: 6
        }
    }

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        anchors.leftMargin: 11
        spacing: 6

        // Pointing right while folded, down while open.
        Symbol {
            name: "chevron.right"
            size: 9
            bold: true
            color: Theme.secondaryLabel
            rotation: root.collapsed ? 0 : 90
            Layout.preferredWidth: side
            Layout.preferredHeight: side
        }
        PlainText {
            text: root.title
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: Theme.secondaryLabel
            Layout.fillWidth: true
            elide: Text.ElideRight
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: {
            root.clicked()
            AppShell.toggleGroup(root.title)
        }
    }
}
