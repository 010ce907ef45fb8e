import QtQuick
import Rurodida

// Every text of the components: plain text only, so a process or device name is never markup.
Text {
    textFormat: Text.PlainText
    font.family: Theme.fontFamily
    font.pixelSize: 13
    color: Theme.label
    renderType: Text.QtRendering
}
