pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Rurodida

// "Duplicates": the scan's same-size files compared by content; every set of identical copies
// with Show, Reveal and Trash per copy. A set always keeps at least two copies here.
Item {
    id: view
    objectName: "duplicatesView"
    required property StorageBrowser browser
    // The finder's sets as a list; replaced whenever the finder publishes new ones.
    property var groups: []

    DuplicateFinder {
        id: finder
        objectName: "finder"
    }
    Connections {
        target: finder
        function onGroupsChanged() {
            view.groups = StorageAnalysis.groups(finder)
        }
    }
    Component.onCompleted: StorageAnalysis.autoStart(finder, StorageScanner)

    function show(group: var, path: string) {
        StorageAnalysis.showDuplicates(group, path, StorageScanner, view.browser)
    }

    Item {
        id: header
        x: 24
        y: 24
        width: view.width - 48
        height: Math.max(titles.implicitHeight, 28)
        Column {
            id: titles
            width: parent.width - 200
            spacing: 2
            PlainText {
                text: "Duplicate files"
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            PlainText {
                width: parent.width
                wrapMode: Text.WordWrap
                text: "Files over 1 MB with identical contents (verified by SHA-256). Click a copy to open it in the browser."
                font.pixelSize: 12
                color: Theme.secondaryLabel
            }
        }
        ProgressBar {
            objectName: "duplicatesProgress"
            visible: finder.running
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 160
            from: 0
            to: 1
            value: finder.progress
        }
        PushButton {
            objectName: "findButton"
            visible: !finder.running
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            tinted: true
            tint: Theme.accent
            text: view.groups.length === 0 ? "Find Duplicates" : "Search Again"
            onClicked: StorageAnalysis.findDuplicates(finder, StorageScanner)
        }
    }
    PlainText {
        objectName: "duplicatesIdle"
        visible: view.groups.length === 0 && !finder.running
        width: view.width
        y: header.y + header.height + (view.height - header.y - header.height - height) / 2
        horizontalAlignment: Text.AlignHCenter
        text: StorageAnalysis.duplicateIdle(finder, StorageScanner, finder.progress)
        font.pixelSize: 13
        color: Theme.secondaryLabel
    }
    PlainText {
        id: summary
        objectName: "duplicatesSummary"
        visible: view.groups.length > 0
        x: 24
        y: header.y + header.height + 12
        text: StorageAnalysis.duplicateSummary(finder, view.groups)
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: Theme.warn
    }
    ListView {
        id: list
        objectName: "duplicatesList"
        visible: view.groups.length > 0
        x: 24
        y: summary.y + summary.height + 12
        width: view.width - 48
        height: view.height - y - 24
        clip: true
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds
        // One Tab stop walks every copy of every group.
        RowKeys.enabled: true
        RowKeys.nested: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        model: view.groups
        delegate: Rectangle {
            id: group
            required property var modelData
            width: list.width
            height: copies.implicitHeight + 16
            radius: 10
            color: Theme.controlBackground
            Column {
                id: copies
                x: 12
                y: 8
                width: parent.width - 24
                spacing: 2
                Item {
                    width: parent.width
                    height: groupName.implicitHeight + 4
                    PlainText {
                        id: groupName
                        text: StorageAnalysis.fileName(group.modelData.paths[0])
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                    PlainText {
                        anchors.right: parent.right
                        text: StorageAnalysis.copiesLine(group.modelData)
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                    }
                }
                Repeater {
                    model: group.modelData.paths
                    delegate: Item {
                        id: copy
                        required property string modelData
                        width: copies.width
                        height: 24
                        // Return shows the copy in the browser, Delete asks to trash it.
                        function keyOpen() { view.show(group.modelData, copy.modelData) }
                        function keyTrash() { StorageAnalysis.trashCopy(finder, group.modelData, copy.modelData) }
                        RowFocus { list: group.ListView.view }
                        HoverHighlight {
                            id: copyHover
                            anchors.fill: parent
                            radius: 6
                        }
                        // A tap on one of the row's buttons is that button's alone.
                        TapHandler {
                            onTapped: (point) => {
                                if (!buttons.contains(copy.mapToItem(buttons, point.position)))
                                    view.show(group.modelData, copy.modelData)
                            }
                        }
                        PlainText {
                            objectName: "duplicatePath"
                            x: 6
                            width: parent.width - buttons.width - 18
                            anchors.verticalCenter: parent.verticalCenter
                            text: FileNames.displayPath(copy.modelData)
                            elide: Text.ElideMiddle
                            font.family: "monospace"
                            font.pixelSize: 11
                            color: Theme.secondaryLabel
                        }
                        Row {
                            id: buttons
                            anchors.right: parent.right
                            anchors.rightMargin: 6
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            PushButton {
                                objectName: "showCopy"
                                bordered: false
                                fontSize: 11
                                tint: Theme.accent
                                text: "Show"
                                onClicked: view.show(group.modelData, copy.modelData)
                            }
                            PushButton {
                                bordered: false
                                fontSize: 11
                                text: "Reveal"
                                onClicked: NodeActions.reveal(copy.modelData)
                            }
                            PushButton {
                                objectName: "trashCopy"
                                bordered: false
                                fontSize: 11
                                text: "Trash"
                                onClicked: StorageAnalysis.trashCopy(finder, group.modelData, copy.modelData)
                            }
                        }
                    }
                }
            }
        }
    }
}
