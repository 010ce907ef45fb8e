pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The Malware Check's modal question or notice: a heading, an optional detail and its buttons,
// the first the default.
Popup {
    id: dialog
    property string heading
    property string detail
    property list<string> buttons
    signal chosen(int button)

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // Shown and hidden by the screen's state alone, so nothing but its buttons answers it.
    closePolicy: Popup.NoAutoClose
    width: 420
    padding: 18
    background: Rectangle {
        radius: 12
        color: Theme.windowBackground
        border.color: Theme.alpha(Theme.primary, 0.12)
    }
    contentItem: ColumnLayout {
        spacing: 10
        PlainText {
            Layout.fillWidth: true
            text: dialog.heading
            font.pixelSize: 14
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        PlainText {
            visible: dialog.detail.length > 0
            Layout.fillWidth: true
            text: dialog.detail
            font.pixelSize: 12
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Repeater {
                model: dialog.buttons
                delegate: PushButton {
                    required property string modelData
                    required property int index
                    objectName: "dialogButton" + index
                    text: modelData
                    tinted: index === 0
                    tint: Theme.accent
                    onClicked: dialog.chosen(index)
                }
            }
        }
    }
}
