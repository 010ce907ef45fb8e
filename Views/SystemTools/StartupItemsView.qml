pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// Startup & Background Items: everything that starts with the session or the machine, by the
// place it was found in, each explained and switched on or off where that is the user's to do.
Item {
    id: view
    // The screen's own state; view tests hand in one of theirs.
    property StartupItemsPage page: StartupItemsPage {}

    Component.onCompleted: view.page.reload()

    component ItemRow: RowLayout {
        id: row
        required property var item
        spacing: 12
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.bottomMargin: 4

        Item {
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            Layout.alignment: Qt.AlignTop
            Image {
                visible: row.item.icon.length > 0
                anchors.fill: parent
                source: row.item.icon
                sourceSize.width: 56
                sourceSize.height: 56
                smooth: true
            }
            Symbol {
                visible: row.item.icon.length === 0
                anchors.centerIn: parent
                name: "gearshape"
                size: 17
                color: Theme.secondaryLabel
            }
        }
        ColumnLayout {
            spacing: 3
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            RowLayout {
                spacing: 6
                PlainText {
                    objectName: "vendor"
                    text: row.item.vendor
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                Pill {
                    objectName: "pillRunning"
                    visible: row.item.running
                    text: "Running"
                    color: Theme.good
                }
                Pill {
                    objectName: "pillDisabled"
                    visible: row.item.disabled
                    text: "Disabled"
                    color: Theme.grey
                }
                Pill {
                    objectName: "pillAlwaysOn"
                    visible: row.item.keepAlive
                    text: "Always on"
                    color: Theme.warn
                }
            }
            PlainText {
                text: row.item.explanation
                font.pixelSize: 12
                color: Theme.secondaryLabel
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            TextEdit {
                text: row.item.label
                readOnly: true
                selectByMouse: true
                font.family: "monospace"
                font.pixelSize: 11
                color: Theme.tertiaryLabel
                selectionColor: Theme.alpha(Theme.accent, 0.35)
                Layout.fillWidth: true
            }
        }
        PushButton {
            objectName: "revealButton"
            symbol: "magnifyingglass"
            bordered: false
            Layout.alignment: Qt.AlignTop
            onClicked: view.page.reveal(row.item.plistPath)
            HoverHandler { id: revealHover }
            HelpTip {
                visible: revealHover.hovered
                text: "Show in the file manager"
            }
        }
        Toggle {
            objectName: "switch"
            checked: !row.item.disabled
            enabled: row.item.switchable
            Layout.fillWidth: false
            Layout.alignment: Qt.AlignTop
            onToggled: on => view.page.toggle(row.item.plistPath, on)
        }
    }

    ScrollPage {
        anchors.fill: parent

        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            PageHeader {
                title: "Startup & Background Items"
                subtitle: "Everything that starts automatically with your computer, explained"
                Layout.fillWidth: true
            }
            Toggle {
                objectName: "showSystem"
                text: "Show system items"
                checked: view.page.showSystem
                Layout.fillWidth: false
                onToggled: on => view.page.showSystem = on
            }
            PushButton {
                objectName: "reloadButton"
                symbol: "arrow.clockwise"
                onClicked: view.page.reload()
            }
        }

        RowLayout {
            spacing: 16
            Layout.fillWidth: true
            Card {
                Layout.fillHeight: false
                Metric { label: "Background items"; value: String(view.page.visibleCount) }
            }
            Card {
                Layout.fillHeight: false
                Metric { label: "Running now"; value: String(view.page.runningCount); color: Theme.good }
            }
            Card {
                Layout.fillHeight: false
                Metric { label: "Disabled"; value: String(view.page.disabledCount); color: Theme.secondaryLabel }
            }
            Card {
                visible: view.page.loginItemsAvailable
                Layout.fillHeight: false
                ColumnLayout {
                    spacing: 4
                    PlainText {
                        text: "Apps that open at login"
                        font.pixelSize: 11
                        color: Theme.secondaryLabel
                    }
                    PushButton {
                        text: "Manage Startup Applications…"
                        onClicked: view.page.openLoginItems()
                    }
                }
            }
        }

        Item {
            visible: view.page.loading
            Layout.fillWidth: true
            implicitHeight: 36
            BusyIndicator {
                anchors.centerIn: parent
                implicitWidth: 28
                implicitHeight: 28
                running: parent.visible
            }
        }

        // Only the system's own items start here: say where they went rather than show zeros.
        PlainText {
            objectName: "hiddenNote"
            visible: !view.page.loading && view.page.visibleCount === 0 && view.page.hiddenCount > 0
            text: "Nothing of your own starts automatically. " + view.page.hiddenCount + " system item"
                  + (view.page.hiddenCount === 1 ? " is" : "s are") + " hidden; turn on \u201cShow system items\u201d to see "
                  + (view.page.hiddenCount === 1 ? "it." : "them.")
            font.pixelSize: 13
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        // One Tab stop walks the items of every card.
        ColumnLayout {
            id: startupList
            objectName: "startupList"
            Layout.fillWidth: true
            spacing: 16
            RowKeys.enabled: true
            RowKeys.nested: true
        Repeater {
            model: view.page.groups
            delegate: Card {
                id: group
                required property var modelData
                objectName: "scopeCard"
                Layout.fillHeight: false
                title: group.modelData.title
                symbol: group.modelData.symbol
                Repeater {
                    model: group.modelData.items
                    // Space switches the item on or off, Return shows it in the file manager.
                    delegate: Item {
                        id: entry
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        implicitHeight: entryColumn.implicitHeight
                        function keyToggle() {
                            if (entry.modelData.switchable)
                                view.page.toggle(entry.modelData.plistPath, entry.modelData.disabled)
                        }
                        function keyOpen() { view.page.reveal(entry.modelData.plistPath) }
                        RowFocus { list: startupList }
                    ColumnLayout {
                        id: entryColumn
                        anchors.fill: parent
                        spacing: 0
                        ItemRow { item: entry.modelData }
                        Rectangle {
                            objectName: "divider"
                            visible: entry.index < group.modelData.items.length - 1
                            color: Theme.alpha(Theme.primary, 0.08)
                            implicitHeight: 1
                            Layout.fillWidth: true
                        }
                    }
                    }
                }
            }
        }
        }

        PlainText {
            text: "Disabling an item stops it from starting. It doesn't delete anything, and you can turn it back on anytime. System items ask for your password."
            font.pixelSize: 12
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    NoticeAlert {
        objectName: "messageAlert"
        title: view.page.message
        onDismissed: view.page.clearMessage()
    }
}
