import QtQuick
import QtQuick.Controls
import Rurodida

// What stands in the list's place: the progress of a folder read or a search with its counts
// and Cancel, or the empty state with its way out of the filters.
Item {
    id: states
    required property StorageBrowser browser
    property bool searching: false

    Column {
        visible: states.searching
        anchors.centerIn: parent
        spacing: 12
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: states.searching && states.visible
        }
        PlainText {
            objectName: "browserSearchingTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: states.browser.isSearch ? "Searching for files…" : "Reading folder…"
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        PlainText {
            objectName: "browserSearchProgress"
            visible: states.browser.isSearch && states.browser.scannedCount >= 1
            anchors.horizontalCenter: parent.horizontalCenter
            text: Formatters.number(states.browser.scannedCount) + " files looked at · " + Formatters.number(states.browser.matchCount) + " matches"
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
        StorageButton {
            objectName: "browserCancel"
            visible: states.browser.isSearch
            anchors.horizontalCenter: parent.horizontalCenter
            title: "Cancel"
            onClicked: states.browser.cancelSearch()
        }
    }

    Column {
        visible: !states.searching
        anchors.centerIn: parent
        spacing: 10
        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: states.browser.hasFilters ? "line.3.horizontal.decrease.circle" : "folder"
            size: 34
            color: Theme.tertiaryLabel
        }
        PlainText {
            objectName: "browserEmptyTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: states.browser.hasFilters ? "No files match these filters" : "This folder is empty"
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        PlainText {
            visible: states.browser.hasFilters
            anchors.horizontalCenter: parent.horizontalCenter
            text: Formatters.number(states.browser.entryCount) + " files here before filtering."
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
        StorageButton {
            visible: states.browser.hasFilters
            anchors.horizontalCenter: parent.horizontalCenter
            title: "Clear filters"
            onClicked: states.browser.clearFilters()
        }
        PlainText {
            visible: states.browser.truncated
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Only the first " + Formatters.number(states.browser.entryCount) + " matches are shown."
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
    }
}
