import QtQuick
import QtQuick.Layouts
import Rurodida 1.0

// One line of a details table: the key at the leading edge, the selectable value at the trailing.
RowLayout {
    id: row
    property string key
    property string value
    property color valueColor: Theme.label

    spacing: 8
    Layout.fillWidth: true
    implicitHeight: Math.max(keyText.implicitHeight, valueText.implicitHeight) + 6

    PlainText {
        id: keyText
        text: row.key
        font.pixelSize: 13
        color: Theme.secondaryLabel
        elide: Text.ElideRight
        Layout.fillWidth: true
        Layout.minimumWidth: Math.min(implicitWidth, 60)
        Layout.topMargin: 3
        Layout.bottomMargin: 3
    }
    TextEdit {
        id: valueText
        objectName: "valueText"
        text: row.value
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: row.valueColor
        selectionColor: Theme.alpha(Theme.accent, 0.35)
        selectedTextColor: row.valueColor
        horizontalAlignment: TextEdit.AlignRight
        Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
        Layout.maximumWidth: row.width * 0.7
        Layout.topMargin: 3
        Layout.bottomMargin: 3
    }
}
