import QtQuick
import QtQuick.Layouts
import Rurodida

// CPU load as a figure and a short bar that is full at the whole machine busy.
RowLayout {
    id: cell
    property string text
    property real bar: 1
    spacing: 6
    // A layout fills by default; this one keeps the width its list gives it.
    Layout.fillWidth: false
    Item { Layout.fillWidth: true }
    PlainText {
        Layout.preferredWidth: 44
        horizontalAlignment: Text.AlignRight
        text: cell.text
        font.pixelSize: 12
    }
    Item {
        Layout.preferredWidth: 40
        Layout.preferredHeight: 4
        Rectangle {
            width: cell.bar
            height: 4
            radius: 2
            color: Theme.alpha(Theme.cpu, 0.8)
        }
    }
}
