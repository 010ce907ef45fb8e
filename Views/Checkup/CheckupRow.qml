import QtQuick
import QtQuick.Layouts
import Rurodida

// One judged item of the checkup: its status symbol, title and value, the explaining sentence
// below, and a chevron to the screen that deals with it. A serial number stays hidden behind
// bullets until `serialShown`.
RowLayout {
    id: row
    required property var item
    property bool serialShown: false
    signal revealSerial()
    signal openSection(string caseName)

    readonly property string status: String(row.item.status)
    readonly property string value: String(row.item.value)
    readonly property bool masked: Boolean(row.item.maskable) && !row.serialShown
    readonly property color tone: Theme.named(String(row.item.colour))

    spacing: 10
    Layout.fillWidth: true
    Layout.topMargin: 2
    Layout.bottomMargin: 2

    Item {
        Layout.preferredWidth: 20
        Layout.preferredHeight: glyph.implicitHeight
        Layout.alignment: Qt.AlignTop
        Symbol {
            id: glyph
            anchors.horizontalCenter: parent.horizontalCenter
            name: row.status === "pass" ? "checkmark.circle.fill"
                : row.status === "warn" ? "exclamationmark.triangle.fill"
                : row.status === "fail" ? "xmark.octagon.fill" : "info.circle"
            color: row.tone
            size: 14
        }
    }

    ColumnLayout {
        spacing: 2
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            PlainText {
                objectName: "rowTitle"
                text: String(row.item.title)
                font.weight: Font.Medium
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            PlainText {
                objectName: "rowBullets"
                visible: row.masked
                text: "•".repeat(Math.max(4, row.value.length))
                color: Theme.secondaryLabel
            }
            Item {
                objectName: "eyeButton"
                visible: row.masked
                Layout.preferredWidth: eye.implicitWidth + 4
                Layout.preferredHeight: eye.implicitHeight
                Symbol {
                    id: eye
                    anchors.centerIn: parent
                    name: "eye"
                    color: Theme.secondaryLabel
                }
                ClickableCursor {
                    id: eyeHover
                }
                HelpTip {
                    visible: eyeHover.hovered
                    text: "Show serial number"
                }
                TapHandler {
                    onTapped: row.revealSerial()
                }
            }
            TextEdit {
                objectName: "rowValue"
                visible: !row.masked
                text: row.value
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: row.tone
            }
        }
        PlainText {
            objectName: "rowDetail"
            visible: text.length > 0
            text: String(row.item.detail)
            font.pixelSize: 12
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    PushButton {
        objectName: "chevron"
        visible: String(row.item.chevron).length > 0
        bordered: false
        symbol: "chevron.right"
        Layout.alignment: Qt.AlignTop
        onClicked: row.openSection(String(row.item.chevron))
    }
}
