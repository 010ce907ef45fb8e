import QtQuick
import QtQuick.Layouts
import Rurodida

// The link's properties as a table.
Card {
    id: card
    required property WiFiPage page
    Layout.fillHeight: false
    Layout.fillWidth: true
    title: "Connection details"
    symbol: "list.bullet"
    tint: Theme.grey

    ColumnLayout {
        spacing: 0
        Layout.fillWidth: true
        Repeater {
            model: card.page.wifi.details ?? []
            KeyValueRow {
                required property var modelData
                key: modelData.key
                value: modelData.value
                valueColor: Theme.named(modelData.color)
            }
        }
    }
}
