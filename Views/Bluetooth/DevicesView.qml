pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// Bluetooth Devices: the controller, every paired device grouped by connection with its
// batteries and controls, the way to add one, and this computer's Bluetooth hardware.
Item {
    id: view
    readonly property BluetoothPage page: state

    BluetoothPage { id: state }
    Component.onCompleted: state.start()
    Component.onDestruction: state.stop()

    component DeviceGrid: GridLayout {
        id: grid
        property alias devices: cards.model
        property Item list: null
        columns: Math.max(1, Math.floor((width + 16) / (350 + 16)))
        columnSpacing: 16
        rowSpacing: 16
        Layout.fillWidth: true
        Repeater {
            id: cards
            delegate: DeviceCard {
                required property var item
                objectName: "deviceCard"
                page: view.page
                device: item
                list: grid.list
                // Every card asks for the column width the count above is made for, never its
                // contents' width, so the columns share the row evenly and none spills over.
                Layout.fillWidth: true
                Layout.preferredWidth: 350
                Layout.minimumWidth: 0
                // A group with fewer cards than columns keeps each card a column wide.
                Layout.maximumWidth: (grid.width - (grid.columns - 1) * grid.columnSpacing) / grid.columns
                Layout.alignment: Qt.AlignTop
            }
        }
    }
    component GroupHeading: PlainText {
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: Theme.secondaryLabel
    }

    ScrollPage {
        anchors.fill: parent

        RowLayout {
            Layout.fillWidth: true
            ScreenHeader {
                objectName: "pageHeader"
                title: "Bluetooth Devices"
                subtitle: "Battery, connection and controls for your Bluetooth accessories"
                Layout.fillWidth: true
            }
            TipButton {
                objectName: "refreshButton"
                Layout.alignment: Qt.AlignTop
                symbol: "arrow.clockwise"
                bordered: false
                tip: "Read the devices again"
                onClicked: state.reload()
            }
        }

        ResultBanner {
            visible: state.preview.length > 0
            ok: false
            closable: false
            symbol: "eye.trianglebadge.exclamationmark"
            message: state.previewText
        }

        // An action's outcome, in the column below the header: it hides neither the title nor
        // the refresh control while it is shown.
        ResultBanner {
            objectName: "resultBanner"
            visible: state.toast.message !== undefined
            ok: state.toast.ok ?? true
            message: state.toast.message ?? ""
            onClosed: state.closeToast()
        }

        Card {
            visible: !(state.controller.on ?? true)
            Layout.fillHeight: false
            title: "Bluetooth"
            symbol: "bolt.horizontal.circle"
            tint: Theme.secondaryLabel
            BluetoothOffCard { page: view.page }
        }

        Card {
            visible: state.loading && state.deviceCount === 0
            Layout.fillHeight: false
            BusyIndicatorRow {}
        }

        // One Tab stop walks the cards of both groups.
        ColumnLayout {
            id: deviceList
            objectName: "deviceList"
            visible: !(state.loading && state.deviceCount === 0)
            spacing: 16
            Layout.fillWidth: true
            RowKeys.enabled: true
            RowKeys.nested: true

            GroupHeading {
                visible: state.connectedCount > 0
                text: "CONNECTED"
            }
            DeviceGrid {
                visible: state.connectedCount > 0
                devices: state.connectedDevices
                list: deviceList
            }
            GroupHeading {
                visible: state.deviceCount > state.connectedCount
                text: state.connectedCount > 0 ? "PAIRED, NOT CONNECTED" : "PAIRED DEVICES"
            }
            DeviceGrid {
                visible: state.deviceCount > state.connectedCount
                devices: state.pairedDevices
                list: deviceList
            }
            Card {
                objectName: "emptyCard"
                visible: state.deviceCount === 0 || state.failure.length > 0
                Layout.fillHeight: false
                PlainText {
                    text: state.failure.length > 0 ? state.failure : "No devices are paired with this computer yet."
                    color: Theme.secondaryLabel
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            Card {
                visible: state.controller.on ?? true
                Layout.fillHeight: false
                title: "Add a device"
                symbol: "plus.circle"
                tint: Theme.secondaryLabel
                AddDeviceCard { page: view.page }
            }
            Card {
                Layout.fillHeight: false
                title: "This computer's Bluetooth"
                symbol: "bolt.horizontal"
                tint: Theme.secondaryLabel
                ControllerCard { page: view.page }
            }
        }
    }

    AddDevicePanel {
        objectName: "addDevicePanel"
        page: view.page
    }
}
