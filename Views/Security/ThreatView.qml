pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// Malware Check: scans, on request (or at once with the autoRun launch argument), where unwanted
// software settles, explains each finding, and moves what the user picks to the Trash.
ScrollPage {
    id: page

    // info, review, suspicious, adware
    function severityColor(severity: int): color {
        return severity === 3 ? Theme.bad : severity === 2 ? Theme.warn
             : severity === 1 ? (Theme.dark ? "#0a84ff" : "#007aff") : Theme.grey
    }
    function severitySymbol(severity: int): string {
        return severity === 3 ? "ladybug.fill" : severity === 2 ? "exclamationmark.triangle.fill"
             : severity === 1 ? "eye.fill" : "info.circle.fill"
    }
    function severityLabel(severity: int): string {
        return severity === 3 ? "Adware" : severity === 2 ? "Suspicious" : severity === 1 ? "Review" : "FYI"
    }

    ThreatPageModel {
        id: screen
    }

    Component.onCompleted: if (screen.autoRun && !screen.scanned) screen.scan()

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        PageHeader {
            Layout.fillWidth: true
            title: "Malware Check"
            subtitle: "Looks for adware and suspicious background items in the places malware hides on this computer"
        }
        PushButton {
            objectName: "scanButton"
            symbol: "shield.lefthalf.filled"
            text: screen.scanning ? "Scanning\u2026" : screen.scanned ? "Scan Again" : "Scan Now"
            tinted: true
            tint: Theme.accent
            enabled: !screen.scanning
            onClicked: screen.scan()
        }
    }

    ColumnLayout {
        visible: screen.scanning
        Layout.fillWidth: true
        Layout.margins: 8
        spacing: 6
        ProgressBar {
            Layout.fillWidth: true
            indeterminate: true
        }
        PlainText {
            Layout.alignment: Qt.AlignHCenter
            text: "Checking background items, apps, browser policies and browser extensions\u2026"
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
    }

    ScanPrompt {
        objectName: "scanPrompt"
        visible: !screen.scanning && !screen.scanned
        symbol: "shield.lefthalf.filled"
        title: "Nothing scanned yet"
        text: "Click Scan Now to check background items, apps, browser policies and browser extensions. The scan only reads \u2014 nothing is changed or removed."
    }

    Card {
        objectName: "summaryCard"
        visible: screen.scanned && !screen.scanning
        Layout.fillWidth: true
        Layout.fillHeight: false
        RowLayout {
            spacing: 16
            Symbol {
                name: screen.serious === 0 ? "checkmark.shield.fill" : "exclamationmark.shield.fill"
                color: screen.serious === 0 ? Theme.good : Theme.bad
                size: 40
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                PlainText {
                    objectName: "headline"
                    text: screen.headline
                    font.pixelSize: 20
                    font.bold: true
                }
                PlainText {
                    objectName: "detailLine"
                    Layout.fillWidth: true
                    text: screen.detailLine
                    color: Theme.secondaryLabel
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    Repeater {
        model: screen.findings
        delegate: Card {
            id: findingCard
            required property var modelData
            required property int index
            readonly property int severity: modelData.severity
            readonly property bool hasPath: modelData.path.length > 0
            objectName: "finding"
            Layout.fillWidth: true
            Layout.fillHeight: false
            RowLayout {
                spacing: 12
                Item {
                    Layout.preferredWidth: 26
                    Layout.preferredHeight: 24
                    Layout.alignment: Qt.AlignTop
                    Symbol {
                        anchors.centerIn: parent
                        name: page.severitySymbol(findingCard.severity)
                        color: page.severityColor(findingCard.severity)
                        size: 20
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 3
                    RowLayout {
                        spacing: 8
                        PlainText {
                            Layout.maximumWidth: findingCard.width * 0.6
                            text: findingCard.modelData.title
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                        }
                        Pill {
                            text: page.severityLabel(findingCard.severity)
                            color: page.severityColor(findingCard.severity)
                        }
                    }
                    PlainText {
                        Layout.fillWidth: true
                        text: findingCard.modelData.reason
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                        wrapMode: Text.Wrap
                    }
                    TextEdit {
                        visible: findingCard.hasPath
                        Layout.fillWidth: true
                        text: FileNames.displayPath(findingCard.modelData.path)
                        readOnly: true
                        selectByMouse: true
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.WrapAnywhere
                        font.family: "monospace"
                        font.pixelSize: 11
                        color: Theme.tertiaryLabel
                    }
                }
                PushButton {
                    objectName: "revealButton"
                    visible: findingCard.hasPath
                    Layout.alignment: Qt.AlignTop
                    text: "Reveal"
                    onClicked: screen.reveal(findingCard.modelData.path)
                }
                PushButton {
                    objectName: "trashButton"
                    visible: findingCard.hasPath && findingCard.severity >= 2 && findingCard.modelData.canRemove
                    enabled: !screen.removing
                    Layout.alignment: Qt.AlignTop
                    text: "Move to Trash\u2026"
                    tinted: true
                    tint: Theme.bad
                    onClicked: screen.requestRemove(findingCard.index)
                }
            }
        }
    }

    PlainText {
        Layout.fillWidth: true
        text: "This check is transparent: it only flags things and explains why. Nothing is removed without your confirmation, and removed items go to the Trash."
        font.pixelSize: 12
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
    }

    ThreatDialog {
        objectName: "confirmDialog"
        warning: true
        heading: screen.confirmTitle
        detail: screen.confirmText
        buttons: ["Move to Trash", "Cancel"]
        onChosen: button => button === 0 ? screen.confirmRemove() : screen.cancelRemove()
    }

    ThreatDialog {
        objectName: "messageDialog"
        heading: screen.message
        buttons: ["OK"]
        onChosen: screen.dismissMessage()
    }
}
