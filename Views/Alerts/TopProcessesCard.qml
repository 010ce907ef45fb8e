pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The six busiest apps, live while the card is on screen (it holds the process sampler).
Card {
    id: card
    title: "Top apps right now"
    symbol: "flame"
    tint: Theme.upload
    Layout.fillHeight: false

    Observing {
        retain: () => OverviewPageModel.holdProcesses()
        release: () => OverviewPageModel.releaseProcesses()
    }

    RowLayout {
        visible: !OverviewPageModel.appsSampled
        spacing: 8
        BusyIndicator { implicitWidth: 18; implicitHeight: 18; running: visible }
        PlainText { text: "Sampling processes…"; color: Theme.secondaryLabel }
    }
    // A row per app that follows it by id: a tick re-reads only the texts that changed.
    Repeater {
        model: OverviewPageModel.topApps
        delegate: Item {
            id: row
            required property string name
            required property string iconPath
            required property string load
            required property string memory
            Layout.fillWidth: true
            implicitHeight: line.implicitHeight + 4
            HoverHighlight { anchors.fill: parent; radius: 10 }
            RowLayout {
                id: line
                anchors.fill: parent
                anchors.topMargin: 2
                anchors.bottomMargin: 2
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                spacing: 10
                RowIcon {
                    size: 20
                    source: "image://appicon/" + row.iconPath
                }
                PlainText { Layout.fillWidth: true; text: row.name; font.pixelSize: 13; elide: Text.ElideRight }
                PlainText { Layout.preferredWidth: 60; horizontalAlignment: Text.AlignRight; text: row.load; font.pixelSize: 13 }
                PlainText { Layout.preferredWidth: 80; horizontalAlignment: Text.AlignRight; text: row.memory; font.pixelSize: 13; color: Theme.secondaryLabel }
            }
            TapHandler { onTapped: AppNavigation.section = "processes" }
        }
    }
    PlainText {
        text: "Click an app to see what it is, what it's using and how to quit it."
        font.pixelSize: 11
        color: Theme.tertiaryLabel
    }
}
