pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The Apps & Uninstaller section: every app the menus show, sortable and filterable, with the
// selected app's panel of leftovers, reveal and uninstall.
Item {
    id: root
    // Wide enough for "Part of the system" and a Debian version with its revision.
    readonly property real sizeWidth: 110
    readonly property real openedWidth: 140
    readonly property real versionWidth: 130
    readonly property var picked: screen.selected

    AppsPageModel {
        id: screen
    }

    Component.onCompleted: screen.appear()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The search and the filters beside the title, or under it where the window is too
        // narrow for both on one line.
        GridLayout {
            columns: root.width - 48 < 260 + 12 + tools.implicitWidth ? 1 : 2
            columnSpacing: 12
            rowSpacing: 10
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 24
            Layout.bottomMargin: 12
            PageHeader {
                objectName: "appsHeader"
                title: "Apps & Uninstaller"
                subtitle: screen.subtitle
                Layout.fillWidth: true
            }
            RowLayout {
                id: tools
                spacing: 12
                TextBox {
                    objectName: "searchField"
                    Layout.preferredWidth: 160
                    placeholderText: "Search"
                    text: screen.search
                    font.pixelSize: 12
                    onTextEdited: screen.search = text
                }
                Segmented {
                    objectName: "filterPicker"
                    options: screen.filters
                    current: screen.filter
                    onChosen: value => screen.filter = value
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 6
            spacing: 12
            AppsHeaderCell { screen: screen; title: "App"; key: "name"; flexible: true }
            AppsHeaderCell { screen: screen; title: "Size"; key: "size"; cellWidth: root.sizeWidth }
            AppsHeaderCell { screen: screen; title: "Last opened"; cellWidth: root.openedWidth }
            AppsHeaderCell { screen: screen; title: "Version"; key: "version"; cellWidth: root.versionWidth }
        }
        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.alpha(Theme.primary, 0.1) }

        ListView {
            id: list
            objectName: "appsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: screen.rows
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            RowKeys.enabled: true

            delegate: Item {
                id: row
                required property var item
                required property int index
                width: list.width
                // Return selects the app as a click does; Delete selects it and asks to uninstall it.
                function keyOpen() { screen.selection = row.item.path }
                function keyTrash() {
                    screen.selection = row.item.path
                    screen.uninstall()
                }
                height: 30
                Rectangle {
                    anchors.fill: parent
                    color: screen.selection === row.item.path ? Theme.alpha(Theme.accent, 0.14) : "transparent"
                }
                HoverHighlight { anchors.fill: parent; radius: 6 }
                TapHandler { onTapped: screen.selection = row.item.path }
                RowFocus { list: row.ListView.view; index: row.index }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 24
                    anchors.rightMargin: 24
                    spacing: 12
                    RowLayout {
                        id: nameCell
                        spacing: 8
                        Layout.fillWidth: true
                        Layout.preferredWidth: 300
                        // Room for the version column beside it in the smallest window.
                        Layout.minimumWidth: 140
                        Image {
                            source: row.item.icon
                            sourceSize.width: 40
                            sourceSize.height: 40
                            Layout.preferredWidth: 20
                            Layout.preferredHeight: 20
                        }
                        PlainText {
                            text: row.item.name
                            font.pixelSize: 12
                            elide: Text.ElideRight
                            property bool mayElide: true
                            Layout.maximumWidth: Math.max(40, nameCell.width - 120)
                        }
                        Symbol {
                            visible: row.item.fromAppStore
                            name: "bag"
                            size: 10
                            color: Theme.secondaryLabel
                            HoverHandler { id: storeHover }
                            HelpTip { visible: storeHover.hovered; text: "From the package manager" }
                        }
                        Pill {
                            visible: row.item.intelOnly
                            text: "Intel"
                            color: Theme.grey
                            HoverHandler { id: intelHover }
                            HelpTip { visible: intelHover.hovered; text: "Runs through Rosetta on Apple Silicon Macs" }
                        }
                        Rectangle {
                            visible: row.item.isRunning
                            implicitWidth: 6
                            implicitHeight: 6
                            radius: 3
                            color: Theme.good
                            HoverHandler { id: runHover }
                            HelpTip { visible: runHover.hovered; text: "Running" }
                        }
                        Item { Layout.fillWidth: true }
                    }
                    PlainText {
                        Layout.preferredWidth: root.sizeWidth
                        text: row.item.sizeText
                        font.pixelSize: 12
                        color: row.item.partOfSystem ? Theme.secondaryLabel : Theme.label
                        elide: Text.ElideRight
                    }
                    PlainText {
                        Layout.preferredWidth: root.openedWidth
                        text: row.item.lastOpened
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                        elide: Text.ElideRight
                    }
                    PlainText {
                        Layout.preferredWidth: root.versionWidth
                        text: row.item.version
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                        elide: Text.ElideRight
                        property bool mayElide: true
                    }
                }
            }

            ColumnLayout {
                anchors.centerIn: parent
                visible: screen.loading && screen.appCount === 0
                spacing: 8
                BusyIndicator { running: parent.visible; Layout.alignment: Qt.AlignHCenter }
                PlainText {
                    text: "Finding apps…"
                    color: Theme.secondaryLabel
                    Layout.alignment: Qt.AlignHCenter
                }
            }
        }

        Rectangle {
            objectName: "uninstallPanel"
            visible: root.picked.path !== undefined
            Layout.fillWidth: true
            implicitHeight: panel.implicitHeight + 32
            color: Theme.controlBackground
            Rectangle { width: parent.width; height: 1; color: Theme.alpha(Theme.primary, 0.1) }

            ColumnLayout {
                id: panel
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 8

                RowLayout {
                    spacing: 12
                    Layout.fillWidth: true
                    Image {
                        source: root.picked.icon ?? ""
                        sourceSize.width: 80
                        sourceSize.height: 80
                        Layout.preferredWidth: 40
                        Layout.preferredHeight: 40
                    }
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        PlainText {
                            text: root.picked.name ?? ""
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }
                        PlainText {
                            text: root.picked.detail ?? ""
                            font.pixelSize: 11
                            color: Theme.secondaryLabel
                            elide: Text.ElideMiddle
                            Layout.fillWidth: true
                        }
                        PlainText {
                            objectName: "otherEntries"
                            visible: text.length > 0
                            text: root.picked.otherEntries ?? ""
                            font.pixelSize: 11
                            color: Theme.secondaryLabel
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                    }
                    PushButton {
                        objectName: "revealButton"
                        text: "Reveal"
                        onClicked: screen.reveal()
                    }
                    PlainText {
                        visible: root.picked.partOfSystem === true
                        text: "Built into the system — can't be removed"
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                    }
                    PushButton {
                        objectName: "uninstallButton"
                        visible: root.picked.partOfSystem === false
                        enabled: !screen.busy
                        text: screen.uninstallLabel
                        tint: Theme.bad
                        tinted: true
                        onClicked: screen.uninstall()
                    }
                }

                PlainText {
                    visible: screen.leftovers.length > 0
                    text: "Leftover files also found:"
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
                ScrollList {
                    visible: screen.leftovers.length > 0
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(100, leftoverColumn.implicitHeight)
                    ColumnLayout {
                        id: leftoverColumn
                        width: panel.width - 16
                        spacing: 2
                        Repeater {
                            model: screen.leftovers
                            delegate: RowLayout {
                                id: leftover
                                required property var modelData
                                spacing: 8
                                Layout.fillWidth: true
                                TickBox {
                                    checked: leftover.modelData.chosen
                                    padding: 0
                                    onClicked: screen.setChosen(leftover.modelData.path, checked)
                                }
                                PlainText {
                                    text: leftover.modelData.kind
                                    font.pixelSize: 12
                                    Layout.preferredWidth: 120
                                }
                                PlainText {
                                    text: FileNames.displayPath(leftover.modelData.shortPath)
                                    font.pixelSize: 12
                                    color: Theme.secondaryLabel
                                    elide: Text.ElideMiddle
                                    Layout.fillWidth: true
                                }
                                PlainText {
                                    text: Formatters.bytes(leftover.modelData.size, 1)
                                    font.pixelSize: 12
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
