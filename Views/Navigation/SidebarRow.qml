import QtQuick
import QtQuick.Layouts
import Rurodida

// One section in the sidebar: its symbol, its title and, at the trailing end, its live badge.
Item {
    id: root
    property string name
    property string title
    property string symbol
    property string badgeText
    property string badgeSymbol
    // A badge with a colour of its own keeps it, on the selected row too.
    property string badgeColor
    property color tint: Theme.accent
    // The keyboard is on this row.
    property bool current: false
    signal clicked()
    readonly property bool selected: AppNavigation.section === name
    readonly property color badgeTint: badgeColor.length > 0 ? badgeColor
                                                               : selected ? Qt.rgba(1, 1, 1, 0.85) : Theme.secondaryLabel

    implicitHeight: 28
    implicitWidth: content.implicitWidth + content.anchors.leftMargin + content.anchors.rightMargin

    Accessible.role: Accessible.ListItem
    Accessible.name: badgeText.length > 0 ? title + ", " + badgeText : title
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: AppNavigation.section = name

    Rectangle {
        objectName: "sidebarRowFill"
        anchors.fill: parent
        // Room at the sides for the focus ring, which stands just outside the fill.
        anchors.leftMargin: 3
        anchors.rightMargin: 3
        radius: 6
        color: root.selected ? root.tint
                             : hover.hovered ? Theme.alpha(Theme.primary, Theme.dark ? 0.08 : 0.05) : "transparent"
        // The keyboard starts on the selected row, so it shows the ring as every control does.
        FocusRing {
            visible: root.current
            controlRadius: 6
        }
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 11
        anchors.rightMargin: 11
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
            objectName: "titleText"
            text: root.title
            color: root.selected ? "white" : Theme.label
            elide: Text.ElideRight
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
        }
        PlainText {
            objectName: "badgeText"
            visible: root.badgeText.length > 0
            text: root.badgeText
            font.pixelSize: 11
            color: root.badgeTint
            Layout.alignment: Qt.AlignVCenter
            // On the selection's fill a coloured badge sits on a light capsule, so its own
            // colour still reads.
            Rectangle {
                z: -1
                visible: root.selected && root.badgeColor.length > 0
                anchors.centerIn: parent
                width: parent.width + 10
                height: parent.height + 2
                radius: height / 2
                color: Theme.dark ? Qt.rgba(0, 0, 0, 0.55) : Qt.rgba(1, 1, 1, 0.92)
            }
        }
        Symbol {
            objectName: "badgeSymbol"
            Layout.preferredWidth: side
            Layout.preferredHeight: side
            visible: root.badgeSymbol.length > 0
            name: root.badgeSymbol
            size: 11
            color: root.badgeColor.length > 0 ? root.badgeColor : root.selected ? "white" : Theme.secondaryLabel
            Layout.alignment: Qt.AlignVCenter
        }
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: {
            root.clicked()
            AppNavigation.section = root.name
        }
    }
}
