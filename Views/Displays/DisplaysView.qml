pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The Displays section: one card per display with its facts, brightness and resolution picker,
// the banner over a mode change awaiting Keep, then the colour and arrangement cards. Values are
// read again every second while nothing is pending.
Item {
    id: root
    property int tick: 0
    property date now: new Date()
    property bool showAllModes: false
    // Every value below is read again when this changes: each second while nothing is pending, and
    // after every change the engine announces.
    property int revision: 0

    readonly property var cards: DisplaysPageModel.cards(root.showAllModes, root.revision)
    readonly property var nightShift: DisplaysPageModel.nightShift(root.revision)
    readonly property var strength: DisplaysPageModel.nightShiftStrength(root.revision)
    readonly property var trueTone: DisplaysPageModel.trueTone(root.revision)
    readonly property bool mirrored: DisplaysPageModel.anyMirrored(root.revision)

    Component.onCompleted: DisplayController.reload()

    Timer {
        interval: 1000
        running: true
        repeat: true
        onTriggered: {
            root.now = new Date()
            if (!DisplayController.hasPending) {
                root.tick += 1
                root.revision += 1
            }
        }
    }
    Connections {
        target: DisplayController
        function onChanged() { root.revision += 1 }
        function onDisplaysChanged() { root.revision += 1 }
    }

    ScrollPage {
        id: scroller
        anchors.fill: parent

        PageHeader {
            title: "Displays"
            subtitle: "Resolution, refresh rate, brightness and colour for every screen"
        }

        KeepBanner {
            objectName: "keepBanner"
            visible: DisplayController.hasPending
            seconds: DisplaysPageModel.bannerSeconds(DisplayController.pendingDeadline, root.now)
        }

        Repeater {
            model: root.cards
            delegate: DisplayCard {
                required property var modelData
                objectName: "displayCard"
                display: modelData
                showAllModes: root.showAllModes
                pending: DisplayController.hasPending
                Layout.fillWidth: true
                onShowAllToggled: on => root.showAllModes = on
            }
        }

        Card {
            objectName: "colourCard"
            visible: root.nightShift !== undefined || root.trueTone !== undefined
            title: "Colour & comfort"
            symbol: "moon.stars.fill"
            tint: Theme.upload
            Layout.fillHeight: false

            DisplaySettingRow {
                visible: root.nightShift !== undefined
                title: "Night Shift"
                description: "Warmer colours in the evening — easier on the eyes."
                             + (DisplayController.nightShiftScheduled ? " Its schedule stays in the system settings." : "")
                checked: root.nightShift === true
                onToggled: on => DisplayController.setNightShift(on)
            }
            RowLayout {
                objectName: "strengthRow"
                visible: root.nightShift !== undefined && root.strength !== undefined
                spacing: 10
                Layout.fillWidth: true
                PlainText { text: "Less warm"; font.pixelSize: 11; color: Theme.secondaryLabel }
                ValueSlider {
                    from: 0
                    to: 1
                    value: root.strength ?? 0
                    Layout.fillWidth: true
                    onMoved: DisplayController.setNightShiftStrength(value)
                }
                PlainText { text: "More warm"; font.pixelSize: 11; color: Theme.secondaryLabel }
            }
            Rectangle {
                visible: root.trueTone !== undefined && root.nightShift !== undefined
                color: Theme.alpha(Theme.primary, 0.1)
                implicitHeight: 1
                Layout.fillWidth: true
            }
            DisplaySettingRow {
                visible: root.trueTone !== undefined
                title: "True Tone"
                description: "Adjusts the screen's colours to the light in the room, so white looks like paper. Turn it off for colour-accurate work."
                checked: root.trueTone === true
                onToggled: on => DisplayController.setTrueTone(on)
            }
        }

        Card {
            objectName: "arrangementCard"
            visible: DisplayController.displays.length >= 2
            title: "Arrangement"
            symbol: "rectangle.on.rectangle"
            tint: Theme.memory
            Layout.fillHeight: false

            DisplaySettingRow {
                title: "Mirror displays"
                description: "show the same picture on every screen"
                checked: root.mirrored
                onToggled: on => DisplayController.setMirroring(on)
            }
            Item {
                id: diagram
                objectName: "arrangementDiagram"
                implicitHeight: 150
                Layout.fillWidth: true
                Repeater {
                    model: DisplaysPageModel.diagram(diagram.width, diagram.height, root.revision)
                    delegate: Rectangle {
                        id: shape
                        required property var modelData
                        x: modelData.x
                        y: modelData.y
                        width: Math.max(0, modelData.width)
                        height: Math.max(0, modelData.height)
                        radius: 4
                        color: modelData.main ? Theme.alpha(Theme.cpu, 0.25) : Theme.alpha(Theme.primary, 0.08)
                        border.width: 1
                        border.color: modelData.main ? Theme.cpu : Theme.alpha(Theme.secondaryLabel, 0.5)
                        PlainText {
                            anchors.fill: parent
                            anchors.margins: 4
                            text: shape.modelData.name
                            font.pixelSize: 10
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                        }
                    }
                }
            }
            RowLayout {
                spacing: 8
                PlainText {
                    text: "Main display (top bar and dock)"
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                }
                Repeater {
                    model: DisplayController.displays
                    delegate: PushButton {
                        required property var modelData
                        objectName: "mainButton " + modelData.name
                        text: modelData.name
                        fontSize: 11
                        enabled: !modelData.isMain
                        onClicked: DisplayController.makeMain(modelData.id)
                    }
                }
            }
        }
    }
}
