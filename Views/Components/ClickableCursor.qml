import QtQuick

// The pointing hand over something clickable; set `enabled` to the view's clickable flag.
HoverHandler {
    cursorShape: Qt.PointingHandCursor
}
