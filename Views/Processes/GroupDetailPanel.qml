pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The app inspector: the app's totals and every one of its processes, with Quit, Force Quit and
// Reveal.
Rectangle {
    id: panel
    required property ProcessesPageModel page
    readonly property var g: page.groupPanel
    color: Theme.windowBackground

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
                    source: panel.g.icon ?? ""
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
                        Layout.fillWidth: true
                        text: panel.g.name ?? ""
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
                    PlainText { text: panel.g.count ?? ""; font.pixelSize: 11; color: Theme.secondaryLabel }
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

            Card {
                title: "Totals"
                symbol: "sum"
                tint: Theme.grey
                Layout.fillHeight: false
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 18
                    Metric { label: "CPU"; value: panel.g.cpu ?? ""; color: Theme.cpu }
                    Metric { label: "Memory"; value: panel.g.memory ?? "" }
                    Metric { label: "Disk"; value: panel.g.disk ?? "" }
                }
            }

            Card {
                title: "Processes"
                symbol: "list.bullet"
                tint: Theme.grey
                Layout.fillHeight: false
                Repeater {
                    model: panel.g.processes ?? []
                    delegate: RowLayout {
                        id: process
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 8
                        PlainText {
                            text: process.modelData.name
                            font.pixelSize: 12
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                            // A member's name longer than the panel is wide (a test program's) ends in "…".
                            property bool mayElide: true
                        }
                        // What tells apart members of one name.
                        PlainText {
                            visible: text !== ""
                            text: process.modelData.tell ?? ""
                            font.pixelSize: 11
                            color: Theme.secondaryLabel
                        }
                        PlainText { text: process.modelData.cpu; font.pixelSize: 12; horizontalAlignment: Text.AlignRight; Layout.preferredWidth: 55 }
                        PlainText { text: process.modelData.memory; font.pixelSize: 12; color: Theme.secondaryLabel; horizontalAlignment: Text.AlignRight; Layout.preferredWidth: 70 }
                    }
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                PushButton { text: "Quit"; onClicked: panel.page.requestQuit(false) }
                PushButton { text: "Force Quit"; onClicked: panel.page.requestQuit(true) }
                PushButton { visible: panel.g.canReveal === true; text: "Reveal"; onClicked: panel.page.reveal() }
            }
        }
    }
}
