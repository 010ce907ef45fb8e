import QtQuick
import QtQuick.Controls
import Rurodida

// The "Scan Again" menu: home, the whole disk, the programs' folder, and a folder of one's choice.
Menu {
    id: menu
    readonly property var targets: StoragePageModel.menuTargets()

    function run(index: int) {
        const t = menu.targets[index]
        if (t.chooser)
            StoragePageModel.chooseFolder(chosen => StoragePageModel.scan(StorageScanner, chosen.length > 0 ? chosen[0] : ""))
        else
            StoragePageModel.scan(StorageScanner, t.path)
    }

    MenuItem {
        objectName: "menu:0"
        text: menu.targets[0].title
        onTriggered: menu.run(0)
    }
    MenuItem {
        objectName: "menu:1"
        text: menu.targets[1].title
        onTriggered: menu.run(1)
    }
    MenuItem {
        objectName: "menu:2"
        text: menu.targets[2].title
        onTriggered: menu.run(2)
    }
    MenuSeparator {
        objectName: "menu:3"
    }
    MenuItem {
        objectName: "menu:4"
        text: menu.targets[4].title
        onTriggered: menu.run(4)
    }
}
