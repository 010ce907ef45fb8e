pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// Which apps use the network: live rates and totals since the page opened, or the top ten of
// today and of the week from the history.
Card {
    id: card
    required property NetworkPageModel page
    title: "Apps using data"
    symbol: "app.connected.to.app.below.fill"
    tint: Theme.network

    readonly property bool live: card.page.appTab === "Right now"
    readonly property var daily: card.page.appTab === "Today" ? card.page.apps.todayRows : card.page.apps.weekRows

    Segmented {
        options: card.page.appTabs
        current: card.page.appTab
        onChosen: value => card.page.appTab = value
    }

    // Right now.
    RowLayout {
        visible: card.live && card.page.apps.appsMeasuring
        spacing: 8
        BusyIndicator { running: visible; Layout.preferredWidth: 16; Layout.preferredHeight: 16 }
        PlainText { text: "Measuring per-app traffic — this takes a few seconds."; font.pixelSize: 12; color: Theme.secondaryLabel }
    }
    PlainText {
        objectName: "appsIdle"
        visible: card.live && card.page.apps.appsIdle
        text: "No app has sent or received anything since measuring began."
        font.pixelSize: 12
        color: Theme.secondaryLabel
    }
    RowLayout {
        visible: card.live && !card.page.apps.appsMeasuring && !card.page.apps.appsIdle
        spacing: 8
        Layout.fillWidth: true
        SortHeader { page: card.page; title: "App"; column: "name"; leading: true; Layout.fillWidth: true }
        SortHeader { page: card.page; title: "↓ Now"; column: "downNow"; Layout.preferredWidth: 84 }
        SortHeader { page: card.page; title: "↑ Now"; column: "upNow"; Layout.preferredWidth: 84 }
        SortHeader { page: card.page; title: "↓ Total"; column: "downTotal"; Layout.preferredWidth: 84 }
        SortHeader { page: card.page; title: "↑ Total"; column: "upTotal"; Layout.preferredWidth: 84 }
    }
    Repeater {
        model: card.live ? card.page.apps.nowRows : []
        delegate: RowLayout {
            id: row
            required property var modelData
            spacing: 8
            Layout.fillWidth: true
            RowLayout {
                spacing: 7
                Layout.fillWidth: true
                Item {
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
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
                        size: 11
                        color: Theme.secondaryLabel
                    }
                }
                ColumnLayout {
                    spacing: 3
                    Layout.fillWidth: true
                    PlainText { text: row.modelData.name; font.pixelSize: 12; elide: Text.ElideRight; maximumLineCount: 1; Layout.fillWidth: true }
                    Item {
                        id: track
                        Layout.fillWidth: true
                        Layout.preferredHeight: 3
                        Rectangle { id: downBar; height: 3; width: track.width * row.modelData.downFraction; color: Theme.network }
                        Rectangle { x: downBar.width; height: 3; width: track.width * row.modelData.upFraction; color: Theme.upload }
                    }
                }
            }
            PlainText { text: row.modelData.down; font.pixelSize: 12; horizontalAlignment: Text.AlignRight; Layout.preferredWidth: 84 }
            PlainText { text: row.modelData.up; font.pixelSize: 12; horizontalAlignment: Text.AlignRight; Layout.preferredWidth: 84 }
            PlainText { text: row.modelData.totalDown; font.pixelSize: 12; color: Theme.secondaryLabel; horizontalAlignment: Text.AlignRight; Layout.preferredWidth: 84 }
            PlainText { text: row.modelData.totalUp; font.pixelSize: 12; color: Theme.secondaryLabel; horizontalAlignment: Text.AlignRight; Layout.preferredWidth: 84 }
        }
    }
    PlainText {
        visible: card.live && !card.page.apps.appsMeasuring
        text: "“Now” is measured every 2 seconds; totals count from when this screen opened. Per-app figures come from the system's own network monitor."
        font.pixelSize: 11
        color: Theme.tertiaryLabel
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
    }

    // Today and this week.
    ColumnLayout {
        visible: !card.live && card.daily.length === 0
        spacing: 6
        Layout.fillWidth: true
        PlainText { text: "No per-app history yet"; font.pixelSize: 13; font.weight: Font.Medium }
        PlainText {
            text: "Rurodida records each app's data use while this screen is open, and keeps it for 30 days. Leave it open (or come back later) and the top ten will appear here."
            font.pixelSize: 12
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
        }
    }
    Repeater {
        model: card.live ? [] : card.daily
        delegate: RowLayout {
            id: top
            required property var modelData
            spacing: 10
            Layout.fillWidth: true
            PlainText { text: top.modelData.name; font.pixelSize: 12; elide: Text.ElideRight; maximumLineCount: 1; Layout.fillWidth: true }
            Rectangle {
                Layout.preferredWidth: 150
                Layout.preferredHeight: 6
                radius: 3
                color: Theme.alpha(Theme.primary, 0.07)
                clip: true
                Rectangle { height: 6; radius: 3; width: 150 * top.modelData.fraction; color: Theme.network }
            }
            PlainText { text: top.modelData.total; font.pixelSize: 12; font.weight: Font.Medium; horizontalAlignment: Text.AlignRight; Layout.preferredWidth: 80 }
            PlainText { text: top.modelData.split; font.pixelSize: 11; color: Theme.tertiaryLabel; horizontalAlignment: Text.AlignRight; Layout.preferredWidth: 170 }
        }
    }
    PlainText {
        visible: !card.live && card.daily.length > 0
        text: card.page.appTab === "Today" ? "Today, counted while this screen was open." : "The last 7 days, counted while this screen was open."
        font.pixelSize: 11
        color: Theme.tertiaryLabel
    }
}
