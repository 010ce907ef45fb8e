pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The chooser drawn inside the window where the desktop has none: the folder's rows, a way up,
// and for a save the name to write. `kind` is 0 one file, 1 several files, 2 a folder, 3 a save.
// Answers once with the chosen paths, none when cancelled.
Sheet {
    id: chooser
    property int kind: 0
    property string folder
    property string fileName
    property list<string> patterns
    property var selected: []
    // A save over a file that is there is asked once more.
    property string replacing
    readonly property var rows: FileChooser.entries(chooser.folder, chooser.kind === 2, chooser.patterns)
    signal answered(var paths)

    message: chooser.replacing.length > 0 && chooser.replacing === FileChooser.join(chooser.folder, nameField.text)
             ? "“" + FileNames.display(nameField.text) + "” already exists. Save again to replace it." : ""
    minimumWidth: 480
    // A save starts on its name.
    initialFocus: chooser.kind === 3 ? nameField : null
    maximumWidth: 560
    onChosen: index => {
        if (index !== 0) {
            chooser.answered([]);
            return;
        }
        // The default button on a selected folder opens it, as a double click does.
        if (chooser.kind !== 1 && chooser.kind !== 2 && chooser.selected.length === 1
                && FileChooser.isFolder(chooser.selected[0])) {
            chooser.enter(chooser.selected[0]);
            return;
        }
        const paths = chooser.chosenPaths();
        if (paths.length > 0)
            chooser.answered(paths);
    }

    function isSelected(path: string): bool {
        return chooser.selected.indexOf(path) >= 0;
    }
    // A new folder's rows make the list current on its first row; that is no pick, and a save's
    // typed name stays.
    property bool entering: false
    function enter(path: string) {
        chooser.entering = true;
        chooser.folder = path;
        chooser.selected = [];
        list.currentIndex = -1;
        chooser.entering = false;
    }
    // Choosing several, a click ticks or unticks a file; otherwise it selects only that row. A
    // double click opens a folder or takes a file.
    function pick(index: int) {
        const row = chooser.rows[index];
        if (chooser.kind === 1) {
            if (row.folder)
                return; // opened by a double click; the ticked files stay ticked
            const next = chooser.selected.slice();
            const i = next.indexOf(row.path);
            if (i >= 0)
                next.splice(i, 1);
            else
                next.push(row.path);
            chooser.selected = next;
        } else {
            chooser.selected = [row.path];
        }
        if (chooser.kind === 3 && !row.folder && row.exact)
            nameField.text = row.name;
    }
    function open(index: int) {
        const row = chooser.rows[index];
        if (row.folder)
            chooser.enter(row.path);
        else
            chooser.choose(0);
    }
    function chosenPaths(): var {
        if (chooser.kind === 3) {
            const path = FileChooser.join(chooser.folder, nameField.text);
            if (path.length === 0 || FileChooser.isFolder(path))
                return [];
            if (FileChooser.exists(path) && chooser.replacing !== path) {
                chooser.replacing = path;
                return [];
            }
            return [path];
        }
        if (chooser.kind === 2)
            return [chooser.selected.length === 1 ? chooser.selected[0] : chooser.folder];
        const files = chooser.selected.filter(p => !FileChooser.isFolder(p));
        return chooser.kind === 0 ? files.slice(0, 1) : files;
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        PushButton {
            objectName: "chooserUp"
            symbol: "chevron.up"
            text: "Up"
            enabled: chooser.folder !== "/"
            onClicked: chooser.enter(FileChooser.parentOf(chooser.folder))
        }
        PlainText {
            objectName: "chooserFolder"
            Layout.fillWidth: true
            text: FileChooser.displayPath(chooser.folder)
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 260
        radius: 6
        color: Theme.alpha(Theme.primary, 0.03)
        // The rows' frame is their focus ring, seen before any row is current.
        border.width: list.activeFocus ? 2 : 1
        border.color: list.activeFocus ? Theme.alpha(Theme.accent, 0.8) : Theme.alpha(Theme.primary, 0.1)
        clip: true
        ListView {
            id: list
            objectName: "chooserRows"
            anchors.fill: parent
            anchors.margins: 1
            model: chooser.rows
            boundsBehavior: Flickable.StopAtBounds
            // The rows take the arrows (a save's name field keeps the keys). Return or Right
            // opens the folder a row stands for, Left or Backspace goes up; Return on a file and
            // Escape go on to the sheet, whose button chooses. Space ticks a file when choosing
            // several, and opens a folder.
            focus: chooser.kind !== 3
            // Tab comes back to the rows, the one way to choose without a pointer.
            activeFocusOnTab: true
            keyNavigationEnabled: true
            currentIndex: -1
            onCurrentIndexChanged: {
                if (list.activeFocus && list.currentIndex >= 0 && chooser.kind !== 1 && !chooser.entering)
                    chooser.pick(list.currentIndex);
            }
            readonly property bool onFolder: list.currentIndex >= 0 && list.currentIndex < chooser.rows.length
                                             && chooser.rows[list.currentIndex].folder
            Keys.onPressed: event => {
                if (event.modifiers & ~Qt.KeypadModifier)
                    return;
                const key = event.key;
                if ((key === Qt.Key_Backspace || key === Qt.Key_Left) && chooser.folder !== "/") {
                    chooser.enter(FileChooser.parentOf(chooser.folder));
                } else if (list.onFolder && (key === Qt.Key_Return || key === Qt.Key_Enter || key === Qt.Key_Right
                                             || key === Qt.Key_Space)) {
                    chooser.enter(chooser.rows[list.currentIndex].path);
                } else if (key === Qt.Key_Space && list.currentIndex >= 0) {
                    chooser.pick(list.currentIndex);
                } else {
                    return;
                }
                event.accepted = true;
            }
            ScrollBar.vertical: ScrollBar {}
            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index
                objectName: "chooserRow"
                width: ListView.view.width
                height: 26
                border.width: list.activeFocus && row.ListView.isCurrentItem ? 1 : 0
                border.color: Theme.accent
                color: chooser.isSelected(row.modelData.path) ? Theme.alpha(Theme.accent, 0.22)
                                                              : hover.hovered ? Theme.alpha(Theme.primary, 0.05)
                                                                              : "transparent"
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 6
                    Symbol {
                        name: row.modelData.folder ? "folder.fill" : "doc"
                        size: 12
                        color: row.modelData.folder ? Theme.accent : Theme.secondaryLabel
                    }
                    PlainText {
                        Layout.fillWidth: true
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        font.pixelSize: 12
                    }
                }
                HoverHandler {
                    id: hover
                }
                TapHandler {
                    id: tap
                    onTapped: tap.tapCount === 2 ? chooser.open(row.index) : chooser.pick(row.index)
                }
            }
        }
        PlainText {
            anchors.centerIn: parent
            visible: chooser.rows.length === 0
            text: chooser.kind === 2 ? "No folders here" : "No files here"
            font.pixelSize: 12
            color: Theme.tertiaryLabel
        }
    }
    RowLayout {
        visible: chooser.kind === 3
        Layout.fillWidth: true
        spacing: 8
        PlainText {
            text: "Name:"
            font.pixelSize: 12
        }
        TextBox {
            id: nameField
            objectName: "chooserName"
            Layout.fillWidth: true
            text: chooser.fileName
            selectByMouse: true
            font.pixelSize: 12
            font.family: Theme.fontFamily
        }
    }
}
