pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The process inspector: what the selected process is, its facts, load and open files, and
// Quit, Force Quit, Reveal and a copy of its description.
Rectangle {
    id: panel
    required property ProcessesPageModel page
    readonly property var p: page.processPanel
    color: Theme.windowBackground

    component Heading: PlainText {
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: Theme.secondaryLabel
    }
    component Mono: PlainText {
        font.family: "monospace"
        font.pixelSize: 11
        Layout.fillWidth: true
        elide: Text.ElideMiddle
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: flick.width - 32
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Image {
                    Layout.alignment: Qt.AlignTop
                    source: panel.p.icon ?? ""
                    sourceSize.width: 64
                    sourceSize.height: 64
                    Layout.preferredWidth: 36
                    Layout.preferredHeight: 36
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 3
                    PlainText {
                        objectName: "panelName"
                        Layout.fillWidth: true
                        text: panel.p.name ?? ""
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        // Broken only between words: laid out once while the panel opens with no
                        // width yet, a name broken anywhere keeps two lines' height and the line
                        // under it slides beneath the next card.
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        // One word longer than the panel is wide (a test program's name) ends in
                        // "…"; names of several words wrap.
                        property bool mayElide: true
                    }
                    RowLayout {
                        spacing: 6
                        KindBadge { text: panel.p.kind ?? ""; kindIndex: panel.p.kindIndex ?? 0; tooltip: panel.p.kindTooltip ?? "" }
                        PlainText { text: panel.p.pidText ?? ""; font.pixelSize: 11; color: Theme.secondaryLabel }
                    }
                }
                PushButton {
                    Layout.alignment: Qt.AlignTop
                    symbol: "xmark.circle.fill"
                    bordered: false
                    tint: Theme.tertiaryLabel
                    tinted: true
                    onClicked: panel.page.closeInspector()
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                PlainText { Layout.fillWidth: true; text: panel.p.whatTitle ?? ""; font.pixelSize: 13; font.weight: Font.DemiBold; wrapMode: Text.Wrap }
                PlainText { Layout.fillWidth: true; text: panel.p.whatDetail ?? ""; font.pixelSize: 12; color: Theme.secondaryLabel; wrapMode: Text.Wrap }
                RowLayout {
                    visible: panel.p.notRecommended === true
                    spacing: 4
                    Symbol { name: "exclamationmark.triangle.fill"; color: Theme.warn; size: 11 }
                    PlainText { text: "Part of the system — quitting it is not recommended."; font.pixelSize: 11; color: Theme.warn; wrapMode: Text.Wrap; Layout.fillWidth: true }
                }
            }

            Card {
                title: "Details"
                symbol: "info.circle"
                tint: Theme.grey
                Layout.fillHeight: false
                Repeater {
                    model: panel.p.facts ?? []
                    delegate: KeyValueRow {
                        required property var modelData
                        key: modelData.key
                        value: modelData.value
                    }
                }
            }

            Card {
                title: "Resources"
                symbol: "gauge.with.dots.needle.67percent"
                tint: Theme.cpu
                Layout.fillHeight: false
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 18
                    Metric { label: "CPU now"; value: panel.p.cpuNow ?? ""; color: Theme.cpu }
                    Metric { label: "Memory"; value: panel.p.memory ?? "" }
                    Metric { label: panel.p.energyLabel ?? ""; value: panel.p.energy ?? "" }
                }
                Sparkline {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 50
                    values: panel.page.cpuHistory
                    color: Theme.cpu
                    maxValue: 100
                }
                PlainText { text: panel.p.historyCaption ?? ""; font.pixelSize: 10; color: Theme.tertiaryLabel }
                Repeater {
                    model: panel.p.resources ?? []
                    delegate: KeyValueRow {
                        required property var modelData
                        key: modelData.key
                        value: modelData.value
                    }
                }
            }

            Card {
                title: "What it's using"
                symbol: "list.bullet.rectangle"
                tint: Theme.network
                Layout.fillHeight: false
                RowLayout {
                    visible: panel.p.filesLoaded !== true
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 8
                    BusyIndicator { implicitWidth: 18; implicitHeight: 18; running: parent.visible }
                    PlainText { text: "Checking open files and connections…"; font.pixelSize: 12; color: Theme.secondaryLabel }
                }
                ColumnLayout {
                    visible: panel.p.filesLoaded === true
                    Layout.fillWidth: true
                    spacing: 6
                    Heading { visible: (panel.p.connections ?? []).length > 0; text: "Network connections" }
                    Repeater {
                        model: panel.p.connections ?? []
                        delegate: RowLayout {
                            id: connection
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 6
                            Mono { text: connection.modelData.host; font.pixelSize: 11 }
                            PlainText { visible: connection.modelData.port.length > 0; text: connection.modelData.port; font.pixelSize: 11; color: Theme.secondaryLabel }
                            PlainText { text: connection.modelData.state; font.pixelSize: 10; color: connection.modelData.established ? Theme.good : Theme.secondaryLabel }
                        }
                    }
                    Heading { visible: (panel.p.listening ?? []).length > 0; text: "Listening (waiting for connections)" }
                    Repeater {
                        model: panel.p.listening ?? []
                        delegate: Mono { required property string modelData; text: modelData }
                    }
                    PlainText {
                        visible: (panel.p.emptyNote ?? "").length > 0
                        Layout.fillWidth: true
                        text: panel.p.emptyNote ?? ""
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                        wrapMode: Text.Wrap
                    }
                    Heading { visible: (panel.p.filesHeading ?? "").length > 0; text: panel.p.filesHeading ?? "" }
                    Repeater {
                        model: panel.p.openFiles ?? []
                        delegate: Mono { required property string modelData; text: modelData; color: Theme.secondaryLabel }
                    }
                    PlainText { visible: (panel.p.moreFiles ?? "").length > 0; text: panel.p.moreFiles ?? ""; font.pixelSize: 11; color: Theme.tertiaryLabel }
                    Heading { visible: (panel.p.command ?? "").length > 0; text: "Command" }
                    TextEdit {
                        visible: (panel.p.command ?? "").length > 0
                        Layout.fillWidth: true
                        text: panel.p.command ?? ""
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.WrapAnywhere
                        font.family: "monospace"
                        font.pixelSize: 11
                        color: Theme.secondaryLabel
                        Layout.maximumHeight: 4 * 15
                        clip: true
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 8
                    PushButton { objectName: "quitButton"; text: "Quit"; onClicked: panel.page.requestQuit(false) }
                    PushButton { objectName: "forceQuitButton"; text: "Force Quit"; onClicked: panel.page.requestQuit(true) }
                    PushButton { text: "Reveal"; onClicked: panel.page.reveal() }
                }
                PushButton {
                    text: "Copy info to clipboard"
                    symbol: "doc.on.doc"
                    bordered: false
                    tint: Theme.accent
                    tinted: true
                    onClicked: panel.page.copyInfo()
                }
                PlainText {
                    visible: (panel.p.systemNote ?? "").length > 0
                    Layout.fillWidth: true
                    text: panel.p.systemNote ?? ""
                    font.pixelSize: 11
                    color: Theme.tertiaryLabel
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
