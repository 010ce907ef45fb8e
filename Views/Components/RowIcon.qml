import QtQuick
import QtQuick.Layouts

// An icon of a list row, `size` points square, placed by anchors or in a layout, and asked of its
// provider at the size it is drawn (times the screen's pixel ratio): a scaled icon would cost a
// filtered draw in every frame that shows it.
Image {
    property real size: 18
    width: size
    height: size
    Layout.preferredWidth: size
    Layout.preferredHeight: size
    sourceSize.width: size * Screen.devicePixelRatio
    sourceSize.height: size * Screen.devicePixelRatio
}
