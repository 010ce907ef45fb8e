import QtQuick
import Rurodida

// The browser's own confirmation before a move to the Trash and its report of what could not
// be moved. The move acts on the list this dialog showed; once it is confirmed the keyboard goes
// to the list's first row, wherever the prompt was asked from.
Item {
    id: host
    required property StorageBrowser browser
    required property Item list

    Sheet {
        id: prompt
        objectName: "browserTrashPrompt"
        shown: host.browser.trashPromptOpen
        warning: true
        title: host.browser.trashPromptTitle
        message: host.browser.trashPromptText
        buttons: ["Move to Trash", "Cancel"]
        onChosen: index => {
            if (index === 0 && host.list) {
                host.list.RowKeys.currentIndex = 0
                prompt.returnFocus = host.list
            }
            host.browser.answerTrash(index === 0)
        }
    }

    Sheet {
        objectName: "browserTrashFailure"
        shown: host.browser.failureTitle.length > 0
        title: host.browser.failureTitle
        message: host.browser.failureText
        buttons: ["OK"]
        onChosen: host.browser.dismissFailure()
    }
}
