pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The Used Computer Inspection section: eight hands-on tests answered Works or Problem (the
// checkup's manual tests), the readings that need nobody, and what to check before paying.
Item {
    id: root
    objectName: "inspectionView"
    readonly property var verdicts: CheckupPageModel.manualTests
    readonly property var progress: InspectionPageModel.progress(root.verdicts)
    readonly property bool apple: InspectionPageModel.appleHardware
    property var padEvents: []
    property var displayWindow: null

    function padEvent(name: string) {
        if (name.length === 0 || root.padEvents.indexOf(name) >= 0)
            return
        root.padEvents = root.padEvents.concat([name])
        InspectionPageModel.padSeen(root.padEvents)
    }
    function startDisplayTest() {
        if (root.displayWindow !== null)
            return
        root.displayWindow = displayTest.createObject(root)
        root.displayWindow.done.connect(() => {
            root.displayWindow.destroy()
            root.displayWindow = null
        })
    }

    KeyboardTest { id: keys }
    MicrophoneMeter { id: mic }
    CameraPreviewModel { id: camera }
    Component {
        id: displayTest
        DisplayTestWindow {}
    }
    Component.onCompleted: InspectionPageModel.refreshPorts()
    Component.onDestruction: {
        keys.stop()
        mic.stop()
        camera.stop()
        ToneGenerator.stop()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
        FocusFollower {
            page: scroller
        }

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: scroller.width - 48
            spacing: 16

            Card {
                objectName: "header"
                tint: Theme.accent
                RowLayout {
                    spacing: 20
                    Layout.fillWidth: true
                    RingGauge {
                        objectName: "progressRing"
                        Layout.preferredWidth: 96
                        Layout.preferredHeight: 96
                        value: Number(root.progress.done) / 8
                        color: root.progress.failed.length > 0 ? Theme.bad : Theme.good
                        lineWidth: 10
                        label: root.progress.done + "/8"
                        caption: "hands-on"
                        labelSize: 22
                    }
                    ColumnLayout {
                        spacing: 6
                        Layout.fillWidth: true
                        PlainText {
                            text: "Used Computer Inspection"
                            font.pixelSize: 24
                            font.bold: true
                        }
                        PlainText {
                            text: "Buying a second-hand computer? Run these tests on the spot before you pay. Everything is checked on the real hardware — not what the seller says."
                            color: Theme.secondaryLabel
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                        PlainText {
                            objectName: "failedLine"
                            visible: text.length > 0
                            text: String(root.progress.failedText)
                            color: Theme.bad
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                        Row {
                            spacing: 8
                            PushButton {
                                text: "Full Checkup"
                                symbol: "stethoscope"
                                onClicked: {
                                    AppNavigation.section = "checkup"
                                    if (!CheckupPageModel.hasReport)
                                        CheckupPageModel.run()
                                }
                            }
                            PushButton {
                                objectName: "exportButton"
                                text: "Export Report"
                                symbol: "doc.richtext"
                                onClicked: CheckupPageModel.hasReport ? CheckupPageModel.exportReport() : CheckupPageModel.run()
                            }
                            PushButton {
                                objectName: "resetTests"
                                text: "Reset Tests"
                                bordered: false
                                tinted: true
                                tint: Theme.accent
                                onClicked: CheckupPageModel.resetManualTests()
                            }
                        }
                    }
                }
            }

            Card {
                objectName: "automatic"
                title: "Checked automatically"
                symbol: "checkmark.seal"
                tint: Theme.good
                // Adaptive columns of at least 250, 12 apart, every column the same width, filled
                // row by row; a positioner, so the cells' own sizes never change the count.
                Grid {
                    id: grid
                    objectName: "automaticGrid"
                    Layout.fillWidth: true
                    columns: Math.max(1, Math.floor((grid.width + 12) / 262))
                    readonly property real cellWidth: (grid.width - (grid.columns - 1) * grid.columnSpacing) / grid.columns
                    columnSpacing: 12
                    rowSpacing: 8
                    Repeater {
                        model: InspectionPageModel.readings
                        delegate: InspectionCell {
                            required property var modelData
                            title: String(modelData.title)
                            value: String(modelData.value)
                            status: String(modelData.status)
                            width: grid.cellWidth
                        }
                    }
                    Repeater {
                        model: CheckupPageModel.hasReport ? InspectionPageModel.checkupCells(CheckupPageModel.report) : []
                        delegate: InspectionCell {
                            required property var modelData
                            title: String(modelData.title)
                            value: String(modelData.value)
                            status: String(modelData.status)
                            width: grid.cellWidth
                        }
                    }
                }
                PushButton {
                    objectName: "runCheckupLink"
                    visible: !CheckupPageModel.hasReport
                    text: root.apple ? "Run the checkup to see Activation Lock, MDM and crash history"
                                     : "Run the checkup to see MDM and crash history"
                    bordered: false
                    tinted: true
                    tint: Theme.accent
                    onClicked: CheckupPageModel.run()
                }
            }

            InspectionTestCard {
                testName: "Display"
                testSymbol: "display"
                instructions: "Shows full-screen colors. Look for dead or stuck pixels, bright patches at the edges (backlight bleed), stains, scratches and pink/yellow tint."
                PushButton {
                    objectName: "startScreenTest"
                    text: "Start Screen Test"
                    symbol: "play.fill"
                    onClicked: root.startDisplayTest()
                }
            }

            InspectionTestCard {
                testName: "Keyboard"
                testSymbol: "keyboard"
                instructions: "Press every key. Each one lights up green when it works. F-keys need fn on some computers"
                              + (root.apple ? "; Touch Bar Macs don't have them." : ".")
                RowLayout {
                    spacing: 10
                    PushButton {
                        objectName: "keyboardButton"
                        text: keys.active ? "Stop" : "Start Keyboard Test"
                        onClicked: keys.active ? keys.stop() : keys.start()
                    }
                    PlainText {
                        objectName: "keyCount"
                        text: keys.countText
                        color: Theme.secondaryLabel
                    }
                    PushButton {
                        visible: keys.pressedCount > 0
                        text: "Clear"
                        bordered: false
                        tinted: true
                        tint: Theme.accent
                        onClicked: keys.clear()
                    }
                }
                Column {
                    spacing: 4
                    opacity: !keys.active && keys.pressedCount === 0 ? 0.5 : 1
                    Repeater {
                        model: InspectionPageModel.keyboardRows
                        delegate: Row {
                            id: keyRow
                            required property var modelData
                            spacing: 4
                            Repeater {
                                model: keyRow.modelData
                                delegate: Rectangle {
                                    id: keyCap
                                    required property var modelData
                                    readonly property real units: Number(keyCap.modelData.width)
                                    readonly property bool lit: keys.pressedCount >= 0
                                                                && keys.isPressed(Number(keyCap.modelData.code))
                                    width: 30 * keyCap.units + 4 * (keyCap.units - 1)
                                    height: 26
                                    radius: 5
                                    color: keyCap.lit ? Theme.alpha(Theme.good, 0.8) : Theme.alpha(Theme.primary, 0.07)
                                    PlainText {
                                        anchors.centerIn: parent
                                        width: parent.width - 4
                                        horizontalAlignment: Text.AlignHCenter
                                        fontSizeMode: Text.HorizontalFit
                                        minimumPixelSize: 7
                                        text: String(keyCap.modelData.label)
                                        font.pixelSize: 10
                                        font.weight: Font.Medium
                                        color: keyCap.lit ? "white" : Theme.label
                                    }
                                }
                            }
                        }
                    }
                }
            }

            InspectionTestCard {
                testName: "Trackpad"
                testSymbol: "rectangle.and.hand.point.up.left"
                instructions: "Inside the box: click, double-click, two-finger click, drag, scroll up and down, and pinch."
                Rectangle {
                    id: pad
                    objectName: "trackpadArea"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 110
                    radius: 12
                    color: Theme.alpha(Theme.primary, 0.05)
                    border.width: 1.5
                    border.color: Theme.alpha(Theme.accent, 0.4)
                    MouseArea {
                        objectName: "trackpadMouse"
                        anchors.fill: parent
                        acceptedButtons: Qt.LeftButton | Qt.RightButton
                        onPressed: mouse => root.padEvent(mouse.button === Qt.RightButton ? "Right-click"
                                                                                           : InspectionPageModel.clickName(1))
                        onDoubleClicked: mouse => {
                            if (mouse.button === Qt.LeftButton)
                                root.padEvent(InspectionPageModel.clickName(2))
                        }
                        onPositionChanged: mouse => {
                            if (mouse.buttons & Qt.LeftButton)
                                root.padEvent("Drag")
                        }
                        onWheel: wheel => {
                            const d = (wheel.pixelDelta.x !== 0 || wheel.pixelDelta.y !== 0) ? wheel.pixelDelta
                                                                                              : wheel.angleDelta
                            root.padEvent(InspectionPageModel.scrollName(d.x, d.y))
                        }
                    }
                    PinchHandler {
                        target: null
                        onScaleChanged: root.padEvent("Pinch")
                    }
                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        Repeater {
                            model: InspectionPageModel.padTargets
                            delegate: Pill {
                                required property string modelData
                                text: modelData
                                color: root.padEvents.indexOf(modelData) >= 0 ? Theme.good : Theme.grey
                            }
                        }
                    }
                }
            }

            InspectionTestCard {
                testName: "Speakers"
                testSymbol: "speaker.wave.3"
                instructions: "Plays a tone on each side. Both should be clear, equally loud and without crackling or buzzing. Turn the volume up."
                Row {
                    spacing: 8
                    PushButton {
                        objectName: "toneLeft"
                        text: "Left"
                        symbol: "speaker.wave.2"
                        onClicked: ToneGenerator.play(-1, 440, 1.5)
                    }
                    PushButton {
                        text: "Right"
                        symbol: "speaker.wave.2"
                        onClicked: ToneGenerator.play(1, 440, 1.5)
                    }
                    PushButton {
                        text: "Both (bass)"
                        symbol: "speaker.wave.3"
                        onClicked: ToneGenerator.play(0, 220, 1.5)
                    }
                }
                PlainText {
                    objectName: "toneProblem"
                    visible: ToneGenerator.problem.length > 0
                    text: ToneGenerator.problem
                    color: Theme.bad
                    font.pixelSize: 12
                }
            }

            InspectionTestCard {
                testName: "Microphone"
                testSymbol: "mic"
                instructions: "Start, then talk or clap. The bar should jump with your voice."
                RowLayout {
                    spacing: 10
                    Layout.fillWidth: true
                    PushButton {
                        objectName: "micButton"
                        text: mic.running ? "Stop" : "Start Microphone Test"
                        onClicked: mic.running ? mic.stop() : mic.start()
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 10
                        radius: 5
                        color: Theme.alpha(Theme.primary, 0.08)
                        Rectangle {
                            objectName: "micLevel"
                            height: parent.height
                            radius: 5
                            width: parent.width * Math.max(0, Math.min(1, mic.level))
                            color: Theme.good
                        }
                    }
                }
                PlainText {
                    objectName: "micNote"
                    visible: mic.denied
                    text: mic.deniedText
                    font.pixelSize: 12
                    color: Theme.warn
                }
            }

            InspectionTestCard {
                testName: "Camera"
                testSymbol: "web.camera"
                instructions: "The picture should be sharp with natural colors, and the green light next to the camera should turn on."
                RowLayout {
                    spacing: 10
                    PushButton {
                        objectName: "cameraButton"
                        text: camera.running ? "Stop Camera" : "Start Camera"
                        onClicked: camera.running ? camera.stop() : camera.start()
                    }
                    PlainText {
                        objectName: "cameraMessage"
                        visible: camera.message.length > 0
                        text: camera.message
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                    }
                }
                CameraPreview {
                    objectName: "cameraPreview"
                    visible: camera.running
                    session: camera.session
                    Layout.preferredWidth: 320
                    Layout.preferredHeight: 200
                }
            }

            InspectionTestCard {
                testName: "Ports"
                testSymbol: "cable.connector"
                instructions: InspectionPageModel.portsInstructions(InspectionPageModel.ports)
                RowLayout {
                    spacing: 10
                    PushButton {
                        text: "Refresh"
                        symbol: "arrow.clockwise"
                        onClicked: InspectionPageModel.refreshPorts()
                    }
                    PlainText {
                        objectName: "deviceCount"
                        text: InspectionPageModel.deviceCountText(InspectionPageModel.devices.length)
                        color: Theme.secondaryLabel
                    }
                }
                Repeater {
                    model: InspectionPageModel.devices
                    delegate: Row {
                        id: deviceRow
                        required property string modelData
                        spacing: 6
                        Symbol {
                            name: "cable.connector"
                            size: 12
                        }
                        PlainText {
                            text: deviceRow.modelData
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                        }
                    }
                }
            }

            InspectionTestCard {
                testName: "Charger"
                testSymbol: "bolt.fill"
                instructions: "Plug in the charger that comes with the computer. It should be detected within a few seconds and the battery should say Charging."
                Row {
                    readonly property string state: InspectionPageModel.chargerKind
                    id: chargerRow
                    spacing: 6
                    Symbol {
                        visible: chargerRow.state !== "none"
                        name: chargerRow.state === "plugged" ? "checkmark.circle.fill" : "powerplug"
                        color: chargerRow.state === "plugged" ? Theme.good : Theme.secondaryLabel
                    }
                    PlainText {
                        objectName: "chargerText"
                        text: InspectionPageModel.chargerLine
                        color: chargerRow.state === "plugged" ? Theme.good : Theme.secondaryLabel
                    }
                }
            }

            Card {
                title: "Before you pay"
                symbol: "hand.raised"
                tint: Theme.warn
                Repeater {
                    model: (root.apple ? [
                        "Ask the seller to sign out of iCloud and turn off Find My (Activation Lock must be Off).",
                        "If Company management shows “Enrolled via DEP”, walk away — the Mac belongs to a company or school.",
                        "Check the serial number at checkcoverage.apple.com and that it matches the box/receipt."
                    ] : []).concat([
                        "Ask the seller to erase the computer while you watch.",
                        "Battery below 80% or over 1000 cycles = budget for a replacement (roughly $130–250).",
                        "Kernel panics or SSD errors are red flags for expensive logic board repairs."
                    ])
                    delegate: Row {
                        id: tip
                        required property string modelData
                        spacing: 6
                        Symbol {
                            name: "checkmark.square"
                            size: 12
                        }
                        PlainText {
                            text: tip.modelData
                            font.pixelSize: 12
                        }
                    }
                }
                PushButton {
                    visible: root.apple
                    text: "Check Apple coverage"
                    onClicked: Qt.openUrlExternally("https://checkcoverage.apple.com/")
                }
            }
        }
    }
}
