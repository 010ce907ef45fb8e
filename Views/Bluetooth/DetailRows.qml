pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// A titled list of labelled values, as the controller card shows its groups.
ColumnLayout {
    id: rows
    property string title
    property var pairs: []
    spacing: 5

    PlainText {
        text: rows.title.toUpperCase()
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: Theme.secondaryLabel
    }
    Repeater {
        model: rows.pairs
        delegate: RowLayout {
            id: line
            required property var modelData
            spacing: 8
            PlainText { text: line.modelData.key; font.pixelSize: 12; color: Theme.secondaryLabel }
            PlainText { text: line.modelData.value; font.pixelSize: 12 }
        }
    }
}
