import QtQuick
import QtQuick.Layouts
import Rurodida

// One automatic result: its status icon, its title, and its value on the right.
RowLayout {
    id: cell
    required property string title
    required property string value
    required property string status
    spacing: 8

    Symbol {
        name: cell.status === "pass" ? "checkmark.circle.fill"
            : cell.status === "warn" ? "exclamationmark.triangle.fill"
            : cell.status === "fail" ? "xmark.octagon.fill" : "info.circle"
        color: cell.status === "pass" ? Theme.good
             : cell.status === "warn" ? Theme.warn
             : cell.status === "fail" ? Theme.bad : Theme.secondaryLabel
    }
    PlainText {
        text: cell.title
        font.weight: Font.Medium
    }
    Item { Layout.fillWidth: true }
    PlainText {
        text: cell.value
        font.pixelSize: 12
        color: Theme.secondaryLabel
        elide: Text.ElideRight
    }
}
