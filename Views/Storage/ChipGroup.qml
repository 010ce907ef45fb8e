import QtQuick
import Rurodida

// One titled group of filter chips; a click switches the chip's value in or out of its set.
Row {
    id: group
    required property StorageBrowser browser
    property string title
    property var chips: []
    spacing: 5

    PlainText {
        anchors.verticalCenter: parent.verticalCenter
        text: group.title.toUpperCase()
        font.pixelSize: 10
        font.weight: Font.DemiBold
        color: Theme.tertiaryLabel
    }
    Repeater {
        model: group.chips
        delegate: FilterChip {
            required property var modelData
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            objectName: "filterChip:" + modelData.group + ":" + modelData.key
            label: modelData.label
            count: modelData.count
            help: modelData.help
            selected: modelData.selected
            onClicked: modelData.engine.toggleChip(modelData.group, modelData.key)
        }
    }
}
