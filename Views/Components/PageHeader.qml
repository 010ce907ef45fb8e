import QtQuick

// The header most screens open with: a folded ScreenHeader of the same three inputs.
ScreenHeader {
    expanded: false
}
