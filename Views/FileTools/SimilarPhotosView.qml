pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// Similar Photos: groups of near-identical photos in the photos folder. Nothing starts ticked;
// what the user ticks goes to the Trash, after the usual confirmation.
ScrollPage {
    id: page

    readonly property SimilarPhotoFinder finder: SimilarPhotoFinder {}
    property var selected: []
    readonly property int groupCount: page.finder.groups.length

    // Whatever did not move stays ticked; whatever moved has left its group.
    Connections {
        target: page.finder
        function onGroupsChanged() {
            const present = []
            for (const g of page.finder.groups)
                for (const p of g)
                    present.push(p.path)
            page.selected = page.selected.filter(p => present.indexOf(p) >= 0)
        }
    }

    function tick(path: string, on: bool) {
        const rest = page.selected.filter(p => p !== path)
        page.selected = on ? rest.concat([path]) : rest
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        PageHeader {
            Layout.fillWidth: true
            title: "Similar Photos"
            subtitle: "Bursts, copies and edited versions of the same photo, side by side"
        }
        PushButton {
            objectName: "chooseFolderButton"
            symbol: "folder"
            text: "Choose Folder\u2026"
            enabled: !page.finder.scanning
            onClicked: page.finder.chooseFolder()
        }
        PushButton {
            objectName: "scanButton"
            symbol: "photo.stack"
            text: page.finder.scanning ? "Scanning\u2026" : page.finder.scanned ? "Scan Again" : "Scan"
            tinted: true
            tint: Theme.accent
            enabled: !page.finder.scanning
            onClicked: {
                page.selected = []
                page.finder.scan()
            }
        }
    }

    PlainText {
        objectName: "folderText"
        Layout.fillWidth: true
        text: FileNames.displayPath(page.finder.folder)
        color: Theme.secondaryLabel
        font.pixelSize: 12
        elide: Text.ElideMiddle
    }

    ColumnLayout {
        visible: page.finder.scanning
        Layout.fillWidth: true
        spacing: 6
        ProgressBar {
            Layout.fillWidth: true
            from: 0
            to: Math.max(1, page.finder.total)
            value: page.finder.done
            indeterminate: page.finder.total === 0
        }
        PlainText {
            Layout.alignment: Qt.AlignHCenter
            text: page.finder.total > 0 ? "Comparing photo " + page.finder.done + " of " + page.finder.total + "\u2026"
                                        : "Looking for photos\u2026"
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
    }

    ScanPrompt {
        objectName: "scanPrompt"
        visible: !page.finder.scanning && !page.finder.scanned
        symbol: "photo.stack"
        title: "No photos compared yet"
        text: "Click Scan to look for near-identical photos in the folder above. Nothing is moved until you choose."
    }

    PlainText {
        objectName: "noGroupsText"
        visible: page.finder.scanned && !page.finder.scanning && page.groupCount === 0
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 40
        text: "No similar photos were found."
        color: Theme.secondaryLabel
    }

    RowLayout {
        visible: page.finder.scanned && !page.finder.scanning && page.groupCount > 0
        Layout.fillWidth: true
        spacing: 12
        PlainText {
            Layout.fillWidth: true
            text: Formatters.count(page.groupCount, "group") + " of similar photos"
                  + (page.selected.length > 0 ? " \u2014 " + page.selected.length + " ticked" : "")
            font.weight: Font.DemiBold
        }
        PushButton {
            objectName: "trashButton"
            symbol: "trash"
            text: "Move to Trash\u2026"
            tinted: true
            tint: Theme.bad
            enabled: page.selected.length > 0
            onClicked: page.finder.trash(page.selected)
        }
    }

    // One Tab stop walks the photos of every group: Space ticks one, Delete asks to move the
    // ticked ones to the Trash.
    ColumnLayout {
        id: photoList
        objectName: "photoList"
        Layout.fillWidth: true
        spacing: 16
        RowKeys.enabled: true
        RowKeys.nested: true
        RowKeys.grid: true
        Repeater {
            model: page.finder.scanning ? [] : page.finder.groups
            PhotoGroupCard {
                required property var modelData
                photos: modelData
                selected: page.selected
                list: photoList
                onToggled: (path, on) => page.tick(path, on)
                onTrashTicked: if (page.selected.length > 0) page.finder.trash(page.selected)
            }
        }
    }
}
