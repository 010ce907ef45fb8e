pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// A segmented picker: one capsule of options, the current one raised. `options` holds texts or
// {label, value}; choosing one emits `chosen(value)` and leaves `current` to the owner. With the
// focus, the arrow keys choose the option beside the current one, Home and End the first and
// the last.
Rectangle {
    id: picker
    property var options: []
    property string current
    signal chosen(string value)

    implicitWidth: row.implicitWidth + 4
    implicitHeight: 26
    radius: 7
    color: Theme.alpha(Theme.primary, 0.07)
    // A picker that cannot be used now looks it, as a button does.
    opacity: enabled ? 1 : 0.45
    activeFocusOnTab: true

    function values(): var {
        return picker.options.map(o => typeof o === "string" ? o : o.value);
    }
    function pick(index: int) {
        const values = picker.values();
        if (index >= 0 && index < values.length && values[index] !== picker.current)
            picker.chosen(values[index]);
    }
    function step(by: int) {
        picker.pick(picker.values().indexOf(picker.current) + by);
    }
    Keys.onLeftPressed: picker.step(-1)
    Keys.onRightPressed: picker.step(1)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Home)
            picker.pick(0);
        else if (event.key === Qt.Key_End)
            picker.pick(picker.options.length - 1);
        else
            return;
        event.accepted = true;
    }

    FocusRing {
        controlRadius: picker.radius
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 2
        spacing: 2
        Repeater {
            model: picker.options
            delegate: Rectangle {
                id: segment
                required property var modelData
                readonly property string value: typeof modelData === "string" ? modelData : modelData.value
                readonly property bool selected: value === picker.current
                objectName: "segment " + value
                Layout.fillHeight: true
                Layout.fillWidth: true
                implicitWidth: label.implicitWidth + 20
                // Given less than its width, the picker takes it from the segments' margins first.
                Layout.minimumWidth: label.implicitWidth + 8
                radius: 5
                color: selected ? Theme.controlBackground : (hover.hovered ? Theme.alpha(Theme.primary, 0.05) : "transparent")
                border.width: selected ? 1 : 0
                border.color: Theme.alpha(Theme.primary, 0.1)
                PlainText {
                    id: label
                    anchors.centerIn: parent
                    text: typeof segment.modelData === "string" ? segment.modelData : segment.modelData.label
                    font.pixelSize: 12
                    font.weight: segment.selected ? Font.DemiBold : Font.Normal
                }
                HoverHandler {
                    id: hover
                    cursorShape: Qt.PointingHandCursor
                }
                TapHandler {
                    onTapped: picker.chosen(segment.value)
                }
            }
        }
    }
}
