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
        wrapMode: TextEdit.Wrap
        // A long value wraps at the trailing edge instead of pushing the key out.
        Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
        Layout.preferredWidth: Math.min(implicitWidth, row.width * 0.65)
        Layout.maximumWidth: row.width * 0.65
        Layout.topMargin: 3
        Layout.bottomMargin: 3
    }
}
