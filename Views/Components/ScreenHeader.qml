import QtQuick
import QtQuick.Layouts
import Rurodida

// The head of every screen: its title, a short subtitle and, when explanations are on and one
// exists, an information button that unfolds a plain-language paragraph.
Column {
    id: root
    property string title
    property string subtitle
    // Undefined: the built-in text for this title; any text (even empty) replaces it.
    property var explainer: undefined
    property bool expanded: false
    // Read when the header is built; the setting is not observed.
    readonly property string explanation: Explainers.explanation(title, explainer)
    readonly property bool hasExplanation: explanation.length > 0

    spacing: 4
    Layout.fillWidth: true

    Item {
        id: titleLine
        width: root.width
        height: Math.max(titleText.height, infoButton.height)

        TextMetrics {
            id: fullTitle
            font.family: Theme.fontFamily
            font.pixelSize: 26
            font.bold: true
            text: root.title
        }
        PlainText {
            id: titleText
            objectName: "titleText"
            readonly property real room: Math.max(0, titleLine.width - (infoButton.visible ? infoButton.width + 8 : 0))
            // Shrinks down to 70 % before it is truncated.
            readonly property real fitted: fullTitle.advanceWidth > room && room > 0
                                           ? Math.max(26 * 0.7, 26 * room / fullTitle.advanceWidth) : 26
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(fullTitle.advanceWidth + 2, room)
            text: root.title
            font.pixelSize: Math.floor(fitted)
            font.bold: true
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        SymbolButton {
            id: infoButton
            objectName: "infoButton"
            visible: root.hasExplanation
            x: titleText.x + titleText.width + 8
            anchors.verticalCenter: parent.verticalCenter
            name: root.expanded ? "info.circle.fill" : "info.circle"
            size: 14
            color: root.expanded ? Theme.accent : Theme.secondaryLabel
            help: root.expanded ? qsTr("Hide explanation") : qsTr("What is this?")
            onClicked: root.expanded = !root.expanded
        }
    }

    PlainText {
        objectName: "subtitleText"
        width: root.width
        text: root.subtitle
        color: Theme.secondaryLabel
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        visible: text.length > 0
    }

    Item {
        id: panelHolder
        objectName: "explanationPanel"
        property real reveal: root.expanded && root.hasExplanation ? 1 : 0
        Behavior on reveal { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
        visible: reveal > 0
        clip: true
        opacity: reveal
        width: root.width
        height: panel.height * reveal
        Rectangle {
            id: panel
            width: parent.width
            height: panelText.implicitHeight + 24
            radius: 10
            color: Theme.alpha(Theme.accent, 0.08)
            border.width: 1
            border.color: Theme.alpha(Theme.accent, 0.18)
            PlainText {
                id: panelText
                x: 12
                y: 12
                width: parent.width - 24
                text: root.explanation
                font.pixelSize: 13
                color: Theme.secondaryLabel
                wrapMode: Text.WordWrap
            }
        }
    }
}
