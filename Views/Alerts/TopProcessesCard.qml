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
    // Read once a tick for all the rows, rather than once a row.
    readonly property var apps: Overview.topApps

    Observing {
        retain: () => Overview.holdProcesses()
        release: () => Overview.releaseProcesses()
    }

    RowLayout {
        visible: !Overview.appsSampled
        spacing: 8
        BusyIndicator { implicitWidth: 18; implicitHeight: 18; running: visible }
        PlainText { text: "Sampling processes…"; color: Theme.secondaryLabel }
    }
    // Counted rather than handed the list, so a tick keeps the rows and only changed texts redraw.
    Repeater {
        model: card.apps.length
        delegate: Item {
            id: row
            required property int index
            readonly property var modelData: card.apps[index] ?? ({})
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
                    source: "image://appicon/" + row.modelData.iconPath
                }
                PlainText { Layout.fillWidth: true; text: row.modelData.name; font.pixelSize: 13; elide: Text.ElideRight }
                PlainText { Layout.preferredWidth: 60; horizontalAlignment: Text.AlignRight; text: row.modelData.load; font.pixelSize: 13 }
                PlainText { Layout.preferredWidth: 80; horizontalAlignment: Text.AlignRight; text: row.modelData.memory; font.pixelSize: 13; color: Theme.secondaryLabel }
            }
            TapHandler { onTapped: Nav.section = "processes" }
        }
    }
    PlainText {
        text: "Click an app to see what it is, what it's using and how to quit it."
        font.pixelSize: 11
        color: Theme.tertiaryLabel
    }
}
