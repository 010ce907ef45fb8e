pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The networks this computer remembers, searchable, each with its password, QR code and
// forget buttons.
Card {
    id: card
    required property WiFiPage page
    Layout.fillHeight: false
    title: "Saved networks (" + card.page.savedCount + ")"
    symbol: "bookmark"
    tint: Theme.cpu

    RowLayout {
        spacing: 10
        Layout.fillWidth: true
        Symbol {
            name: "magnifyingglass"
            size: 12
            color: Theme.secondaryLabel
        }
        TextBox {
            objectName: "savedSearch"
            placeholderText: "Search saved networks"
            placeholderTextColor: Theme.tertiaryLabel
            text: card.page.search
            onTextEdited: card.page.search = text
            font.pixelSize: 13
            font.family: Theme.fontFamily
            background: null
            color: Theme.label
            Layout.fillWidth: true
        }
        PushButton {
            visible: card.page.search.length > 0
            symbol: "xmark.circle.fill"
            bordered: false
            onClicked: card.page.search = ""
        }
        BusyIndicator {
            objectName: "savedSpinner"
            visible: card.page.savedLoading
            running: visible
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
        }
        PushButton {
            text: "Refresh"
            symbol: "arrow.clockwise"
            onClicked: card.page.loadSaved()
        }
    }
    Rectangle {
        color: Theme.alpha(Theme.primary, 0.4 * 0.15)
        Layout.fillWidth: true
        Layout.preferredHeight: 1
    }
    ScrollList {
        visible: card.page.saved.length > 0
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(300, rows.implicitHeight)
        Column {
            id: rows
            objectName: "savedList"
            width: card.width - 2 * card.padding - 14
            RowKeys.enabled: true
            Repeater {
                model: card.page.saved
                SavedRow {
                    required property var modelData
                    network: modelData
                    page: card.page
                    list: rows
                    width: rows.width
                }
            }
        }
    }
    PlainText {
        objectName: "savedEmpty"
        visible: card.page.saved.length === 0
        text: card.page.savedEmptyText
        font.pixelSize: 12
        color: Theme.secondaryLabel
    }
    PlainText {
        text: "These are the networks this computer remembers, listed in the order the system prefers them. “Auto-join” means the system joins it by itself when it's in range. Rurodida asks the system for a password only when you click Show password — it is never saved, logged or sent anywhere."
        font.pixelSize: 11
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
