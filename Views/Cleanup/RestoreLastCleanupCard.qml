import QtQuick
import QtQuick.Layouts
import Rurodida

// Offers to put the last cleanup back while its items are still in the Trash; after a restore
// the outcome line takes its place.
ColumnLayout {
    id: root
    property int version: 0
    spacing: 0

    RestoreCardModel {
        id: model
        version: root.version
    }

    Card {
        objectName: "restoreCard"
        visible: model.offer
        Layout.fillHeight: false
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Symbol { name: "arrow.uturn.backward.circle.fill"; color: Theme.cpu; size: 20 }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                PlainText {
                    text: "Changed your mind?"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                PlainText {
                    objectName: "offerText"
                    text: model.offerText
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                    wrapMode: Text.WordWrap
                    Layout.fillWidth: true
                }
            }
            PushButton {
                objectName: "restoreButton"
                text: "Restore last cleanup"
                onClicked: model.restore()
                ClickableCursor {}
            }
        }
    }

    RowLayout {
        visible: !model.offer && model.result.length > 0
        spacing: 6
        Symbol { name: "checkmark.circle"; color: Theme.secondaryLabel; size: 12 }
        PlainText {
            objectName: "resultText"
            text: model.result
            font.pixelSize: 12
            color: Theme.secondaryLabel
        }
    }
}
