pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// Label and value rows in as many columns of at least 220 as the width allows.
GridLayout {
    id: grid
    // [{label, value, color, tip}]
    property var rows: []

    Layout.fillWidth: true
    columns: Math.max(1, Math.floor((width + 12) / (220 + 12)))
    columnSpacing: 12
    rowSpacing: 6

    Repeater {
        model: grid.rows
        delegate: RowLayout {
            id: line
            required property var modelData
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 8
            PlainText {
                text: line.modelData.label
                font.pixelSize: 13
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
            }
            PlainText {
                text: line.modelData.value
                font.pixelSize: 13
                color: line.modelData.color
            }
            HoverHandler { id: hover }
            HelpTip {
                visible: hover.hovered && (line.modelData.tip || "").length > 0
                text: line.modelData.tip || ""
            }
        }
    }
}
