import QtQuick
import Rurodida

// The Malware Check's modal question or notice: a heading, an optional detail and its buttons,
// the first the default. Shown and hidden by the screen's state alone.
Sheet {
    id: dialog
    property alias heading: dialog.title
    property alias detail: dialog.message

    shown: dialog.heading.length > 0
    buttonName: "dialogButton"
}
