import QtQuick
import Rurodida

// A modal alert with one message, its `title`, and an "OK" button. It shows while the title is
// set; closing it in any way emits `dismissed`, and the owner clears the text.
Sheet {
    id: alert
    signal dismissed()

    shown: alert.title.length > 0
    buttons: ["OK"]
    onChosen: alert.dismissed()
}
