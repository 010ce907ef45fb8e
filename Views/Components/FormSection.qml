import QtQuick
import QtQuick.Layouts
import Rurodida

// One section of a grouped settings form: its title over a rounded group of rows.
ColumnLayout {
    id: section
    property string title
    default property alias rows: group.data

    Layout.fillWidth: true
    spacing: 6

    PlainText {
        text: section.title
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: Theme.secondaryLabel
        Layout.leftMargin: 4
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: group.implicitHeight + 24
        radius: 10
        color: Theme.controlBackground
        border.width: 1
        border.color: Theme.alpha(Theme.primary, 0.06)
        ColumnLayout {
            id: group
            x: 14
            y: 12
            width: parent.width - 28
            spacing: 8
        }
    }
}
