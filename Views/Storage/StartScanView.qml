import QtQuick
import Rurodida

// The start screen: an invitation to scan, the scan targets with the default one first, and the
// line for a scan that was cancelled.
Item {
    id: root
    // Read each time the screen is built.
    readonly property var targets: StoragePageModel.startTargets()

    Column {
        anchors.centerIn: parent
        width: Math.min(root.width - 80, Math.max(buttons.implicitWidth, 420))
        spacing: 22

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            Symbol {
                anchors.centerIn: parent
                name: "chart.pie.fill"
                size: 46
                color: Theme.disk
            }
        }
        PlainText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "What's taking up your space?"
            font.pixelSize: 22
            font.bold: true
        }
        PlainText {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(420, parent.width)
            text: "Scan a location to explore it as a sunburst, treemap, file types, age, duplicates and more."
            color: Theme.secondaryLabel
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        Row {
            id: buttons
            objectName: "targetRow"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            Repeater {
                model: root.targets
                delegate: StorageButton {
                    required property var modelData
                    objectName: "target:" + modelData.title
                    title: modelData.title
                    symbol: modelData.symbol
                    kind: modelData.prominent ? "prominent" : "standard"
                    large: true
                    minimumWidth: 140
                    onClicked: {
                        if (modelData.chooser)
                            StoragePageModel.chooseFolder(chosen => StoragePageModel.scan(StorageScanner, chosen.length > 0 ? chosen[0] : ""))
                        else
                            StoragePageModel.scan(StorageScanner, modelData.path)
                    }
                }
            }
        }
        PlainText {
            objectName: "cancelledLine"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: StoragePageModel.stateName(StorageScanner.state) === "cancelled"
            text: "Scan cancelled."
            color: Theme.secondaryLabel
        }
    }
}
