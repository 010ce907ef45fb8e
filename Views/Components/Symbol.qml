import QtQuick
import Rurodida

// A system symbol by name ("cpu", "fan.fill"), tinted; an unknown name draws a neutral glyph.
// `size` is the point size of the text it stands beside.
Item {
    id: root
    property string name
    property color color: Theme.label
    property real size: 13
    property bool bold: false

    readonly property real side: Math.round(size * 1.22)
    implicitWidth: side
    implicitHeight: side

    Image {
        anchors.fill: parent
        sourceSize.width: root.side * 2
        sourceSize.height: root.side * 2
        smooth: true
        mipmap: true
        fillMode: Image.PreserveAspectFit
        opacity: root.color.a
        source: root.name.length ? "image://symbol/" + encodeURIComponent(root.name) + "?color="
                                   + encodeURIComponent(Qt.rgba(root.color.r, root.color.g, root.color.b, 1).toString())
                                   + "&weight=" + (root.bold ? 2.3 : 1.9) : ""
    }
}
