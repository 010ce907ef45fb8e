pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The Complete Checkup section: a run's progress, or the last report as a score with a verdict,
// what needs attention, one card per group of checks and the hands-on test verdicts.
Item {
    id: root
    objectName: "checkupView"
    // One click on an eye reveals every serial on this screen, until it is built anew.
    property bool serialRevealed: false
    readonly property bool serialShown: CheckupPageModel.showSerialByDefault || root.serialRevealed
    readonly property string heroState: CheckupPageModel.running ? "running" : CheckupPageModel.hasReport ? "report" : "idle"
    readonly property var report: CheckupPageModel.report

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: scroller.width - 48
            spacing: 16

            PageHeader {
                title: "Complete Checkup"
                subtitle: "Every health check in one click — for your own computer, or one you're about to buy"
                Layout.preferredWidth: column.width
            }

            Card {
                objectName: "hero"
                tint: Theme.accent
                Layout.fillHeight: false

                RowLayout {
                    spacing: 24
                    Layout.fillWidth: true

                    // Running: the share of steps begun, growing clockwise from the top.
                    Item {
                        visible: root.heroState === "running"
                        Layout.preferredWidth: 110
                        Layout.preferredHeight: 110
                        RingGauge {
                            anchors.fill: parent
                            value: CheckupPageModel.progress
                            color: Theme.accent
                            lineWidth: 12
                        }
                        BusyIndicator {
                            anchors.centerIn: parent
                            width: 28
                            height: 28
                            running: root.heroState === "running"
                        }
                    }
                    ColumnLayout {
                        objectName: "runTexts"
                        visible: root.heroState === "running"
                        spacing: 6
                        Layout.fillWidth: true
                        PlainText {
                            text: "Checking your computer…"
                            font.pixelSize: 22
                            font.bold: true
                        }
                        PlainText {
                            objectName: "stepText"
                            text: CheckupPageModel.step
                            color: Theme.secondaryLabel
                        }
                    }

                    // Report: the score and what it means.
                    RingGauge {
                        objectName: "scoreRing"
                        visible: root.heroState === "report"
                        value: root.heroState === "report" ? Number(root.report.score) / 100 : 0
                        color: Theme.named(String(root.report.ring ?? "good"))
                        lineWidth: 12
                        label: String(root.report.score ?? "")
                        caption: "score"
                        labelSize: 30
                        Layout.preferredWidth: 110
                        Layout.preferredHeight: 110
                    }
                    ColumnLayout {
                        visible: root.heroState === "report"
                        spacing: 6
                        Layout.fillWidth: true
                        PlainText {
                            objectName: "verdict"
                            text: String(root.report.verdict ?? "")
                            font.pixelSize: 22
                            font.bold: true
                        }
                        PlainText {
                            objectName: "summary"
                            text: String(root.report.summary ?? "")
                            color: Theme.secondaryLabel
                        }
                        RowLayout {
                            spacing: 8
                            PushButton {
                                objectName: "runAgain"
                                text: "Run Again"
                                onClicked: CheckupPageModel.run()
                            }
                            PushButton {
                                objectName: "exportButton"
                                text: "Export Report"
                                symbol: "doc.richtext"
                                onClicked: CheckupPageModel.exportReport()
                            }
                            PushButton {
                                objectName: "inspectionLink"
                                text: "Used Computer Inspection →"
                                bordered: false
                                tinted: true
                                tint: Theme.accent
                                onClicked: AppNavigation.section = "inspection"
                            }
                        }
                    }

                    // Idle: the invitation.
                    Item {
                        visible: root.heroState === "idle"
                        Layout.preferredWidth: 110
                        Layout.preferredHeight: 110
                        Symbol {
                            anchors.centerIn: parent
                            name: "stethoscope"
                            size: 54
                            color: Theme.accent
                        }
                    }
                    ColumnLayout {
                        objectName: "invitation"
                        visible: root.heroState === "idle"
                        spacing: 8
                        Layout.fillWidth: true
                        PlainText {
                            text: "Give your computer a full checkup"
                            font.pixelSize: 22
                            font.bold: true
                        }
                        PlainText {
                            text: "Battery, SSD, disk speed, crashes, temperatures, fans, security, backups, "
                                  + (InspectionPageModel.appleHardware ? "Activation Lock and company management" : "company management")
                                  + " — in about 30 seconds."
                            color: Theme.secondaryLabel
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                        RowLayout {
                            spacing: 16
                            PushButton {
                                objectName: "startButton"
                                text: "Start Checkup"
                                tinted: true
                                tint: Theme.accent
                                fontSize: 14
                                Layout.minimumWidth: 140
                                Layout.preferredHeight: 32
                                onClicked: CheckupPageModel.run()
                            }
                            Toggle {
                                objectName: "speedToggle"
                                text: "Include disk speed test"
                                checked: CheckupPageModel.includeSpeedTest
                                Layout.fillWidth: false
                                onToggled: on => CheckupPageModel.includeSpeedTest = on
                            }
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
            }

            // The report's cards; hidden for the whole of a run.
            Repeater {
                model: root.heroState === "report" ? 1 : 0
                delegate: ColumnLayout {
                    objectName: "reportCards"
                    spacing: 16
                    Layout.fillWidth: true

                    Card {
                        objectName: "attentionCard"
                        visible: root.report.attention.length > 0
                        title: "Needs attention"
                        symbol: "exclamationmark.triangle"
                        tint: Theme.warn
                        Layout.fillHeight: false
                        Repeater {
                            model: root.report.attention
                            delegate: CheckupRow {
                                id: attentionRow
                                required property var modelData
                                item: attentionRow.modelData
                                serialShown: root.serialShown
                                onRevealSerial: root.serialRevealed = true
                                onOpenSection: caseName => AppNavigation.section = caseName
                            }
                        }
                    }

                    Repeater {
                        model: root.report.groups
                        delegate: Card {
                            id: groupCard
                            required property var modelData
                            objectName: "groupCard"
                            title: String(groupCard.modelData.title)
                            symbol: String(groupCard.modelData.symbol)
                            tint: Theme.named(String(groupCard.modelData.tint))
                            Layout.fillHeight: false
                            Repeater {
                                model: groupCard.modelData.items
                                delegate: ColumnLayout {
                                    id: entry
                                    required property var modelData
                                    required property int index
                                    spacing: 8
                                    Layout.fillWidth: true
                                    CheckupRow {
                                        item: entry.modelData
                                        serialShown: root.serialShown
                                        onRevealSerial: root.serialRevealed = true
                                        onOpenSection: caseName => AppNavigation.section = caseName
                                    }
                                    Rectangle {
                                        objectName: "divider"
                                        visible: entry.index < groupCard.modelData.items.length - 1
                                        color: Theme.alpha(Theme.primary, 0.08)
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: 1
                                    }
                                }
                            }
                        }
                    }

                    Card {
                        objectName: "testsCard"
                        visible: root.report.tests.length > 0
                        title: "Hardware tests (Used Computer Inspection)"
                        symbol: "hand.tap"
                        tint: Theme.accent
                        Layout.fillHeight: false
                        Repeater {
                            model: root.report.tests
                            delegate: RowLayout {
                                id: test
                                required property var modelData
                                objectName: "testLine"
                                spacing: 10
                                Layout.fillWidth: true
                                Symbol {
                                    name: test.modelData.passed ? "checkmark.circle.fill" : "xmark.octagon.fill"
                                    color: test.modelData.passed ? Theme.good : Theme.bad
                                    size: 14
                                }
                                PlainText {
                                    objectName: "testName"
                                    text: String(test.modelData.name)
                                    Layout.fillWidth: true
                                }
                                PlainText {
                                    objectName: "testResult"
                                    text: test.modelData.passed ? "Passed" : "Failed"
                                    color: Theme.secondaryLabel
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
