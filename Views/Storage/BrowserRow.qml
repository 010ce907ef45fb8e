import QtQuick
import QtQuick.Controls
import Rurodida

// One entry of the list: check box, icon, name, kind, size, dates and the hover action, with
// the selection, highlight and hover colours, its clicks and its context menu.
Item {
    id: row
    required property string path
    required property string name
    required property bool isDirectory
    required property string kind
    required property string sizeText
    required property string modifiedText
    required property string modifiedTip
    required property string accessedText
    required property string accessedTip
    required property bool selected
    required property bool highlighted
    required property string iconName
    required property int index
    // The engine the row belongs to; it keeps the list's shift-click anchor.
    required property QtObject engine
    readonly property StorageBrowser browser: row.engine as StorageBrowser
    function openRow(shift: bool, command: bool) {
        if (row.browser)
            row.browser.clickAnchor = row.browser.handleClick(row.path, shift, command, row.browser.clickAnchor)
    }

    objectName: "browserRow:" + name
    implicitHeight: 30

    readonly property bool hovering: hover.hovered
    function quickLook() {
        if (row.browser)
            row.browser.quickLookPath(row.path)
    }

    // The list's keys: Space ticks, Return opens a folder or the file, the Menu key opens the
    // row's menu and Delete moves the selection (or this row when nothing is ticked) to the Trash.
    function keyToggle() {
        if (row.browser)
            row.browser.clickAnchor = row.browser.toggleSelect(row.path)
    }
    function keyOpen() {
        if (row.isDirectory)
            row.openRow(false, false)
        else
            BrowserDesk.open([row.path])
    }
    function keyMenu() { menu.popup(row, 40, row.height) }
    function keyTrash() {
        if (!row.browser)
            return
        if (row.browser.selectionCount > 0)
            row.browser.trashSelection()
        else
            row.browser.trash([row.path])
    }

    Rectangle {
        anchors.fill: parent
        color: row.highlighted ? Theme.alpha(Theme.accent, row.hovering ? 0.2 : 0.13)
             : row.selected ? Theme.alpha(Theme.accent, row.hovering ? 0.16 : 0.1)
             : row.hovering ? Theme.alpha(Theme.primary, 0.06) : "transparent"
    }
    Rectangle {
        visible: row.highlighted
        width: 2
        height: parent.height
        color: Theme.accent
    }
    Rectangle {
        anchors.bottom: parent.bottom
        x: 10
        width: parent.width - 20
        height: 1
        color: Theme.alpha(Theme.primary, 0.1 * 0.25)
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: rowTap
        acceptedButtons: Qt.LeftButton
        // The keys held at the press decide the click; the tapped point carries none.
        property int modifiers: Qt.NoModifier
        onPressedChanged: {
            if (!pressed)
                return;
            rowTap.modifiers = rowTap.point.modifiers;
            // The list takes the keys from the search field, so Space and the Trash keys reach it,
            // and its keyboard goes on from the clicked row.
            if (row.ListView.view) {
                row.ListView.view.RowKeys.currentIndex = row.index;
                row.ListView.view.forceActiveFocus();
            }
        }
        onSingleTapped: row.openRow((rowTap.modifiers & Qt.ShiftModifier) !== 0,
                                    (rowTap.modifiers & Qt.ControlModifier) !== 0)
        onDoubleTapped: row.isDirectory ? row.openRow(false, false) : row.quickLook()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }

    RowFocus {
        list: row.ListView.view
        index: row.index
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        Item {
            objectName: "browserRowBox"
            width: 26
            height: parent.height
            Symbol {
                anchors.centerIn: parent
                name: row.selected ? "checkmark.circle.fill" : "circle"
                size: 12
                color: row.selected ? Theme.accent : Theme.secondaryLabel
                opacity: row.selected || row.hovering ? 1 : 0.65
            }
            HoverHandler {
                id: boxHover
            }
            // Held from the press, so the row's own click does not follow the toggle.
            TapHandler {
                gesturePolicy: TapHandler.WithinBounds
                onTapped: if (row.browser) row.browser.clickAnchor = row.browser.toggleSelect(row.path)
            }
            HelpTip {
                visible: boxHover.hovered
                text: row.selected ? "Deselect" : "Select"
            }
        }
        Item {
            width: 24
            height: parent.height
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 17
                height: 17
                sourceSize.width: 34
                sourceSize.height: 34
                source: "image://appicon/" + row.iconName
            }
        }
        Item {
            width: parent.width - 26 - 24 - 130 - 84 - 96 - 96 - 30
            height: parent.height
            Row {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 14
                spacing: 6
                PlainText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - (found.visible ? found.width + 6 : 0))
                    text: FileNames.display(row.name)
                    font.pixelSize: 12
                    font.weight: row.selected || row.highlighted ? Font.DemiBold : Font.Normal
                    elide: Text.ElideMiddle
                }
                Pill {
                    id: found
                    visible: row.highlighted
                    anchors.verticalCenter: parent.verticalCenter
                    text: "found"
                }
            }
        }
        PlainText {
            objectName: "browserRowKind"
            width: 130
            anchors.verticalCenter: parent.verticalCenter
            text: row.kind
            font.pixelSize: 11
            color: Theme.secondaryLabel
            elide: Text.ElideRight
        }
        PlainText {
            width: 84
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: row.sizeText
            font.pixelSize: 11
        }
        DateCell {
            width: 96
            height: parent.height
            text: row.modifiedText
            tip: row.modifiedTip
        }
        DateCell {
            width: 96
            height: parent.height
            text: row.accessedText
            tip: row.accessedTip
        }
        Item {
            width: 30
            height: parent.height
            Symbol {
                visible: row.isDirectory
                anchors.centerIn: parent
                name: "chevron.right"
                size: 10
                color: Theme.tertiaryLabel
            }
            Symbol {
                objectName: "browserRowEye"
                visible: !row.isDirectory && row.hovering
                anchors.centerIn: parent
                name: "eye"
                size: 12
                color: Theme.label
                HoverHandler {
                    id: eyeHover
                }
                TapHandler {
                    gesturePolicy: TapHandler.WithinBounds
                    onTapped: row.quickLook()
                }
                HelpTip {
                    visible: eyeHover.hovered
                    text: "Quick Look (space)"
                }
            }
        }
    }

    Menu {
        id: menu
        MenuItem {
            visible: !row.isDirectory
            height: visible ? implicitHeight : 0
            text: "Quick Look"
            onTriggered: row.quickLook()
        }
        MenuItem {
            text: row.isDirectory ? "Open Folder" : "Open"
            onTriggered: row.isDirectory ? row.openRow(false, false) : BrowserDesk.open([row.path])
        }
        MenuItem {
            text: "Reveal in the file manager"
            onTriggered: if (row.browser) row.browser.reveal([row.path])
        }
        MenuItem {
            text: "Copy Path"
            onTriggered: BrowserDesk.copyPaths([row.path])
        }
        MenuSeparator {}
        MenuItem {
            text: "Move to Trash…"
            onTriggered: if (row.browser) row.browser.trash([row.path])
        }
    }
}
