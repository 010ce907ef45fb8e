import QtQuick
import Rurodida

// Marks its parent as a row of a list that RowKeys walks, and draws the keyboard's place on it
// while the list has the focus, with the same ring as every other control.
FocusRing {
    objectName: "rowFocus"
    // The item RowKeys is attached to, and the row's place among a ListView's delegates (left
    // at -1 for rows found inside cards).
    required property Item list
    property int index: -1

    control: null
    anchors.margins: 1
    controlRadius: 3
    visible: list !== null && list.RowKeys.focusedIndex >= 0
             && (index >= 0 ? list.RowKeys.focusedIndex === index : list.RowKeys.focusedRow === parent)
}
