import QtQuick
import QtQuick.Layouts
import Rurodida

// One labelled fact of the details card: the value on the right of its label, an optional note
// under it and a hairline below. `trailing` replaces the value text (a button, an eye).
ColumnLayout {
    id: row
    property string label
    property string value
    property string note
    property color valueColor: Theme.label
    default property alias trailing: extra.data
    spacing: 0
    Layout.fillWidth: true

    RowLayout {
        spacing: 0
        Layout.fillWidth: true
        PlainText { text: row.label; font.pixelSize: 12; color: Theme.secondaryLabel }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 12 }
        TextEdit {
            visible: row.value.length > 0
            text: row.value
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: row.valueColor
            horizontalAlignment: Text.AlignRight
            Layout.maximumWidth: 260
        }
        Row {
            id: extra
            spacing: 6
        }
    }
    PlainText {
        visible: row.note.length > 0
        text: row.note
        font.pixelSize: 10
        color: Theme.tertiaryLabel
        wrapMode: Text.Wrap
        // Its width comes from the column alone: a width asked for by the text itself would
        // lay the two columns out again each time the wrapped text's height changes.
        Layout.fillWidth: true
        Layout.preferredWidth: 1
    }
    Rectangle {
        color: Theme.alpha(Theme.primary, 0.25)
        opacity: 0.4
        Layout.topMargin: 5
        Layout.bottomMargin: 6
        Layout.fillWidth: true
        Layout.preferredHeight: 1
    }
}
