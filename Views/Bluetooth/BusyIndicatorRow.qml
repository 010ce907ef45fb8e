import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The page's first reading under way: a spinner across the card.
Item {
    Layout.fillWidth: true
    implicitHeight: 36
    BusyIndicator {
        anchors.centerIn: parent
        implicitWidth: 28
        implicitHeight: 28
        running: parent.visible
    }
}
