import QtQuick
import QtQuick.Layouts
import Rurodida

// The titled, rounded container every section of a screen sits in. Children are stacked
// top-down, 12 apart, under the optional header; the card fills what its layout offers.
Rectangle {
    id: card
    property string title
    property string symbol
    property color tint: Theme.accent
    property bool clickable: false
    property bool hovering: false
    // Read when the card is built; the setting is not observed.
    property real padding: Theme.compact() ? 11 : 16
    default property alias content: stack.data
    readonly property bool highlighted: clickable && hovering
    // A click anywhere on a clickable card, its padding included: children sit in the content
    // column, so a handler declared among them would answer only over the content. Tab stops
    // on a clickable card, and Space or Return is its click.
    signal clicked()

    // Only while clickable, leaving the stop of a card that holds a list's rows to the list's keys.
    Binding on activeFocusOnTab {
        when: card.clickable
        value: true
    }
    Keys.onPressed: event => {
        if (!card.clickable || !card.activeFocus || event.isAutoRepeat || event.modifiers & ~Qt.KeypadModifier)
            return;
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true;
            card.clicked();
        }
    }
    Accessible.role: clickable ? Accessible.Button : Accessible.Grouping
    Accessible.name: card.title
    Accessible.onPressAction: if (card.clickable) card.clicked()

    Layout.fillWidth: true
    Layout.fillHeight: true
    implicitWidth: stack.implicitWidth + 2 * padding
    implicitHeight: stack.implicitHeight + 2 * padding
    radius: 14
    color: Theme.controlBackground

    Rectangle {
        objectName: "cardHoverFill"
        anchors.fill: parent
        radius: card.radius
        color: Theme.primary
        opacity: card.highlighted ? 0.05 : 0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }

    ColumnLayout {
        id: stack
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: 12

        RowLayout {
            objectName: "cardHeader"
            visible: card.title.length > 0
            spacing: 6
            Layout.fillWidth: true
            Symbol {
                visible: card.symbol.length > 0
                name: card.symbol
                color: card.tint
                size: 12
                bold: true
            }
            PlainText {
                text: card.title.toUpperCase()
                font.pixelSize: 12
                font.weight: Font.DemiBold
                font.letterSpacing: 0.3
                color: Theme.secondaryLabel
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
    }

    // The hairline sits inside the shape, over the content's background.
    Rectangle {
        objectName: "cardBorder"
        anchors.fill: parent
        radius: card.radius
        color: "transparent"
        border.width: 1
        border.color: Theme.alpha(Theme.primary, card.highlighted ? 0.22 : 0.06)
        Behavior on border.color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }
    FocusRing {
        control: card
        controlRadius: card.radius
        visible: card.clickable && card.activeFocus
    }

    HoverHandler {
        enabled: card.clickable
        cursorShape: Qt.PointingHandCursor
        onHoveredChanged: card.hovering = card.clickable && hovered
    }
    TapHandler {
        enabled: card.clickable
        onTapped: card.clicked()
    }
}
