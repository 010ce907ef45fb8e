pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Rurodida

// A pop-up choice in the look of the other controls: a bordered capsule with the current text
// and a chevron, and a list of the choices below it, the current one ticked. It is a ComboBox in
// all but looks, so `model`, `textRole`, `valueRole`, `currentIndex` and `activated` work as
// there; the owner keeps the setting and answers `activated`.
T.ComboBox {
    id: box
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 26
    leftPadding: 10
    rightPadding: 28
    font.family: Theme.fontFamily
    font.pixelSize: 12
    opacity: enabled ? 1 : 0.45
    // Tab reaches it; a click opens the list without marking the keyboard's place.
    focusPolicy: Qt.TabFocus

    delegate: T.ItemDelegate {
        id: choice
        required property int index
        readonly property string label: box.textAt(index)
        objectName: "choice " + index
        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: 26
        leftPadding: 26
        rightPadding: 10
        highlighted: box.highlightedIndex === index
        contentItem: PlainText {
            text: choice.label
            font.pixelSize: 12
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: choice.highlighted ? "white" : Theme.label
        }
        background: Rectangle {
            radius: 5
            color: choice.highlighted ? Theme.accent : "transparent"
            Symbol {
                visible: box.currentIndex === choice.index
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                name: "checkmark"
                size: 11
                color: choice.highlighted ? "white" : Theme.label
            }
        }
    }

    contentItem: PlainText {
        objectName: "dropDownText"
        text: box.displayText
        font.pixelSize: 12
        font.weight: Font.Medium
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    indicator: Symbol {
        x: box.width - width - 10
        anchors.verticalCenter: box.verticalCenter
        name: "chevron.up.chevron.down"
        size: 10
        color: Theme.secondaryLabel
    }

    background: Rectangle {
        implicitWidth: 120
        radius: 6
        color: Theme.alpha(Theme.primary, box.hovered || box.pressed ? 0.11 : 0.07)
        border.width: 1
        border.color: Theme.alpha(Theme.primary, 0.1)
        // The keyboard's place is the ring every control shows, not a border of its own.
        FocusRing {
            control: box
            controlRadius: 6
        }
        HoverHandler {
            cursorShape: box.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }

    popup: T.Popup {
        objectName: "dropDownList"
        // A click outside the open list only closes it; what lies beneath never hears it. The
        // press goes to the modal overlay and the release closes the list: a list closed at the
        // press would leave the press to the tap handlers beneath. The templates draw no overlay
        // of their own, so nothing is dimmed.
        modal: true
        dim: false
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnReleaseOutside
        y: box.height + 4
        width: Math.max(box.width, 160)
        implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 320)
        padding: 4
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: box.popup.visible ? box.delegateModel : null
            currentIndex: box.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
            // A list taller than the room it has shows that more choices lie beyond its edge.
            T.ScrollBar.vertical: T.ScrollBar {
                objectName: "dropDownScrollBar"
                visible: size < 0.999
                policy: T.ScrollBar.AlwaysOn
                padding: 2
                contentItem: Rectangle {
                    implicitWidth: 4
                    radius: 2
                    color: Theme.alpha(Theme.primary, 0.35)
                }
            }
        }
        background: Rectangle {
            radius: 8
            color: Theme.windowBackground
            border.width: 1
            border.color: Theme.alpha(Theme.primary, 0.14)
        }
    }
}
