import QtQuick
import QtQuick.Layouts
import Rurodida

// The storage analyser: a header with the last scan's summary and "Scan Again", the insights
// strip, the fifteen view chips and one content area chosen by the browser, the mode and the
// scanner's state.
Item {
    id: root
    objectName: "storageView"
    property var rootVolume: SystemMonitor.rootVolume
    // Read once, when the screen is built.
    property string mode: StoragePageModel.initialMode()

    readonly property StorageBrowser browser: StorageBrowser {}
    readonly property string contentKind: StoragePageModel.content(mode, StorageScanner.state, browser.isActive)
    readonly property string subtitle: StoragePageModel.subtitle(StorageScanner, StorageScanner.state, StorageScanner.root)

    function leaveBrowser() {
        root.browser.cancelFlag = true
        root.browser.isActive = false
        root.browser.originLabel = ""
    }
    function showScannedFolder() {
        const folder = StorageScanner.displayRoot
        if (StoragePageModel.hasUrl(folder))
            root.browser.showFolder(folder, "")
    }
    function select(raw: string) {
        root.mode = raw
        if (raw !== "Explorer") {
            root.leaveBrowser()
        } else {
            root.browser.originLabel = ""
            root.showScannedFolder()
        }
    }

    Component.onCompleted: {
        if (root.browser.applyDebugFlags())
            return
        if (root.mode === "Explorer")
            root.showScannedFolder()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: toolbar
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 22
            Layout.bottomMargin: 10
            Layout.preferredHeight: Math.max(header.implicitHeight, scanAgain.visible ? scanAgain.implicitHeight : 0)
            PageHeader {
                id: header
                objectName: "storageHeader"
                width: toolbar.width - (scanAgain.visible ? scanAgain.width + 12 : 0)
                title: "Storage"
                subtitle: root.subtitle
            }
            StorageButton {
                id: scanAgain
                objectName: "scanAgainButton"
                visible: StoragePageModel.showsScanAgain(StorageScanner.state)
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                title: "Scan Again"
                symbol: "arrow.clockwise"
                onClicked: targets.popup(scanAgain, 0, scanAgain.height + 4)
                ScanTargetsMenu {
                    id: targets
                    objectName: "scanTargetsMenu"
                }
            }
        }

        StorageInsightsStrip {
            objectName: "insightsStrip"
            Layout.fillWidth: true
            rootVolume: root.rootVolume
        }

        ChipFlow {
            id: chips
            objectName: "modeChips"
            RowKeys.enabled: true
            RowKeys.nested: true
            RowKeys.across: true
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 10
            Layout.preferredHeight: implicitHeight
            spacing: 6
            Repeater {
                model: StoragePageModel.modes(root.mode)
                delegate: ModeChip {
                    required property var modelData
                    raw: modelData.raw
                    symbol: modelData.symbol
                    tooltip: modelData.tooltip
                    current: modelData.current
                    onChosen: (raw) => root.select(raw)
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.alpha(Theme.primary, 0.1)
        }

        Item {
            id: area
            objectName: "contentArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            Loader {
                id: browserView
                objectName: "browserArea"
                anchors.fill: parent
                active: root.contentKind === "browser"
                readonly property string backLabel: root.mode === "Explorer" ? "" : root.mode
                readonly property url file: StoragePageModel.viewUrl("Storage/StorageBrowserView")
                onActiveChanged: load()
                onBackLabelChanged: load()
                Component.onCompleted: load()
                function load() {
                    if (!active)
                        return
                    const inputs = { "browser": root.browser, "backLabel": backLabel,
                                     "backAction": root.leaveBrowser }
                    if (StoragePageModel.hasUrl(file))
                        setSource(file, inputs)
                    else
                        setSource("StoragePlaceholder.qml", { "title": "Explorer", "backLabel": backLabel })
                }
                Connections {
                    target: browserView.item
                    ignoreUnknownSignals: true
                    function onBack() { root.leaveBrowser() }
                }
            }
            StorageContent {
                objectName: "modeArea"
                anchors.fill: parent
                visible: root.contentKind === "modeView"
                mode: root.mode
                browser: root.browser
            }
            Loader {
                objectName: "scanningArea"
                anchors.fill: parent
                active: root.contentKind === "scanning"
                sourceComponent: ScanningView {
                }
            }
            Loader {
                objectName: "startArea"
                anchors.fill: parent
                active: root.contentKind === "start"
                sourceComponent: StartScanView {
                }
            }
        }
    }
}
