import QtQuick
import QtQuick.Layouts
import Rurodida

// The browser's row separators: a hairline at 60 % of the divider colour.
Rectangle {
    Layout.fillWidth: true
    Layout.preferredHeight: 1
    color: Theme.alpha(Theme.primary, 0.1 * 0.6)
}
