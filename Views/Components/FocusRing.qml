import QtQuick
import Rurodida

// Where the keyboard is, drawn as the sidebar marks its current row: a two-point ring in the
// accent colour just outside the control it is declared in, while that control has the focus.
Rectangle {
    objectName: "focusRing"
    property Item control: parent
    // The control's own corner radius; the ring follows it two points further out.
    property real controlRadius: 6

    anchors.fill: parent
    anchors.margins: -3
    radius: controlRadius + 3
    visible: control !== null && control.activeFocus
    color: "transparent"
    border.width: 2
    border.color: Theme.alpha(Theme.accent, 0.8)
}
