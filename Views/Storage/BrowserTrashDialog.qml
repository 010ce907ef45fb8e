import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The browser's own confirmation before a move to the Trash and its report of what could not
// be moved. The move acts on the list this dialog showed.
Item {
    id: host
    required property StorageBrowser browser
    anchors.fill: parent

    Popup {
        id: ask
        objectName: "browserTrashPrompt"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        visible: host.browser.trashPromptOpen
        closePolicy: Popup.CloseOnEscape
        onClosed: if (host.browser.trashPromptOpen) host.browser.answerTrash(false)
        padding: 20
        background: Rectangle {
            radius: 12
            color: Theme.windowBackground
            border.width: 1
            border.color: Theme.alpha(Theme.primary, 0.15)
        }
        contentItem: ColumnLayout {
            spacing: 10
            PlainText {
                Layout.preferredWidth: 380
                text: host.browser.trashPromptTitle
                font.pixelSize: 14
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            PlainText {
                Layout.preferredWidth: 380
                text: host.browser.trashPromptText
                font.pixelSize: 12
                color: Theme.secondaryLabel
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                StorageButton {
                    title: "Cancel"
                    onClicked: host.browser.answerTrash(false)
                }
                StorageButton {
                    objectName: "browserTrashConfirm"
                    kind: "prominent"
                    title: "Move to Trash"
                    onClicked: host.browser.answerTrash(true)
                }
            }
        }
    }

    Popup {
        objectName: "browserTrashFailure"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        visible: host.browser.failureTitle.length > 0
        onClosed: host.browser.dismissFailure()
        padding: 20
        background: Rectangle {
            radius: 12
            color: Theme.windowBackground
            border.width: 1
            border.color: Theme.alpha(Theme.primary, 0.15)
        }
        contentItem: ColumnLayout {
            spacing: 10
            PlainText {
                Layout.preferredWidth: 380
                text: host.browser.failureTitle
                font.pixelSize: 14
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            PlainText {
                Layout.preferredWidth: 380
                text: host.browser.failureText
                font.pixelSize: 12
                color: Theme.secondaryLabel
                wrapMode: Text.Wrap
            }
            StorageButton {
                Layout.alignment: Qt.AlignRight
                kind: "prominent"
                title: "OK"
                onClicked: host.browser.dismissFailure()
            }
        }
    }
}
