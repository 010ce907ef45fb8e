import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The band under the storage header: how free space is developing, what changed since the last
// scan of the folder, and the way to the system-data sheet.
Item {
    id: root
    property var rootVolume: SystemMonitor.rootVolume
    property bool showSystemData: false
    property bool showGrowth: false

    readonly property var free: StoragePageModel.freeSpace(rootVolume)
    // Recomputed when the record publishes after a scan.
    readonly property bool hasGrowth: StoragePageModel.hasGrowth(ScanGrowth, ScanGrowth.previousDate)

    implicitHeight: row.implicitHeight + 8

    function sheetLoaded(view: Item) {
        (view as SystemDataView).done.connect(() => root.showSystemData = false)
    }

    RowLayout {
        id: row
        x: 24
        width: root.width - 48
        spacing: 14

        Item {
            id: freeLabel
            objectName: "freeSpaceLabel"
            visible: root.free.visible
            readonly property color tone: root.free.warn ? Theme.warn : Theme.secondaryLabel
            Layout.fillWidth: true
            Layout.preferredWidth: freeIcon.width + 6 + freeText.implicitWidth
            Layout.preferredHeight: freeText.implicitHeight
            Symbol {
                id: freeIcon
                objectName: "freeSpaceIcon"
                anchors.verticalCenter: parent.verticalCenter
                name: root.free.visible ? root.free.icon : ""
                size: 12
                color: freeLabel.tone
            }
            // Wraps when the strip is narrow: cut, the sentence would lose its forecast first.
            PlainText {
                id: freeText
                objectName: "freeSpaceText"
                anchors.left: freeIcon.right
                anchors.leftMargin: 6
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.free.visible ? root.free.text : ""
                font.pixelSize: 12
                color: freeLabel.tone
                wrapMode: Text.WordWrap
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
            Layout.preferredWidth: 8
        }
        StorageButton {
            id: growthLink
            objectName: "growthLink"
            visible: root.hasGrowth
            kind: "link"
            title: root.hasGrowth ? StoragePageModel.growthLink(ScanGrowth) : ""
            symbol: "arrow.up.right"
            onClicked: root.showGrowth = true
        }
        StorageButton {
            objectName: "systemDataLink"
            kind: "link"
            title: "What's in \u201cSystem Data\u201d?"
            symbol: "questionmark.circle"
            onClicked: root.showSystemData = true
        }
    }

    Popup {
        id: growthPopover
        objectName: "growthPopover"
        visible: root.showGrowth
        onClosed: root.showGrowth = false
        // Above the link, so the arrow side is its bottom edge, where the window has room for
        // it; the strip sits near the top of the screen, so mostly it opens below the link.
        readonly property real fullHeight: (contentItem ? contentItem.implicitHeight : 0) + topPadding + bottomPadding
        readonly property real roomAbove: growthPopover.visible ? root.mapToItem(null, 0, 0).y : 0
        x: Math.min(growthLink.x + row.x, root.width - width - 8)
        y: roomAbove >= fullHeight + 12 ? -fullHeight - 4 : root.height + 4
        width: 340
        height: fullHeight
        padding: 14
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        background: Rectangle {
            radius: 10
            color: Theme.windowBackground
            border.width: 1
            border.color: Theme.alpha(Theme.primary, 0.14)
        }
        contentItem: Loader {
            active: growthPopover.visible
            sourceComponent: GrowthList {
            }
        }
    }

    Sheet {
        id: sheet
        objectName: "systemDataSheet"
        shown: root.showSystemData
        padding: 0
        minimumWidth: 620
        maximumWidth: 620
        onCancelled: root.showSystemData = false
        // A new sheet measures afresh; closing it drops the sheet and whatever it was waiting for.
        Loader {
            Layout.preferredWidth: 620
            Layout.preferredHeight: Math.min(implicitHeight, sheet.height - 40)
            active: sheet.shown
            focus: true
            source: "SystemDataView.qml"
            onLoaded: root.sheetLoaded(item)
        }
    }
}
