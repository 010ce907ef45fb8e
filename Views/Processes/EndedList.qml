pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The Recently ended tab: processes that went away while watched, newest first.
Item {
    id: tab
    required property ProcessesPageModel page

    Column {
        visible: list.count === 0
        anchors.centerIn: parent
        spacing: 8
        Symbol { anchors.horizontalCenter: parent.horizontalCenter; name: "clock.arrow.circlepath"; size: 28; color: Theme.tertiaryLabel }
        PlainText {
            objectName: "endedEmptyTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: tab.page.search.length > 0 ? "Nothing that ended matches the search" : "Nothing has ended yet"
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        PlainText {
            visible: tab.page.search.length === 0
            anchors.horizontalCenter: parent.horizontalCenter
            width: 420
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Rurodida notes processes that appear and disappear while it's watching — including how long they ran and what they peaked at."
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
    }

    ColumnLayout {
        visible: list.count > 0
        anchors.fill: parent
        spacing: 0
        component Title: PlainText {
            font.pixelSize: 10
            font.weight: Font.DemiBold
            color: Theme.secondaryLabel
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            spacing: 8
            Title { text: "NAME"; Layout.fillWidth: true }
            Title { text: "STARTED"; Layout.preferredWidth: 110; horizontalAlignment: Text.AlignRight }
            Title { text: "ENDED"; Layout.preferredWidth: 110; horizontalAlignment: Text.AlignRight }
            Title { text: "RAN FOR"; Layout.preferredWidth: 90; horizontalAlignment: Text.AlignRight }
            Title { text: "PEAK CPU"; Layout.preferredWidth: 80; horizontalAlignment: Text.AlignRight }
            Title { text: "PEAK MEMORY"; Layout.preferredWidth: 110; horizontalAlignment: Text.AlignRight }
            Title { text: "USER"; Layout.preferredWidth: 90 }
        }
        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: Theme.alpha(Theme.primary, 0.1) }
        ListView {
            id: list
            objectName: "endedList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: tab.page.ended
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: RowLayout {
                id: row
                required property var item
                x: 16
                width: list.width - 32
                height: 26
                spacing: 8
                RowLayout {
                    id: nameCell
                    Layout.fillWidth: true
                    Layout.preferredWidth: 0
                    spacing: 8
                    Image { source: row.item.icon; sourceSize.width: 32; sourceSize.height: 32; Layout.preferredWidth: 16; Layout.preferredHeight: 16 }
                    PlainText { text: row.item.name; font.pixelSize: 12; elide: Text.ElideRight; Layout.preferredWidth: Math.min(implicitWidth, Math.max(0, nameCell.width - 70)) }
                    PlainText { visible: row.item.helper; text: "helper"; font.pixelSize: 10; color: Theme.tertiaryLabel }
                    Item { Layout.fillWidth: true }
                }
                PlainText { text: row.item.started; Layout.preferredWidth: 110; horizontalAlignment: Text.AlignRight; font.pixelSize: 12; color: Theme.secondaryLabel }
                PlainText { text: row.item.ended; Layout.preferredWidth: 110; horizontalAlignment: Text.AlignRight; font.pixelSize: 12 }
                PlainText { text: row.item.ranFor; Layout.preferredWidth: 90; horizontalAlignment: Text.AlignRight; font.pixelSize: 12; color: Theme.secondaryLabel }
                PlainText { text: row.item.peakCpu; Layout.preferredWidth: 80; horizontalAlignment: Text.AlignRight; font.pixelSize: 12; color: row.item.peakWarns ? Theme.warn : Theme.label }
                PlainText { text: row.item.peakMemory; Layout.preferredWidth: 110; horizontalAlignment: Text.AlignRight; font.pixelSize: 12; color: Theme.secondaryLabel }
                PlainText { text: row.item.user; Layout.preferredWidth: 90; font.pixelSize: 12; color: Theme.secondaryLabel; elide: Text.ElideRight }
            }
        }
        PlainText {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            text: "Only processes that were running for at least one sample are listed — that keeps the samplers out of the list."
            font.pixelSize: 11
            color: Theme.tertiaryLabel
            wrapMode: Text.Wrap
        }
    }
}
