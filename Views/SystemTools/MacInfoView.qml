pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// Computer Info: this computer's identity card — its hardware, its displays, its live status and
// a plain-text summary to copy. The serial stays masked until asked for.
Item {
    id: view
    // The screen's own state; view tests hand in one of theirs.
    property MacInfoPageModel page: MacInfoPageModel {}
    readonly property var specs: view.page.specs

    Component.onCompleted: view.page.start()

    component SerialRow: RowLayout {
        id: serialRow
        property string serial
        readonly property bool showByDefault: Prefs.privacyShowSerial
        property bool revealed: false
        spacing: 6
        Layout.fillWidth: true
        Layout.topMargin: 3
        Layout.bottomMargin: 3

        PlainText {
            text: "Serial number"
            font.pixelSize: 13
            color: Theme.secondaryLabel
            Layout.fillWidth: true
        }
        TextEdit {
            objectName: "serialText"
            visible: serialRow.showByDefault || serialRow.revealed
            text: serialRow.serial.length > 0 ? serialRow.serial : "—"
            readOnly: true
            selectByMouse: true
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.label
            selectionColor: Theme.alpha(Theme.accent, 0.35)
        }
        PlainText {
            objectName: "serialMask"
            visible: !serialRow.showByDefault && !serialRow.revealed
            text: view.page.mask(serialRow.serial)
            font.pixelSize: 13
            color: Theme.secondaryLabel
        }
        PushButton {
            objectName: "revealSerial"
            visible: !serialRow.showByDefault && !serialRow.revealed && serialRow.serial.length > 0
            symbol: "eye"
            bordered: false
            onClicked: serialRow.revealed = true
            HoverHandler { id: revealHover; cursorShape: Qt.PointingHandCursor }
            HelpTip {
                visible: revealHover.hovered
                text: "Show serial number"
            }
        }
    }

    ScrollPage {
        anchors.fill: parent

        RowLayout {
            spacing: 20
            Layout.fillWidth: true
            Symbol {
                name: view.page.computerSymbol
                size: 72
                color: Theme.secondaryLabel
            }
            ColumnLayout {
                spacing: 4
                Layout.fillWidth: true
                PlainText {
                    objectName: "title"
                    text: view.page.title
                    font.pixelSize: 26
                    font.bold: true
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                PlainText {
                    text: view.page.osLine
                    color: Theme.secondaryLabel
                }
                PlainText {
                    text: view.page.hostName
                    color: Theme.secondaryLabel
                }
            }
            PushButton {
                objectName: "copySpecs"
                text: view.page.copied ? "Copied!" : "Copy Specs"
                enabled: view.page.loaded
                onClicked: view.page.copySpecs()
            }
        }

        RowLayout {
            visible: !view.page.loaded
            spacing: 10
            Layout.fillWidth: true
            BusyIndicator {
                implicitWidth: 24
                implicitHeight: 24
                running: parent.visible
            }
            PlainText {
                text: "Reading hardware…"
                color: Theme.secondaryLabel
            }
        }

        Card {
            objectName: "hardwareCard"
            visible: view.page.loaded
            Layout.fillHeight: false
            title: "Hardware"
            symbol: "cpu"
            tint: Theme.cpu
            ColumnLayout {
                spacing: 0
                Layout.fillWidth: true
                KeyValueRow { key: "Model"; value: view.specs.model ?? "" }
                KeyValueRow { key: "Processor"; value: view.specs.chip ?? "" }
                KeyValueRow {
                    visible: (view.specs.cores ?? "").length > 0
                    key: "Cores"
                    value: view.specs.cores ?? ""
                }
                KeyValueRow { key: "Memory"; value: view.specs.memory ?? "" }
                Repeater {
                    model: view.specs.gpus ?? []
                    delegate: KeyValueRow {
                        required property string modelData
                        objectName: "graphicsRow"
                        key: "Graphics"
                        value: modelData
                    }
                }
                SerialRow { serial: view.specs.serial ?? "" }
                KeyValueRow {
                    visible: (view.specs.bootROM ?? "").length > 0
                    key: "Firmware"
                    value: view.specs.bootROM ?? ""
                }
            }
        }

        Card {
            objectName: "displaysCard"
            visible: view.page.loaded && (view.specs.displays ?? []).length > 0
            Layout.fillHeight: false
            title: "Displays"
            symbol: "display"
            tint: Theme.memory
            ColumnLayout {
                spacing: 0
                Layout.fillWidth: true
                Repeater {
                    model: view.specs.displays ?? []
                    delegate: KeyValueRow {
                        required property var modelData
                        key: modelData.key
                        value: modelData.value
                    }
                }
            }
        }

        Card {
            objectName: "statusCard"
            Layout.fillHeight: false
            title: "Status"
            symbol: "info.circle"
            tint: Theme.grey
            // A column, not a layout: the rows' heights follow their wrapping values, and a layout
            // told of that from inside its own arranging ends the program (Qt 6.4).
            Column {
                id: statusRows
                Layout.fillWidth: true
                Repeater {
                    model: view.page.status
                    delegate: KeyValueRow {
                        required property var modelData
                        width: statusRows.width
                        key: modelData.key
                        value: modelData.value
                    }
                }
            }
        }

        Card {
            objectName: "warrantyCard"
            visible: view.page.appleHardware
            Layout.fillHeight: false
            title: "Warranty & support"
            symbol: "wrench.and.screwdriver"
            tint: Theme.grey
            RowLayout {
                spacing: 8
                PushButton {
                    text: "Check Apple coverage"
                    onClicked: view.page.checkCoverage()
                }
                PushButton {
                    text: "Apple Support"
                    onClicked: view.page.openSupport()
                }
            }
            PlainText {
                text: "Your serial number is copied when you click “Check Apple coverage”."
                font.pixelSize: 11
                color: Theme.secondaryLabel
            }
        }
    }
}
