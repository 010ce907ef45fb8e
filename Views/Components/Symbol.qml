import QtQuick
import Rurodida 1.0

// A system symbol by name ("cpu", "fan.fill"), tinted; an unknown name draws a neutral glyph.
// `size` is the point size of the text it stands beside.
Image {
    id: root
    property string name
    property color color: Theme.label
    property real size: 13
    property bool bold: false

    readonly property real side: Math.round(size * 1.22)
    width: side
    height: side
    sourceSize: Qt.size(side * 2, side * 2)
    smooth: true
    mipmap: true
    fillMode: Image.PreserveAspectFit
    opacity: root.color.a
    source: name.length ? "image://symbol/" + encodeURIComponent(name) + "?color="
                          + encodeURIComponent(Qt.rgba(root.color.r, root.color.g, root.color.b, 1).toString())
                          + "&weight=" + (bold ? 2.3 : 1.9) : ""
}
