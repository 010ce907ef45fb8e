pragma ComponentBehavior: Bound

import QtQuick
import Rurodida

// The histogram's buckets as clickable rows: label, then size · count; a click reports the row.
Column {
    id: table
    // {label, text, help}
    property var rows: []
    signal select(int index)

    width: Math.min(520, parent ? parent.width : 520)
    spacing: 2

    Repeater {
        model: table.rows
        delegate: StorageLinkRow {
            id: row
            required property var modelData
            required property int index
            width: table.width
            help: modelData.help
            onActivated: table.select(row.index)
            Item {
                width: parent.width
                height: label.implicitHeight
                PlainText {
                    id: label
                    text: row.modelData.label
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                }
                PlainText {
                    anchors.right: parent.right
                    text: row.modelData.text
                    font.pixelSize: 12
                }
            }
        }
    }
}
