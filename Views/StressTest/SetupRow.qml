import QtQuick
import QtQuick.Layouts
import Rurodida

// One labelled row of the stress test's setup card: the title in a 130-wide column, then the control.
RowLayout {
    id: row
    property string title
    default property alias control: holder.data
    Layout.fillWidth: true
    spacing: 14
    PlainText {
        Layout.preferredWidth: 130
        text: row.title
        font.pixelSize: 13
        font.weight: Font.Medium
    }
    Item {
        id: holder
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
    Item { Layout.fillWidth: true }
}
