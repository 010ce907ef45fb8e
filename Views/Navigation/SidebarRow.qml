import QtQuick
import QtQuick.Layouts
import Rurodida

// One section in the sidebar: its symbol, its title and, at the trailing end, its live badge.
Item {
    id: root
    property string name
    property string title
    property string symbol
    property color tint: Theme.accent
    readonly property bool selected: Nav.section === name
    readonly property var badge: Shell.badge(name, Shell.liveRevision)

    implicitHeight: 28

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: root.selected ? root.tint
                             : hover.hovered ? Theme.alpha(Theme.primary, Theme.dark ? 0.08 : 0.05) : "transparent"
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 8

        Symbol {
            Layout.preferredWidth: side
            Layout.preferredHeight: side
            name: root.symbol
            size: 14
            color: root.selected ? "white" : root.tint
            Layout.alignment: Qt.AlignVCenter
        }
        PlainText {
            text: root.title
            color: root.selected ? "white" : Theme.label
            elide: Text.ElideRight
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
        }
        PlainText {
            visible: !!root.badge.text
            text: root.badge.text || ""
            font.pixelSize: 11
            color: root.selected ? Qt.rgba(1, 1, 1, 0.85)
                                 : (root.badge.color ? root.badge.color : Theme.secondaryLabel)
            Layout.alignment: Qt.AlignVCenter
        }
        Symbol {
            Layout.preferredWidth: side
            Layout.preferredHeight: side
            visible: !!root.badge.symbol
            name: root.badge.symbol || ""
            size: 11
            color: root.selected ? "white" : (root.badge.color ? root.badge.color : Theme.secondaryLabel)
            Layout.alignment: Qt.AlignVCenter
        }
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: Nav.section = root.name
    }
}
