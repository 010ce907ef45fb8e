pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// One cleanup category: its tick, symbol, title and verdict, total, and its items when open.
Card {
    id: card
    required property var category
    property bool open: false
    // The item whose keys walk the rows of every card.
    property Item list: null
    signal toggleExpand()
    signal tickCategory(bool on)
    signal tickItem(string path, bool on)
    signal reveal(string path)

    Layout.fillHeight: false

    // The category's own row: Space ticks it, Return opens or closes its list of items.
    Item {
        id: head
        Layout.fillWidth: true
        implicitHeight: headRow.implicitHeight
        function keyToggle() { if (card.category.checkable) card.tickCategory(!card.category.allTicked) }
        function keyOpen() { card.toggleExpand() }
        RowFocus { list: card.list }
    RowLayout {
        id: headRow
        anchors.fill: parent
        spacing: 12
        TickBox {
            objectName: "categoryCheck"
            // A category of listed-only items keeps the place, with nothing to tick.
            opacity: card.category.checkable ? 1 : 0
            enabled: card.category.checkable
            checked: card.category.allTicked
            onClicked: card.tickCategory(checked)
        }
        Symbol {
            name: card.category.symbol
            color: Theme.accent
            size: 18
            Layout.preferredWidth: 26
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            RowLayout {
                spacing: 8
                PlainText {
                    text: card.category.title
                    font.weight: Font.DemiBold
                    font.pixelSize: 13
                }
                Pill {
                    text: card.category.verdict
                    color: card.category.safe ? Theme.good : Theme.warn
                }
            }
            PlainText {
                text: card.category.detail
                font.pixelSize: 12
                color: Theme.secondaryLabel
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
        }
        PlainText {
            text: Formatters.bytes(card.category.total, 1)
            font.pixelSize: 16
            font.weight: Font.Bold
        }
        PushButton {
            objectName: "expandButton"
            bordered: false
            symbol: card.open ? "chevron.up" : "chevron.down"
            onClicked: card.toggleExpand()
        }
    }
    }

    Rectangle {
        visible: card.open
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.alpha(Theme.primary, 0.1)
    }

    Repeater {
        model: card.open ? card.category.items : []
        // An item's row: Space ticks it, Return shows it in the file manager.
        delegate: Item {
            id: row
            required property var modelData
            Layout.fillWidth: true
            Layout.leftMargin: 34
            implicitHeight: itemRow.implicitHeight
            function keyToggle() { if (row.modelData.removable) card.tickItem(row.modelData.path, !row.modelData.selected) }
            function keyOpen() { card.reveal(row.modelData.path) }
            RowFocus { list: card.list }
        RowLayout {
            id: itemRow
            anchors.fill: parent
            spacing: 8
            TickBox {
                visible: row.modelData.removable
                checked: row.modelData.selected
                onClicked: card.tickItem(row.modelData.path, checked)
            }
            Symbol {
                visible: !row.modelData.removable
                name: "lock"
                color: Theme.secondaryLabel
                size: 12
                Layout.preferredWidth: 28
            }
            PlainText {
                text: FileNames.display(row.modelData.name)
                font.pixelSize: 12
                elide: Text.ElideMiddle
                Layout.fillWidth: true
            }
            PlainText {
                text: Formatters.bytes(row.modelData.size, 1)
                font.pixelSize: 12
                color: Theme.secondaryLabel
            }
            PushButton {
                bordered: false
                symbol: "magnifyingglass"
                onClicked: card.reveal(row.modelData.path)
            }
        }
        }
    }
}
