pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// Security Check: reads this computer's protection settings whenever the screen is shown and
// judges each in plain words; a button opens the settings panel where one exists.
ScrollPage {
    id: page

    // good, warn, bad, info, unknown
    function statusColor(status: int): color {
        return status === 0 ? Theme.good : status === 1 ? Theme.warn : status === 2 ? Theme.bad
             : status === 3 ? (Theme.dark ? "#0a84ff" : "#007aff") : Theme.grey
    }
    function statusSymbol(status: int): string {
        return ["checkmark.shield.fill", "exclamationmark.shield.fill", "xmark.shield.fill",
                "info.circle.fill", "questionmark.circle.fill"][status] ?? "questionmark.circle.fill"
    }

    SecurityPageModel {
        id: screen
    }

    Component.onCompleted: screen.reload()

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        PageHeader {
            Layout.fillWidth: true
            title: "Security Check"
            subtitle: "Is your computer protected? Plain-English answers, one-click fixes"
        }
        PushButton {
            objectName: "reloadButton"
            symbol: "arrow.clockwise"
            onClicked: screen.reload()
        }
    }

    ColumnLayout {
        visible: screen.loading
        Layout.fillWidth: true
        spacing: 6
        ProgressBar {
            Layout.fillWidth: true
            indeterminate: true
        }
        PlainText {
            Layout.alignment: Qt.AlignHCenter
            text: "Checking\u2026"
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
    }

    Card {
        objectName: "summaryCard"
        visible: screen.total > 0
        Layout.fillWidth: true
        Layout.fillHeight: false
        RowLayout {
            spacing: 20
            RingGauge {
                Layout.preferredWidth: 100
                Layout.preferredHeight: 100
                value: screen.total > 0 ? screen.passed / screen.total : 0
                color: screen.improve === 0 ? Theme.good : screen.improve <= 2 ? Theme.warn : Theme.bad
                lineWidth: 12
                label: screen.passed + "/" + screen.total
                caption: "passed"
                labelSize: 20
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                PlainText {
                    objectName: "headline"
                    text: screen.headline
                    font.pixelSize: 20
                    font.bold: true
                }
                PlainText {
                    visible: text.length > 0
                    text: screen.optionalLine
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                }
                PlainText {
                    Layout.fillWidth: true
                    text: "These checks only read settings. Rurodida never changes security settings for you \u2014 the buttons open the right place in the system's settings."
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    Repeater {
        model: screen.checks
        delegate: Card {
            id: checkCard
            required property var modelData
            readonly property int status: modelData.status
            objectName: "check"
            Layout.fillWidth: true
            Layout.fillHeight: false
            RowLayout {
                spacing: 12
                Item {
                    Layout.preferredWidth: 26
                    Layout.preferredHeight: 26
                    Layout.alignment: Qt.AlignTop
                    Symbol {
                        anchors.centerIn: parent
                        name: page.statusSymbol(checkCard.status)
                        color: page.statusColor(checkCard.status)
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
                            text: checkCard.modelData.title
                            font.weight: Font.DemiBold
                        }
                        Pill {
                            text: checkCard.modelData.value
                            color: page.statusColor(checkCard.status)
                        }
                    }
                    PlainText {
                        Layout.fillWidth: true
                        text: checkCard.modelData.explanation
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                        wrapMode: Text.Wrap
                    }
                }
                PushButton {
                    objectName: "fixButton"
                    // good (0) and unknown (4) offer nothing to change
                    visible: checkCard.modelData.fixURL.length > 0 && checkCard.status !== 0 && checkCard.status !== 4
                    Layout.alignment: Qt.AlignTop
                    text: checkCard.status === 3 ? "Settings\u2026" : "Fix\u2026"
                    onClicked: screen.openFix(checkCard.modelData.fixURL)
                }
            }
        }
    }
}
