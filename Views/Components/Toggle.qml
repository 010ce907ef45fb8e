import QtQuick
import QtQuick.Layouts
import Rurodida

// A labelled switch. `checked` is the owner's; a click, or Space while it has the focus, emits
// `toggled(on)` with the wanted state.
Item {
    id: toggle
    property string text
    property bool checked: false
    signal toggled(bool on)

    Layout.fillWidth: true
    implicitWidth: label.implicitWidth + 12 + track.width
    implicitHeight: Math.max(label.implicitHeight, track.height) + 6
    opacity: enabled ? 1 : 0.45
    activeFocusOnTab: true
    Keys.onSpacePressed: event => {
        if (!event.isAutoRepeat)
            toggle.toggled(!toggle.checked);
    }
    Accessible.role: Accessible.CheckBox
    Accessible.name: toggle.text
    Accessible.checkable: true
    Accessible.checked: toggle.checked

    PlainText {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        text: toggle.text
    }
    Rectangle {
        id: track
        anchors.left: label.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 18
        radius: 9
        color: toggle.checked ? Theme.accent : Theme.alpha(Theme.primary, 0.16)
        FocusRing {
            control: toggle
            controlRadius: track.radius
        }
        Rectangle {
            x: toggle.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            radius: 7
            color: "white"
            Behavior on x {
                NumberAnimation {
                    duration: 120
                }
            }
        }
    }
    HoverHandler {
        cursorShape: toggle.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        enabled: toggle.enabled
        onTapped: toggle.toggled(!toggle.checked)
    }
}
