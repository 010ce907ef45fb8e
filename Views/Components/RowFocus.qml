import QtQuick
import Rurodida

// Marks its parent as a row of a list that RowKeys walks, and draws the keyboard's place on it
// while the list has the focus, with the same ring as every other control: around a row of a
// card, clear of its text and over the rows beside it; just inside a ListView's row, which
// spans a view that clips it and keeps its text clear of its edges.
FocusRing {
    objectName: "rowFocus"
    // The item RowKeys is attached to, and the row's place among a ListView's delegates (left
    // at -1 for rows found inside cards).
    required property Item list
    property int index: -1

    control: null
    anchors.margins: index >= 0 ? 1 : -4
    controlRadius: 3
    visible: list !== null && list.RowKeys.focusedIndex >= 0
             && (index >= 0 ? list.RowKeys.focusedIndex === index : list.RowKeys.focusedRow === parent)
    // The row with the ring is drawn over its neighbours, which would cover the ring's edge.
    property real restingZ: 0
    Component.onCompleted: restingZ = parent ? parent.z : 0
    onVisibleChanged: if (parent) parent.z = visible ? restingZ + 1 : restingZ
}
