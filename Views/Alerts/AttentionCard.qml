pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// "Does my computer need attention?": the assessment's verdict, its concerns with a way to the
// screen that deals with each, what could not be fully measured and what is normal.
Card {
    id: card
    property var assessment
    readonly property var head: OverviewPageModel.header

    title: "Does my computer need attention?"
    symbol: "stethoscope"
    tint: OverviewPageModel.tone(head.tint)
    Layout.fillHeight: false

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Item {
            Layout.preferredWidth: 32
            Layout.alignment: Qt.AlignTop
            implicitHeight: verdictIcon.implicitHeight
            Symbol {
                id: verdictIcon
                anchors.horizontalCenter: parent.horizontalCenter
                name: card.head.symbol.name
                color: OverviewPageModel.tone(card.head.symbol.tone)
                size: 26
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            PlainText { text: card.assessment.headline; font.pixelSize: 15; font.bold: true }
            PlainText {
                Layout.fillWidth: true
                text: card.assessment.headlineDetail
                font.pixelSize: 12
                color: Theme.secondaryLabel
                wrapMode: Text.WordWrap
            }
        }
        Pill {
            Layout.alignment: Qt.AlignTop
            text: card.head.pill.text
            color: OverviewPageModel.tone(card.head.pill.tone)
        }
    }

    RowLayout {
        visible: !card.assessment.ready
        spacing: 8
        BusyIndicator { implicitWidth: 18; implicitHeight: 18; running: visible }
        PlainText { text: "Gathering the first readings from the system…"; font.pixelSize: 12; color: Theme.secondaryLabel }
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.alpha(Theme.primary, 0.08)
    }

    Divider { visible: card.assessment.ready && card.assessment.concerns.length > 0 }
    Repeater {
        model: card.assessment.ready ? card.assessment.concerns : []
        delegate: RowLayout {
            id: concern
            required property var modelData
            Layout.fillWidth: true
            spacing: 10
            Item {
                Layout.preferredWidth: 20
                Layout.alignment: Qt.AlignTop
                implicitHeight: concernIcon.implicitHeight
                Symbol {
                    id: concernIcon
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: concern.modelData.symbol
                    size: 15
                    color: OverviewPageModel.tone(OverviewPageModel.statusSymbol(concern.modelData.status).tone)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    spacing: 8
                    PlainText { text: concern.modelData.title; font.pixelSize: 13; font.weight: Font.DemiBold }
                    PlainText { text: concern.modelData.reading; font.pixelSize: 12; color: Theme.secondaryLabel }
                }
                PlainText {
                    objectName: "concernExplanation"
                    visible: concern.modelData.explanation !== undefined
                    Layout.fillWidth: true
                    text: concern.modelData.explanation ?? ""
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                    wrapMode: Text.WordWrap
                }
                PlainText { text: "Source: " + concern.modelData.source; font.pixelSize: 11; color: Theme.tertiaryLabel }
            }
            PushButton {
                visible: concern.modelData.target !== undefined
                Layout.alignment: Qt.AlignTop
                text: "Open " + AppShell.title(concern.modelData.target ?? "")
                symbol: "arrow.right"
                fontSize: 12
                ToolTip.text: "Go to " + AppShell.title(concern.modelData.target ?? "")
                ToolTip.visible: tipHover.hovered
                HoverHandler { id: tipHover }
                onClicked: AppNavigation.section = concern.modelData.target
            }
        }
    }

    Divider { visible: card.assessment.ready && card.assessment.incompletelyMeasured.length > 0 }
    RowLayout {
        visible: card.assessment.ready && card.assessment.incompletelyMeasured.length > 0
        spacing: 6
        Symbol { name: "questionmark.circle"; color: Theme.tertiaryLabel; size: 11 }
        PlainText { text: "Not fully measured on this computer"; font.pixelSize: 11; font.weight: Font.DemiBold; color: Theme.secondaryLabel }
    }
    Repeater {
        model: card.assessment.ready ? card.assessment.incompletelyMeasured : []
        delegate: RowLayout {
            id: partial
            required property var modelData
            readonly property string second: modelData.status === "unavailable" && modelData.explanation !== undefined
                ? modelData.explanation
                : modelData.missingParts.length > 0
                  ? modelData.reading + " — " + modelData.missingParts.join(", ") + " not read." : ""
            Layout.fillWidth: true
            spacing: 10
            Item {
                Layout.preferredWidth: 20
                Layout.alignment: Qt.AlignTop
                implicitHeight: partialIcon.implicitHeight
                Symbol { id: partialIcon; anchors.horizontalCenter: parent.horizontalCenter; name: "questionmark.circle"; size: 13; color: Theme.tertiaryLabel }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                PlainText { text: partial.modelData.title; font.pixelSize: 12; color: Theme.secondaryLabel }
                PlainText {
                    visible: partial.second.length > 0
                    Layout.fillWidth: true
                    text: partial.second
                    font.pixelSize: 11
                    color: Theme.tertiaryLabel
                    wrapMode: Text.WordWrap
                }
            }
        }
    }

    Divider { visible: card.assessment.ready && card.assessment.normal.length > 0 }
    PlainText {
        visible: card.assessment.ready && card.assessment.normal.length > 0
        text: "Checked and normal"
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: Theme.secondaryLabel
    }
    GridLayout {
        visible: card.assessment.ready
        Layout.fillWidth: true
        columns: Math.max(1, Math.floor((card.width - 2 * card.padding + 8) / 138))
        columnSpacing: 8
        rowSpacing: 4
        Repeater {
            model: card.assessment.ready ? card.assessment.normal : []
            delegate: RowLayout {
                id: fine
                required property var modelData
                Layout.preferredWidth: 130
                spacing: 4
                Symbol { name: "checkmark.circle.fill"; color: Theme.good; size: 12 }
                PlainText { Layout.fillWidth: true; text: fine.modelData.title; font.pixelSize: 12; color: Theme.good; elide: Text.ElideRight }
            }
        }
    }
    PlainText {
        visible: card.assessment.ready
        Layout.fillWidth: true
        text: "Only measured readings are shown — Rurodida never guesses a problem, and never suggests deleting files just because they exist."
        font.pixelSize: 11
        color: Theme.tertiaryLabel
        wrapMode: Text.WordWrap
    }
}
