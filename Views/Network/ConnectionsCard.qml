pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The open connections, merged: which app talks to which host, on which port and protocol,
// in which state, with the host's name once it is known.
Card {
    id: card
    required property NetworkPageModel page
    title: "Active connections"
    symbol: "point.3.connected.trianglepath.dotted"
    tint: Theme.network

    RowLayout {
        spacing: 12
        Layout.fillWidth: true
        PlainText { text: card.page.connections.connectionSummary; font.pixelSize: 12; font.weight: Font.Medium }
        Item { Layout.fillWidth: true }
        TickBox {
            id: local
            text: "Show ones inside this computer"
            checked: card.page.showLocal
            font.pixelSize: 11
            onToggled: card.page.showLocal = checked
            // The label in the theme's colours, readable in the dark appearance too.
            contentItem: PlainText {
                text: local.text
                font.pixelSize: 11
                leftPadding: local.indicator.width + local.spacing
                verticalAlignment: Text.AlignVCenter
            }
        }
        TextBox {
            objectName: "connectionFilter"
            placeholderText: "Filter"
            text: card.page.filter
            font.pixelSize: 11
            selectByMouse: true
            Layout.preferredWidth: 140
            onTextEdited: card.page.filter = text
        }
    }
    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        component Heading: PlainText {
            font.pixelSize: 10
            font.weight: Font.DemiBold
            color: Theme.secondaryLabel
        }
        Heading { text: "App"; Layout.fillWidth: true; Layout.preferredWidth: 1 }
        Heading { text: "Talking to"; Layout.fillWidth: true; Layout.preferredWidth: 1 }
        Heading { text: "Port"; horizontalAlignment: Text.AlignRight; Layout.preferredWidth: 52 }
        Heading { text: "Protocol"; horizontalAlignment: Text.AlignRight; Layout.preferredWidth: 66 }
        Heading { text: "State"; horizontalAlignment: Text.AlignRight; Layout.preferredWidth: 92 }
    }
    ListView {
        visible: card.page.connections.connectionRows.length > 0
        clip: true
        model: card.page.connections.connectionRows
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Layout.fillWidth: true
        Layout.preferredHeight: card.page.connections.connectionListHeight
        delegate: ConnectionRow { width: ListView.view.width }
    }
    PlainText {
        visible: card.page.connections.connectionRows.length === 0
        text: card.page.connections.connectionMessage
        font.pixelSize: 12
        color: Theme.secondaryLabel
        Layout.topMargin: 8
        Layout.bottomMargin: 8
    }
    PlainText {
        text: "Sampled every 4 seconds while this screen is open. The system only lets Rurodida see connections made by your own apps — and it never sees what is sent through them. Listening ports are on Ports & Servers."
        font.pixelSize: 11
        color: Theme.tertiaryLabel
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }
}
