import QtQuick
import QtQuick.Controls
import Rurodida

// The content area while a scan runs: what it has counted, where it is, and Cancel.
Item {
    id: root

    Column {
        anchors.centerIn: parent
        spacing: 16
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: root.visible
            width: 48
            height: 48
        }
        PlainText {
            objectName: "scanningCounts"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Scanning\u2026 " + Formatters.number(StorageScanner.progressFiles) + " files \u00b7 "
                  + Formatters.bytes(StorageScanner.progressBytes, 1)
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        PlainText {
            objectName: "scanningPath"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, 500)
            text: FileNames.displayPath(StorageScanner.progressPath)
            font.pixelSize: 11
            font.family: "monospace"
            color: Theme.secondaryLabel
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
        StorageButton {
            objectName: "cancelButton"
            anchors.horizontalCenter: parent.horizontalCenter
            title: "Cancel"
            onClicked: StorageScanner.cancel()
        }
    }
}
