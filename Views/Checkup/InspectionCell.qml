import QtQuick
import QtQuick.Layouts
import Rurodida

// One automatic result: its status icon, its title, and its value on the right. The cell keeps
// to its grid column: a title or value longer than its share goes on to a second line rather
// than reaching into the next cell.
RowLayout {
    id: cell
    required property string title
    required property string value
    required property string status
    spacing: 8
    Layout.minimumWidth: 0

    Symbol {
        name: cell.status === "pass" ? "checkmark.circle.fill"
            : cell.status === "warn" ? "exclamationmark.triangle.fill"
            : cell.status === "fail" ? "xmark.octagon.fill" : "info.circle"
        color: cell.status === "pass" ? Theme.good
             : cell.status === "warn" ? Theme.warn
             : cell.status === "fail" ? Theme.bad : Theme.secondaryLabel
    }
    PlainText {
        objectName: "cellTitle"
        text: cell.title
        font.weight: Font.Medium
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: Math.min(implicitWidth, cell.width * 0.5)
        wrapMode: Text.WordWrap
    }
    PlainText {
        objectName: "cellValue"
        text: cell.value
        font.pixelSize: 12
        color: Theme.secondaryLabel
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.WordWrap
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
    }
}
