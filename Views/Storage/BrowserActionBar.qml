import QtQuick
import QtQuick.Layouts
import Rurodida

// The usage hint, or the selection's count and size with "Clear", and the five actions on the
// selection.
Rectangle {
    id: bar
    required property StorageBrowser browser
    readonly property bool any: bar.browser.selectionCount > 0
    implicitHeight: row.implicitHeight + 16
    color: Theme.alpha(Theme.primary, 0.03)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 10
        PlainText {
            objectName: "browserHint"
            visible: !bar.any
            Layout.fillWidth: true
            text: bar.browser.location.kind >= 0 ? bar.browser.hint() : ""
            font.pixelSize: 11
            color: Theme.secondaryLabel
            // Beside the five labelled buttons a narrow window has no room for it on one line;
            // it takes a second one rather than lose its end.
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        PlainText {
            objectName: "browserSelectionSummary"
            visible: bar.any
            text: bar.browser.selectionSummary
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
        StorageButton {
            visible: bar.any
            kind: "plain"
            title: "Clear"
            fontSize: 11
            textColor: Theme.accent
            onClicked: bar.browser.clearSelection()
        }
        Item {
            visible: bar.any
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        StorageButton {
            objectName: "actionQuickLook"
            title: "Quick Look"
            symbol: "eye"
            tooltip: title
            fontSize: 11
            enabled: bar.browser.canPreview
            onClicked: bar.browser.quickLookSelected()
        }
        StorageButton {
            objectName: "actionOpen"
            title: "Open"
            symbol: "arrow.up.forward.app"
            tooltip: title
            fontSize: 11
            enabled: bar.any
            onClicked: BrowserDesk.open(bar.browser.selectionList())
        }
        StorageButton {
            objectName: "actionReveal"
            title: "Reveal in File Manager"
            symbol: "folder"
            tooltip: title
            fontSize: 11
            enabled: bar.any
            onClicked: bar.browser.reveal(bar.browser.selectionList())
        }
        StorageButton {
            objectName: "actionCopy"
            title: "Copy Path"
            symbol: "doc.on.doc"
            tooltip: title
            fontSize: 11
            enabled: bar.any
            onClicked: BrowserDesk.copyPaths(bar.browser.selectionList())
        }
        StorageButton {
            objectName: "actionTrash"
            title: "Move to Trash…"
            symbol: "trash"
            tooltip: title
            fontSize: 11
            enabled: bar.any
            textColor: enabled ? Theme.bad : Theme.secondaryLabel
            onClicked: bar.browser.trashSelection()
        }
    }
}
