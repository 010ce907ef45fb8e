pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// Ports & Dev Servers: what of the user's listens for connections, which of it is a development
// server, and a way to open, reveal or stop one. Reloads every ten seconds while shown.
Item {
    id: view
    // The screen's own state; view tests hand in one of theirs.
    property PortsPage page: PortsPage {}

    Component.onCompleted: view.page.reload()
    Timer {
        interval: 10000
        repeat: true
        running: true
        onTriggered: view.page.reload()
    }

    // A port of the list: Return opens the server in the browser (or its project folder).
    component PortRow: Item {
        id: row
        required property var port
        required property Item list
        Layout.fillWidth: true
        implicitHeight: cells.implicitHeight + 6
        function keyOpen() {
            if (row.port.canOpen)
                Qt.openUrlExternally("http://localhost:" + row.port.port)
            else if (row.port.projectPath.length > 0)
                Qt.openUrlExternally("file://" + encodeURI(row.port.projectPath))
        }
        RowFocus { list: row.list }
    RowLayout {
        id: cells
        anchors.fill: parent
        anchors.topMargin: 3
        anchors.bottomMargin: 3
        spacing: 12

        PlainText {
            text: ":" + row.port.port
            font.family: Theme.digitFamily
            font.pixelSize: 15
            font.bold: true
            Layout.preferredWidth: 72
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            RowLayout {
                spacing: 6
                PlainText {
                    text: row.port.name
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                Pill {
                    objectName: "wellKnownPill"
                    visible: row.port.wellKnown.length > 0
                    text: row.port.wellKnown
                    color: Theme.grey
                }
                Pill {
                    objectName: "idlePill"
                    visible: row.port.idle
                    text: "Idle"
                    color: Theme.warn
                }
            }
            PlainText {
                text: row.port.details
                font.pixelSize: 12
                color: Theme.secondaryLabel
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            PlainText {
                objectName: "projectPath"
                visible: row.port.projectPath.length > 0
                text: row.port.projectPath
                font.family: "monospace"
                font.pixelSize: 11
                color: Theme.tertiaryLabel
                elide: Text.ElideLeft
                Layout.fillWidth: true
            }
        }
        PushButton {
            objectName: "openButton"
            visible: row.port.canOpen
            text: "Open"
            onClicked: Qt.openUrlExternally("http://localhost:" + row.port.port)
        }
        PushButton {
            objectName: "folderButton"
            visible: row.port.projectPath.length > 0
            symbol: "folder"
            onClicked: Qt.openUrlExternally("file://" + encodeURI(row.port.projectPath))
        }
        PushButton {
            objectName: "stopButton"
            visible: row.port.canStop
            text: "Stop…"
            onClicked: view.page.askStop(row.port.id)
        }
    }
    }

    ScrollPage {
        anchors.fill: parent

        RowLayout {
            Layout.fillWidth: true
            PageHeader {
                title: "Ports & Dev Servers"
                subtitle: "What's listening for connections on your computer"
                Layout.fillWidth: true
            }
            PushButton {
                objectName: "reloadButton"
                symbol: "arrow.clockwise"
                onClicked: view.page.reload()
            }
        }

        RowLayout {
            spacing: 16
            Layout.fillWidth: true
            Card {
                Layout.fillHeight: false
                Metric { label: "Listening ports"; value: String(view.page.figures.listening ?? 0) }
            }
            Card {
                Layout.fillHeight: false
                Metric { label: "Dev servers"; value: String(view.page.figures.servers ?? 0); color: Theme.cpu }
            }
            Card {
                Layout.fillHeight: false
                Metric { label: "Idle dev servers"; value: String(view.page.figures.idle ?? 0); color: Theme.warn }
            }
            Card {
                Layout.fillHeight: false
                Metric { label: "Memory used by servers"; value: view.page.figures.memory ?? "" }
            }
        }

        Item {
            visible: view.page.loading && view.page.ports.length === 0
            Layout.fillWidth: true
            implicitHeight: 36
            BusyIndicator {
                anchors.centerIn: parent
                implicitWidth: 28
                implicitHeight: 28
                running: parent.visible
            }
        }
        Card {
            objectName: "emptyCard"
            visible: !view.page.loading && view.page.ports.length === 0
            Layout.fillHeight: false
            PlainText {
                text: "Nothing is listening for connections right now."
                color: Theme.secondaryLabel
            }
        }
        Card {
            id: listeningCard
            objectName: "listeningCard"
            // With nothing listening the card above says so; an empty list under it would not.
            visible: view.page.ports.length > 0
            Layout.fillHeight: false
            title: "Listening"
            symbol: "point.3.connected.trianglepath.dotted"
            tint: Theme.cpu
            RowKeys.enabled: true
            RowKeys.nested: true
            Repeater {
                model: view.page.ports
                delegate: PortRow {
                    required property var modelData
                    port: modelData
                    list: listeningCard
                }
            }
        }
        PlainText {
            objectName: "portsFootnote"
            text: view.page.footnote
            font.pixelSize: 12
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    Sheet {
        id: confirmDialog
        objectName: "stopDialog"
        shown: view.page.confirm.title !== undefined
        title: view.page.confirm.title ?? ""
        message: view.page.confirm.message ?? ""
        buttons: ["Stop process", "Cancel"]
        destructive: true
        onChosen: index => index === 0 ? view.page.confirmStop() : view.page.cancelStop()
    }
}
