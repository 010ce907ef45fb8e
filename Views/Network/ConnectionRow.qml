import QtQuick
import QtQuick.Layouts
import Rurodida

// One merged connection of the connections card.
Item {
    id: row
    required property var modelData
    implicitHeight: 30

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 5
        anchors.bottomMargin: 5
        spacing: 8
        RowLayout {
            spacing: 7
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Item {
                Layout.preferredWidth: 15
                Layout.preferredHeight: 15
                Image {
                    visible: row.modelData.iconPath.length > 0
                    anchors.fill: parent
                    source: visible ? "image://appicon/" + encodeURIComponent(row.modelData.iconPath) : ""
                    sourceSize.width: 32
                    sourceSize.height: 32
                }
                Symbol {
                    visible: row.modelData.iconPath.length === 0
                    anchors.centerIn: parent
                    name: "gearshape.2"
                    size: 10
                    color: Theme.secondaryLabel
                }
            }
            PlainText { text: row.modelData.app; font.pixelSize: 12; elide: Text.ElideRight; maximumLineCount: 1; Layout.fillWidth: true }
            Rectangle {
                visible: row.modelData.badge.length > 0
                radius: height / 2
                color: Theme.alpha(Theme.primary, 0.08)
                implicitWidth: badge.implicitWidth + 8
                implicitHeight: badge.implicitHeight + 2
                PlainText {
                    id: badge
                    anchors.centerIn: parent
                    text: row.modelData.badge
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                    color: Theme.tertiaryLabel
                }
            }
        }
        ColumnLayout {
            spacing: 0
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            PlainText { text: row.modelData.title; font.pixelSize: 12; elide: Text.ElideMiddle; maximumLineCount: 1; Layout.fillWidth: true }
            PlainText { text: row.modelData.subtitle; font.pixelSize: 10; color: Theme.tertiaryLabel; elide: Text.ElideRight; maximumLineCount: 1; Layout.fillWidth: true }
        }
        PlainText { text: row.modelData.port; font.pixelSize: 12; color: Theme.secondaryLabel; horizontalAlignment: Text.AlignRight; Layout.preferredWidth: 52 }
        PlainText { text: row.modelData.proto; font.pixelSize: 11; color: Theme.secondaryLabel; horizontalAlignment: Text.AlignRight; Layout.preferredWidth: 66 }
        PlainText {
            text: row.modelData.state
            font.pixelSize: 11
            color: row.modelData.established ? Theme.label : Theme.secondaryLabel
            horizontalAlignment: Text.AlignRight
            Layout.preferredWidth: 92
        }
    }
    HoverHandler { id: hover }
    HelpTip { visible: hover.hovered; text: row.modelData.help }
}
