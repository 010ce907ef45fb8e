import QtQuick
import QtQuick.Layouts
import Rurodida

// A row that opens another section; the whole row takes the click.
Item {
    id: row
    property string title
    property string detail
    property string symbol
    property string section
    implicitHeight: line.implicitHeight + 14
    Layout.fillWidth: true

    HoverHighlight { anchors.fill: parent; radius: 10 }
    RowLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 7
        anchors.bottomMargin: 7
        spacing: 10
        Item {
            Layout.preferredWidth: 20
            Layout.preferredHeight: icon.implicitHeight
            Symbol { id: icon; anchors.centerIn: parent; name: row.symbol; size: 13; bold: true; color: Theme.network }
        }
        ColumnLayout {
            spacing: 1
            Layout.fillWidth: true
            PlainText { text: row.title; font.pixelSize: 12; font.weight: Font.Medium }
            PlainText { text: row.detail; font.pixelSize: 11; color: Theme.secondaryLabel; wrapMode: Text.WordWrap; Layout.fillWidth: true }
        }
        Symbol { name: "chevron.right"; size: 11; bold: true; color: Theme.tertiaryLabel }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: AppNavigation.section = row.section
    }
}
