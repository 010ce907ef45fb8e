pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// One display's card: its pills and facts, its brightness and its resolution picker.
Card {
    id: card
    required property var display
    property bool showAllModes: false
    property bool pending: false
    signal showAllToggled(bool on)

    readonly property var picker: card.display.picker
    readonly property bool hasPicker: card.picker.tiles !== undefined

    title: card.display.name
    symbol: card.display.symbol
    tint: Theme.cpu
    Layout.fillHeight: false

    function tintFor(name: string): color {
        switch (name) {
        case "cpu": return Theme.cpu
        case "network": return Theme.network
        case "upload": return Theme.upload
        case "memory": return Theme.memory
        default: return Theme.secondaryLabel
        }
    }

    RowLayout {
        spacing: 6
        Repeater {
            model: card.display.pills
            delegate: Pill {
                required property var modelData
                text: modelData.text
                color: card.tintFor(modelData.tint)
            }
        }
    }

    GridLayout {
        columns: 3
        columnSpacing: 12
        rowSpacing: 12
        Layout.fillWidth: true
        Repeater {
            model: card.display.metrics
            delegate: Metric {
                required property var modelData
                label: modelData.label
                value: modelData.value
                Layout.fillWidth: true
                Layout.preferredWidth: 10
            }
        }
    }

    RowLayout {
        objectName: "brightnessRow"
        visible: card.display.brightness !== undefined
        spacing: 10
        Layout.fillWidth: true
        PlainText {
            text: "Brightness"
            font.pixelSize: 12
            color: Theme.secondaryLabel
            Layout.preferredWidth: 90
        }
        Symbol { name: "sun.min"; color: Theme.secondaryLabel }
        ValueSlider {
            from: 0
            to: 1
            value: card.display.brightness ?? 0
            Layout.fillWidth: true
            onMoved: DisplayController.setBrightness(value, card.display.id)
        }
        Symbol { name: "sun.max.fill"; color: Theme.secondaryLabel }
        PlainText {
            text: Formatters.percent(card.display.brightness ?? 0, 0)
            font.pixelSize: 12
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 44
        }
    }
    PlainText {
        objectName: "monitorHint"
        visible: card.display.monitorHint
        text: "Use the buttons on the monitor to change its brightness — the system can't set it for this display."
        font.pixelSize: 12
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }

    Rectangle {
        visible: card.hasPicker
        color: Theme.alpha(Theme.primary, 0.1)
        implicitHeight: 1
        Layout.fillWidth: true
    }
    RowLayout {
        visible: card.hasPicker
        Layout.fillWidth: true
        PlainText {
            text: "Resolution"
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: Theme.secondaryLabel
        }
        Item { Layout.fillWidth: true }
        TickBox {
            visible: card.display.hiDPI
            text: "Show low-resolution sizes too"
            font.pixelSize: 11
            checked: card.showAllModes
            onToggled: card.showAllToggled(checked)
        }
    }
    PlainText {
        visible: card.hasPicker
        text: card.picker.hint ?? ""
        font.pixelSize: 11
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    GridLayout {
        objectName: "sizeGrid"
        visible: card.hasPicker
        // From the card's width, not the grid's own: the grid is never laid out narrower than its
        // columns' minimum, so a count read from its width would never drop as the window narrows.
        columns: Math.max(1, Math.floor((card.width - 2 * card.padding + 8) / 158))
        columnSpacing: 8
        rowSpacing: 8
        Layout.fillWidth: true
        Repeater {
            model: card.picker.tiles ?? []
            delegate: Rectangle {
                id: tile
                required property var modelData
                objectName: "sizeTile"
                radius: 8
                color: tile.modelData.current ? Theme.alpha(Theme.cpu, 0.18) : Theme.alpha(Theme.primary, 0.05)
                border.width: 1
                border.color: tile.modelData.current ? Theme.alpha(Theme.cpu, 0.6) : "transparent"
                opacity: card.pending ? 0.5 : 1
                implicitHeight: tileText.implicitHeight + 12
                Layout.fillWidth: true
                Layout.minimumWidth: 150
                ColumnLayout {
                    id: tileText
                    anchors.centerIn: parent
                    spacing: 2
                    PlainText {
                        text: tile.modelData.title
                        font.pixelSize: 12
                        font.weight: tile.modelData.current ? Font.DemiBold : Font.Normal
                        Layout.alignment: Qt.AlignHCenter
                    }
                    PlainText {
                        text: tile.modelData.detail
                        font.pixelSize: 10
                        color: Theme.secondaryLabel
                        Layout.alignment: Qt.AlignHCenter
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: !card.pending
                    cursorShape: tile.modelData.current ? Qt.ArrowCursor : Qt.PointingHandCursor
                    onClicked: if (!tile.modelData.current) DisplaysPageModel.applyMode(card.display.id, tile.modelData.mode)
                }
            }
        }
    }
    RowLayout {
        objectName: "rateRow"
        visible: card.hasPicker && (card.picker.rates ?? []).length >= 2
        spacing: 8
        PlainText {
            text: "Refresh rate"
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
        Repeater {
            model: card.picker.rates ?? []
            delegate: PushButton {
                required property var modelData
                text: modelData.title
                fontSize: 11
                tinted: modelData.current
                enabled: !modelData.current && !card.pending
                onClicked: DisplaysPageModel.applyMode(card.display.id, modelData.mode)
            }
        }
    }
}
