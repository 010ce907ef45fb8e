import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The column header with select-all and the sortable titles, over the rows of the visible
// entries, or the searching or empty state in their place.
Item {
    id: area
    required property StorageBrowser browser

    readonly property bool searching: area.browser.loading && (area.browser.isSearch || area.browser.entryCount === 0)
    readonly property bool empty: !area.searching && area.browser.visibleCount === 0
    // The rows' list, which hears the browser's own keys before anything else.
    readonly property Item rowList: rows

    function scrollToHighlight() {
        const h = area.browser.location.highlight
        if (h.length === 0)
            return
        const row = BrowserDesk.rowOf(area.browser, h)
        if (row >= 0) {
            rows.positionViewAtIndex(row, ListView.Center)
            // Up from a folder, the keyboard is on the folder it came from.
            rows.RowKeys.currentIndex = row
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: header.implicitHeight + 12
            color: Theme.alpha(Theme.primary, 0.04)
            RowLayout {
                objectName: "browserHeader"
                // One Tab stop: Left and Right walk the titles, Space or Return sorts.
                RowKeys.enabled: true
                RowKeys.nested: true
                RowKeys.across: true
                id: header
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                spacing: 0
                Item {
                    Layout.preferredWidth: 26
                    Layout.preferredHeight: 16
                    Symbol {
                        objectName: "browserSelectAll"
                        anchors.centerIn: parent
                        name: area.browser.allVisibleSelected ? "checkmark.circle.fill" : "circle"
                        size: 12
                        color: area.browser.allVisibleSelected ? Theme.accent : Theme.secondaryLabel
                    }
                    HoverHandler {
                        id: allHover
                        cursorShape: Qt.PointingHandCursor
                    }
                    TapHandler {
                        onTapped: area.browser.selectAll()
                    }
                    HelpTip {
                        visible: allHover.hovered
                        text: area.browser.allVisibleSelected ? "Deselect all" : "Select all files in this list"
                    }
                }
                Item {
                    Layout.preferredWidth: 24
                }
                BrowserSortHeader { browser: area.browser; title: "Name"; Layout.fillWidth: true }
                BrowserSortHeader { browser: area.browser; title: "Kind"; Layout.preferredWidth: 130 }
                BrowserSortHeader { browser: area.browser; title: "Size"; trailing: true; Layout.preferredWidth: 84 }
                BrowserSortHeader { browser: area.browser; title: "Modified"; trailing: true; Layout.preferredWidth: 96 }
                BrowserSortHeader { browser: area.browser; title: "Last opened"; trailing: true; Layout.preferredWidth: 96 }
                Item {
                    Layout.preferredWidth: 30
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.alpha(Theme.primary, 0.05)
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: rows
                objectName: "browserRows"
                anchors.fill: parent
                visible: !area.searching && !area.empty
                clip: true
                model: area.browser.visibleModel
                boundsBehavior: Flickable.StopAtBounds
                RowKeys.enabled: true
                // Ctrl+A ticks every row shown, as the header's circle does.
                function keySelectAll() {
                    if (!area.browser.allVisibleSelected)
                        area.browser.selectAll()
                }
                footer: Item {
                    height: 6
                }
                ScrollBar.vertical: ScrollBar {}
                delegate: BrowserRow {
                    width: ListView.view.width
                }
                onVisibleChanged: if (visible) highlightWait.restart()
            }
            BrowserStates {
                anchors.fill: parent
                browser: area.browser
                searching: area.searching
                visible: area.searching || area.empty
            }
        }
    }

    // After a new place loads, the row it points out is scrolled into the middle.
    Connections {
        target: area.browser
        function onLocationChanged() {
            // A place newly opened is walked from its top, not from the row the last one was on.
            rows.RowKeys.currentIndex = 0
            highlightWait.restart()
        }
        function onLoadingChanged() { if (!area.browser.loading) highlightWait.restart() }
    }
    Timer {
        id: highlightWait
        interval: 120
        onTriggered: if (!area.browser.loading) area.scrollToHighlight()
    }
}
