import QtQuick
import QtQuick.Layouts
import Rurodida

// One line of a details table: the key at the leading edge, the selectable value at the trailing.
Item {
    id: row
    property string key
    property string value
    property color valueColor: Theme.label

    Layout.fillWidth: true
    implicitWidth: keyText.implicitWidth + 8 + valueMetrics.advanceWidth
    implicitHeight: Math.max(keyText.implicitHeight, valueText.implicitHeight) + 6

    TextMetrics {
        id: valueMetrics
        font: valueText.font
        text: row.value
    }
    PlainText {
        id: keyText
        x: 0
        y: 3
        width: Math.max(0, row.width - valueText.width - 8)
        text: row.key
        font.pixelSize: 13
        color: Theme.secondaryLabel
        elide: Text.ElideRight
    }
    TextEdit {
        id: valueText
        objectName: "valueText"
        // A long value wraps at the trailing edge instead of pushing the key out.
        width: Math.min(Math.ceil(valueMetrics.advanceWidth) + 1, row.width * 0.65)
        anchors.right: parent.right
        y: 3
        text: row.value
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        horizontalAlignment: TextEdit.AlignRight
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: row.valueColor
        selectionColor: Theme.alpha(Theme.accent, 0.35)
        selectedTextColor: row.valueColor
    }
}
