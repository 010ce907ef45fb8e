import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// Processes: apps, every process, the tree, GPU use and recently ended processes, with search,
// filter, columns and sorting, an inspector beside the list, and quit or force quit.
Rectangle {
    id: view
    color: Theme.windowBackground

    ProcessesPage {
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
    readonly property bool inspectorShown: screen.processPanel.name !== undefined || screen.groupPanel.name !== undefined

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
                TextField {
                    id: searchField
                    objectName: "searchField"
                    Layout.preferredWidth: 200
                    placeholderText: "Search by name or PID"
                    text: screen.search
                    font.pixelSize: 12
                    selectByMouse: true
                    onTextEdited: screen.search = text
                }
                Segmented {
                    visible: view.shown === "Apps" || view.shown === "All processes" || view.shown === "Tree"
                    options: [{ label: "All", value: "All" }, { label: "Apps", value: "Apps" }, { label: "Mine", value: "Mine" }, { label: "System", value: "System" }]
                    current: screen.filter
                    onChosen: value => screen.filter = value
                }
                PushButton {
                    id: columnsButton
                    visible: view.shown === "All processes"
                    text: "Columns"
                    symbol: "slider.horizontal.3"
                    bordered: false
                    onClicked: columnMenu.popup(columnsButton, 0, columnsButton.height)
                    Menu {
                        id: columnMenu
                        Instantiator {
                            model: screen.columnMenu
                            delegate: MenuItem {
                                required property var modelData
                                text: modelData.label
                                checkable: true
                                checked: modelData.checked
                                onTriggered: screen.toggleColumn(modelData.key)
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
                    maximumLineCount: 3
                    Layout.maximumWidth: implicitWidth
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
                // Each tab is built the first time it shows and kept from then on: one that was never
                // opened costs neither the window's start nor the samples' ticks.
                Loader {
                    anchors.fill: parent
                    visible: view.shown === "Apps"
                    active: false
                    onVisibleChanged: if (visible) active = true
                    Component.onCompleted: active = visible
                    sourceComponent: AppsList { page: screen }
                }
                Loader {
                    anchors.fill: parent
                    visible: view.shown === "All processes"
                    active: false
                    onVisibleChanged: if (visible) active = true
                    Component.onCompleted: active = visible
                    sourceComponent: ProcessList { page: screen }
                }
                Loader {
                    anchors.fill: parent
                    visible: view.shown === "Tree"
                    active: false
                    onVisibleChanged: if (visible) active = true
                    Component.onCompleted: active = visible
                    sourceComponent: ProcessTree { page: screen }
                }
                Loader {
                    anchors.fill: parent
                    visible: view.shown === "GPU"
                    active: false
                    onVisibleChanged: if (visible) active = true
                    Component.onCompleted: active = visible
                    sourceComponent: GPUTab { page: screen }
                }
                Loader {
                    anchors.fill: parent
                    visible: view.shown === "Recently ended"
                    active: false
                    onVisibleChanged: if (visible) active = true
                    Component.onCompleted: active = visible
                    sourceComponent: EndedList { page: screen }
                }
            }
            Rectangle {
                visible: view.inspectorShown
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                color: Theme.alpha(Theme.primary, 0.1)
            }
            // The inspectors too, the first time one opens.
            Loader {
                visible: screen.processPanel.name !== undefined
                active: false
                onVisibleChanged: if (visible) active = true
                Component.onCompleted: active = visible
                Layout.fillHeight: true
                Layout.preferredWidth: view.inspectorWidth
                sourceComponent: ProcessDetailPanel { objectName: "processPanel"; page: screen }
            }
            Loader {
                visible: screen.processPanel.name === undefined && screen.groupPanel.name !== undefined
                active: false
                onVisibleChanged: if (visible) active = true
                Component.onCompleted: active = visible
                Layout.fillHeight: true
                Layout.preferredWidth: view.inspectorWidth
                sourceComponent: GroupDetailPanel { page: screen }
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
