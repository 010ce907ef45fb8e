import QtQuick
import QtQuick.Layouts
import Rurodida

// The frame of one hands-on test: symbol, title and instructions, the Works / Problem verdict
// buttons, and the test's own controls below.
Card {
    id: card
    required property string testName
    required property string testSymbol
    required property string instructions
    default property alias body: below.data
    readonly property var verdict: CheckupPageModel.manualTests[card.testName]
    objectName: "test" + card.testName
    tint: Theme.accent

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        Symbol {
            Layout.preferredWidth: 32
            Layout.alignment: Qt.AlignTop
            name: card.testSymbol
            size: 22
            color: Theme.accent
        }
        ColumnLayout {
            spacing: 4
            Layout.fillWidth: true
            PlainText {
                text: card.testName
                font.pixelSize: 14
                font.bold: true
            }
            PlainText {
                text: card.instructions
                font.pixelSize: 12
                color: Theme.secondaryLabel
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        Row {
            spacing: 6
            Layout.alignment: Qt.AlignVCenter
            PushButton {
                objectName: "works" + card.testName
                text: "Works"
                symbol: card.verdict === true ? "checkmark.circle.fill" : "checkmark.circle"
                tinted: card.verdict === true
                tint: Theme.good
                fontSize: 11
                onClicked: CheckupPageModel.setManualTest(card.testName, card.verdict === true ? undefined : true)
            }
            PushButton {
                objectName: "problem" + card.testName
                text: "Problem"
                symbol: card.verdict === false ? "xmark.octagon.fill" : "xmark.octagon"
                tinted: card.verdict === false
                tint: Theme.bad
                fontSize: 11
                onClicked: CheckupPageModel.setManualTest(card.testName, card.verdict === false ? undefined : false)
            }
        }
    }
    ColumnLayout {
        id: below
        spacing: 8
        Layout.fillWidth: true
    }
}
