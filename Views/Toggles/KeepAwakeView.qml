pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// Keep Awake: whether sleep is held off and until when, the ways to start it, and the battery
// level at which it lets go by itself.
Item {
    id: view
    // The screen's own state; view tests hand in one of theirs.
    property KeepAwakePage page: KeepAwakePage {}

    // The running start's button is marked, as a chosen option.
    component StartButton: PushButton {
        property string choice
        readonly property bool chosen: choice.length > 0 && choice === view.page.chosen
        fontSize: 13
        tinted: chosen
        tint: Theme.accent
        Accessible.checkable: true
        Accessible.checked: chosen
    }

    ScrollPage {
        anchors.fill: parent

        PageHeader {
            title: "Keep Awake"
            subtitle: "Stop your computer from sleeping for as long as you need"
        }

        Card {
            objectName: "statusCard"
            Layout.fillWidth: true
            RowLayout {
                Layout.fillWidth: true
                spacing: 16
                Symbol {
                    name: "cup.and.saucer"
                    size: 34
                    color: view.page.active ? Theme.accent : Theme.tertiaryLabel
                }
                ColumnLayout {
                    spacing: 3
                    Layout.fillWidth: true
                    PlainText {
                        objectName: "stateText"
                        text: view.page.active ? "On" : "Off"
                        font.pixelSize: 22
                        font.bold: true
                        color: view.page.active ? Theme.label : Theme.secondaryLabel
                    }
                    PlainText {
                        objectName: "conditionText"
                        text: view.page.conditionText
                        font.pixelSize: 13
                        color: view.page.refused ? Theme.warn : Theme.secondaryLabel
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
                PushButton {
                    objectName: "turnOff"
                    visible: view.page.active
                    text: "Turn Off"
                    onClicked: view.page.stop()
                }
            }
        }

        Card {
            title: "Keep awake"
            symbol: "timer"
            Layout.fillWidth: true
            Flow {
                Layout.fillWidth: true
                spacing: 8
                StartButton {
                    objectName: "start15"
                    choice: "900"
                    text: "15 minutes"
                    onClicked: view.page.startFor(15 * 60)
                }
                StartButton {
                    objectName: "start60"
                    choice: "3600"
                    text: "1 hour"
                    onClicked: view.page.startFor(60 * 60)
                }
                StartButton {
                    objectName: "start120"
                    choice: "7200"
                    text: "2 hours"
                    onClicked: view.page.startFor(2 * 60 * 60)
                }
                StartButton {
                    objectName: "startForever"
                    choice: "forever"
                    text: "Until turned off"
                    onClicked: view.page.startUntilStopped()
                }
                StartButton {
                    objectName: "startDownloading"
                    choice: "downloading"
                    text: "While downloading"
                    onClicked: view.page.startWhileDownloading()
                }
                StartButton {
                    objectName: "openPicker"
                    choice: "app"
                    text: "While an app runs…"
                    onClicked: view.page.openPicker()
                }
            }
        }

        Card {
            objectName: "picker"
            visible: view.page.pickerOpen
            title: "While an app runs"
            symbol: "app"
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                PlainText {
                    text: "Stays awake until the app you choose has quit."
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                }
                PlainText {
                    visible: view.page.apps.length === 0
                    text: "Looking for running apps…"
                    font.pixelSize: 12
                    color: Theme.tertiaryLabel
                }
                ListView {
                    id: appList
                    objectName: "appList"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(contentHeight, 220)
                    clip: true
                    model: view.page.apps
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                    delegate: Rectangle {
                        id: appRow
                        required property var modelData
                        readonly property bool chosen: modelData.id === view.page.appChoice
                        width: appList.width
                        height: 26
                        radius: 5
                        color: chosen ? Theme.alpha(Theme.accent, 0.22) : "transparent"
                        PlainText {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 8
                            width: parent.width - 16
                            text: appRow.modelData.name
                            elide: Text.ElideRight
                            font.pixelSize: 13
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: view.page.appChoice = appRow.modelData.id
                        }
                    }
                }
                RowLayout {
                    spacing: 8
                    Layout.alignment: Qt.AlignRight
                    PushButton {
                        objectName: "cancelPicker"
                        text: "Cancel"
                        onClicked: view.page.closePicker()
                    }
                    PushButton {
                        objectName: "startApp"
                        text: "Keep Awake"
                        tinted: true
                        enabled: view.page.appChoice.length > 0
                        onClicked: view.page.startWhileAppRuns()
                    }
                }
            }
        }

        Card {
            title: "Battery"
            symbol: "battery.25"
            Layout.fillWidth: true
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                PlainText {
                    text: view.page.batteryFloor > 0
                          ? "On battery, turn off when the charge falls below " + view.page.batteryFloor + " %"
                          : "On battery, keep awake however low the charge gets"
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                NumberBox {
                    objectName: "floorStepper"
                    from: 0
                    to: 90
                    stepSize: 5
                    value: view.page.batteryFloor
                    onValueModified: view.page.batteryFloor = value
                }
            }
        }
    }
}
