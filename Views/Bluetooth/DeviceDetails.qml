pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// A device's identity, signal and status rows, with the full address behind a button.
Rectangle {
    id: section
    required property BluetoothPage page
    required property var device

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 20
    radius: 10
    color: Theme.alpha(Theme.primary, 0.04)

    component Row: RowLayout {
        id: line
        property string key
        property string value
        spacing: 8
        PlainText {
            text: line.key
            font.pixelSize: 12
            color: Theme.secondaryLabel
            Layout.preferredWidth: 90
        }
        TextEdit {
            text: line.value
            readOnly: true
            selectByMouse: true
            font.pixelSize: 12
            color: Theme.label
        }
    }

    ColumnLayout {
        id: column
        x: 10
        y: 10
        width: section.width - 20
        spacing: 6
        Row { key: "Type"; value: section.device.typeText }
        RowLayout {
            spacing: 6
            Row { key: "Address"; value: section.device.address }
            TipButton {
                visible: section.device.hasAddress
                bordered: false
                symbol: section.device.revealed ? "eye.slash" : "eye"
                tip: section.device.revealed ? "Hide the address" : "Show the full address"
                onClicked: section.page.toggle("revealed", section.device.id)
            }
        }
        Repeater {
            model: section.device.rows.slice(1)
            delegate: Row {
                required property var modelData
                key: modelData.key
                value: modelData.value
            }
        }
    }
}
