pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// Processes: apps, every process, the tree, GPU use and recently ended processes, with search,
// filter, columns and sorting, an inspector beside the list, and quit or force quit.
Rectangle {
    id: view
    color: Theme.windowBackground

    ProcessesPageModel {
        id: screen
        objectName: "processesPage"
    }

    Observing {
        retain: function () { screen.appear() }
        release: function () { screen.disappear() }
    }

    readonly property string shown: screen.shownTab
    // Narrower in a small window, so the list beside it keeps room for its names.
    readonly property real inspectorWidth: Math.max(300, Math.min(360, width * 0.38))
    readonly property bool processPanelShown: screen.processPanel.name !== undefined
    readonly property bool groupPanelShown: !processPanelShown && screen.groupPanel.name !== undefined
    readonly property bool inspectorShown: processPanelShown || groupPanelShown

    // The tabs and inspectors shown so far: each is built the first time it shows and kept from
    // then on, so one never opened costs neither the window's start nor the samples' ticks.
    property var opened: []
    function open(part: string) {
        if (opened.indexOf(part) < 0)
            opened = opened.concat([part])
    }
    Component.onCompleted: {
        open(shown)
        if (processPanelShown)
            open("processPanel")
        if (groupPanelShown)
            open("groupPanel")
    }
    onShownChanged: open(shown)
    onProcessPanelShownChanged: if (processPanelShown) open("processPanel")
    onGroupPanelShownChanged: if (groupPanelShown) open("groupPanel")

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 24
            Layout.bottomMargin: 12
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                PageHeader {
                    Layout.alignment: Qt.AlignTop
                    title: "Processes"
                    subtitle: screen.subtitle
                    explainer: ""
                }
                Segmented {
                    objectName: "tabPicker"
                    Layout.alignment: Qt.AlignTop
                    options: [{ label: "Apps", value: "Apps" }, { label: "All processes", value: "All processes" }, { label: "Tree", value: "Tree" }, { label: "GPU", value: "GPU" }, { label: "Recently ended", value: "Recently ended" }]
                    current: screen.tab
                    onChosen: value => screen.tab = value
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                TextBox {
                    id: searchField
                    objectName: "searchField"
                    Layout.preferredWidth: 200
                    // Gives way first in a small window, so the energy note keeps room to be read.
                    Layout.minimumWidth: 140
                    Layout.fillWidth: true
                    Layout.maximumWidth: 200
                    placeholderText: "Search by name or PID"
                    text: screen.search
                    font.pixelSize: 12
                    selectByMouse: true
                    onTextEdited: screen.search = text
                    // Down goes on to the list the search narrows, whose rows the arrows then walk.
                    Keys.onDownPressed: {
                        let next = searchField.nextItemInFocusChain(true)
                        for (let i = 0; i < 40 && next && !(next instanceof ListView && next.visible); ++i)
                            next = next.nextItemInFocusChain(true)
                        if (next instanceof ListView)
                            next.forceActiveFocus(Qt.TabFocusReason)
                    }
                }
                Segmented {
                    visible: view.shown === "Apps" || view.shown === "All processes" || view.shown === "Tree"
                    options: [{ label: "All", value: "All" }, { label: "Apps", value: "Apps" }, { label: "Mine", value: "Mine" }, { label: "System", value: "System" }]
                    current: screen.filter
                    onChosen: value => screen.filter = value
                }
                PushButton {
                    id: columnsButton
                    objectName: "columnsButton"
                    visible: view.shown === "All processes"
                    text: "Columns"
                    symbol: "slider.horizontal.3"
                    bordered: false
                    onClicked: columnMenu.popup(columnsButton, 0, columnsButton.height)
                    Menu {
                        id: columnMenu
                        objectName: "columnMenu"
                        // As wide as its widest item, so no label is cut short.
                        readonly property real widest: {
                            let w = 0
                            for (let i = 0; i < count; ++i) {
                                const it = itemAt(i)
                                if (it)
                                    w = Math.max(w, it.implicitWidth)
                            }
                            return w
                        }
                        width: Math.max(implicitWidth, widest + leftPadding + rightPadding)
                        // One item per key, kept while the ticks change: an item rebuilt under the
                        // click that triggered it would leave the menu open.
                        Instantiator {
                            model: screen.columnMenu.length
                            delegate: MenuItem {
                                required property int index
                                readonly property var entry: screen.columnMenu[index]
                                objectName: "column:" + entry.key
                                text: entry.label
                                checkable: true
                                checked: entry.checked
                                onTriggered: screen.toggleColumn(entry.key)
                            }
                            onObjectAdded: (index, object) => columnMenu.insertItem(index, object as MenuItem)
                            onObjectRemoved: (index, object) => columnMenu.removeItem(object as MenuItem)
                        }
                        MenuSeparator {}
                        MenuItem { text: "Show all"; onTriggered: screen.showAllColumns() }
                        MenuItem { text: "Reset to default"; onTriggered: screen.resetColumns() }
                    }
                }
                Item { Layout.fillWidth: true }
                PlainText {
                    text: screen.energyCaption
                    font.pixelSize: 11
                    color: Theme.tertiaryLabel
                    horizontalAlignment: Text.AlignRight
                    wrapMode: Text.Wrap
                    Layout.maximumWidth: implicitWidth
                    Layout.minimumWidth: Math.min(implicitWidth, 130)
                    Layout.fillWidth: true
                }
            }
        }

        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.alpha(Theme.primary, 0.1) }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Repeater {
                    model: view.opened.indexOf("Apps") >= 0 ? 1 : 0
                    delegate: AppsList { anchors.fill: parent; page: screen; visible: view.shown === "Apps" }
                }
                Repeater {
                    model: view.opened.indexOf("All processes") >= 0 ? 1 : 0
                    delegate: ProcessList { anchors.fill: parent; page: screen; visible: view.shown === "All processes" }
                }
                Repeater {
                    model: view.opened.indexOf("Tree") >= 0 ? 1 : 0
                    delegate: ProcessTree { anchors.fill: parent; page: screen; visible: view.shown === "Tree" }
                }
                Repeater {
                    model: view.opened.indexOf("GPU") >= 0 ? 1 : 0
                    delegate: GPUTab { anchors.fill: parent; page: screen; visible: view.shown === "GPU" }
                }
                Repeater {
                    model: view.opened.indexOf("Recently ended") >= 0 ? 1 : 0
                    delegate: EndedList { anchors.fill: parent; page: screen; visible: view.shown === "Recently ended" }
                }
                // A search that leaves a list empty says so, rather than leave a bare header.
                Column {
                    objectName: "noMatch"
                    readonly property var list: view.shown === "Apps" ? screen.apps
                                              : view.shown === "All processes" ? screen.rows
                                              : view.shown === "Tree" ? screen.tree : null
                    visible: list !== null && list.count === 0 && screen.search.length > 0 && !screen.loading
                    anchors.centerIn: parent
                    spacing: 8
                    Symbol { anchors.horizontalCenter: parent.horizontalCenter; name: "magnifyingglass"; size: 28; color: Theme.tertiaryLabel }
                    PlainText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: view.shown === "Apps" ? "No app matches the search" : "No process matches the search"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                }
            }
            Rectangle {
                visible: view.inspectorShown
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                color: Theme.alpha(Theme.primary, 0.1)
            }
            Repeater {
                model: view.opened.indexOf("processPanel") >= 0 ? 1 : 0
                delegate: ProcessDetailPanel {
                    objectName: "processPanel"
                    visible: view.processPanelShown
                    page: screen
                    Layout.fillHeight: true
                    Layout.preferredWidth: view.inspectorWidth
                }
            }
            Repeater {
                model: view.opened.indexOf("groupPanel") >= 0 ? 1 : 0
                delegate: GroupDetailPanel {
                    visible: view.groupPanelShown
                    page: screen
                    Layout.fillHeight: true
                    Layout.preferredWidth: view.inspectorWidth
                }
            }
        }
    }

    Rectangle {
        visible: screen.loading
        anchors.fill: parent
        color: Theme.alpha(Theme.windowBackground, 0.6)
        Column {
            anchors.centerIn: parent
            spacing: 8
            BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: screen.loading }
            PlainText { text: "Reading processes…"; font.pixelSize: 12; color: Theme.secondaryLabel }
        }
    }

    // The quit confirmation and the error alert: modal over the whole window.
    Sheet {
        objectName: "confirmation"
        shown: screen.confirmation.title !== undefined
        title: screen.confirmation.title ?? ""
        message: screen.confirmation.detail ?? ""
        buttons: [screen.confirmation.button ?? "", "Cancel"]
        onChosen: index => screen.answerConfirmation(index === 0)
    }

    NoticeAlert {
        objectName: "messageAlert"
        title: screen.message
        onDismissed: screen.dismissMessage()
    }
}
