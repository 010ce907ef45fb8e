import QtQuick
import QtQuick.Layouts
import Rurodida

// The in-app file browser: the navigation bar, the filter bar, the column header over the list
// (or its searching and empty states) and the action bar, all read from the engine.
Item {
    id: view
    objectName: "storageBrowserView"
    required property StorageBrowser browser
    property string backLabel
    property var backAction
    signal back()

    function goBack() {
        const action = view.backAction
        if (typeof action === "function")
            action()
        else
            view.back()
    }

    Component.onDestruction: BrowserDesk.leaveScreen()
    onVisibleChanged: if (!visible) BrowserDesk.leaveScreen()

    Rectangle {
        anchors.fill: parent
        color: Theme.windowBackground
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        BrowserNavBar {
            Layout.fillWidth: true
            browser: view.browser
            backLabel: view.backLabel
            onBackRequested: view.goBack()
        }
        BrowserDivider {}
        BrowserFilterBar {
            Layout.fillWidth: true
            browser: view.browser
        }
        BrowserDivider {}
        BrowserList {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            browser: view.browser
        }
        BrowserDivider {}
        BrowserActionBar {
            Layout.fillWidth: true
            browser: view.browser
        }
    }

    // Keys of this window only: a focused text field takes its own keys first.
    BrowserKeyMonitor {
        browser: view.browser
        list: list.rowList
    }

    BrowserTrashDialog {
        browser: view.browser
        list: list.rowList
    }
    QuickLookWindow {
    }
}
