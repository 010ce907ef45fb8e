import QtQuick
import QtQuick.Layouts
import Rurodida

// A warning in the warning colour with its triangle, wrapping as far as it needs.
RowLayout {
    id: line
    property string text
    property bool filled: true
    Layout.fillWidth: true
    spacing: 6
    Symbol {
        Layout.alignment: Qt.AlignTop
        name: line.filled ? "exclamationmark.triangle.fill" : "exclamationmark.triangle"
        color: Theme.warn
        size: 12
    }
    PlainText {
        text: line.text
        font.pixelSize: 12
        color: Theme.warn
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
