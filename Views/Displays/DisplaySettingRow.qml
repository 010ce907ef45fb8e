import QtQuick
import QtQuick.Layouts
import Rurodida

// A setting of the colour and arrangement cards: title and description, then the switch.
RowLayout {
    id: row
    property string title
    property string description
    property bool checked: false
    signal toggled(bool on)

    spacing: 12
    Layout.fillWidth: true

    ColumnLayout {
        spacing: 2
        Layout.fillWidth: true
        PlainText {
            text: row.title
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        PlainText {
            text: row.description
            font.pixelSize: 11
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    Toggle {
        checked: row.checked
        Layout.fillWidth: false
        onToggled: on => row.toggled(on)
    }
}
