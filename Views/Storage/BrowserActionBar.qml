import QtQuick
import QtQuick.Layouts
import Rurodida

// The usage hint, or the selection's count and size with "Clear", and the five actions on the
// selection.
Rectangle {
    id: bar
    required property StorageBrowser browser
    readonly property bool any: bar.browser.selectionCount > 0
    // Where the hint and the five labelled buttons do not fit on one line, the buttons show
    // their symbols only (their titles stay as tooltips), so the hint keeps its end.
    readonly property bool symbolsOnly: !bar.any && hintMetrics.width + labelled.implicitWidth + 10
                                                     > bar.width - 32
    TextMetrics {
        id: hintMetrics
        font.pixelSize: 11
        font.family: Theme.fontFamily
        text: hint.text
    }
    // The buttons as they are with their titles, measured off screen.
    Row {
        id: labelled
        visible: false
        spacing: 10
        Repeater {
            model: ["Quick Look", "Open", "Reveal in the file manager", "Copy Path", "Move to Trash…"]
            delegate: StorageButton {
                required property string modelData
                title: modelData
                symbol: "eye"
                fontSize: 11
            }
        }
    }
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
            id: hint
            objectName: "browserHint"
            visible: !bar.any
            Layout.fillWidth: true
            text: bar.browser.location.kind >= 0 ? bar.browser.hint() : ""
            font.pixelSize: 11
            color: Theme.secondaryLabel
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
            title: bar.symbolsOnly ? "" : "Quick Look"
            symbol: "eye"
            tooltip: "Quick Look"
            fontSize: 11
            enabled: bar.browser.canPreview
            onClicked: bar.browser.quickLookSelected()
        }
        StorageButton {
            objectName: "actionOpen"
            title: bar.symbolsOnly ? "" : "Open"
            symbol: "arrow.up.forward.app"
            tooltip: "Open"
            fontSize: 11
            enabled: bar.any
            onClicked: BrowserDesk.open(bar.browser.selectionList())
        }
        StorageButton {
            objectName: "actionReveal"
            title: bar.symbolsOnly ? "" : "Reveal in the file manager"
            symbol: "folder"
            tooltip: "Reveal in the file manager"
            fontSize: 11
            enabled: bar.any
            onClicked: bar.browser.reveal(bar.browser.selectionList())
        }
        StorageButton {
            objectName: "actionCopy"
            title: bar.symbolsOnly ? "" : "Copy Path"
            symbol: "doc.on.doc"
            tooltip: "Copy Path"
            fontSize: 11
            enabled: bar.any
            onClicked: BrowserDesk.copyPaths(bar.browser.selectionList())
        }
        StorageButton {
            objectName: "actionTrash"
            title: bar.symbolsOnly ? "" : "Move to Trash…"
            symbol: "trash"
            tooltip: "Move to Trash…"
            fontSize: 11
            enabled: bar.any
            textColor: enabled ? Theme.bad : Theme.secondaryLabel
            onClicked: bar.browser.trashSelection()
        }
    }
}
