import QtQuick
import QtQuick.Controls
import Rurodida

// The preview window: a picture at the window's size, the start of a text, or a card with the
// file's facts and "Open". Arrows step through the items; Space or Escape closes it.
Window {
    id: win
    objectName: "quickLookWindow"
    title: FileNames.display(QuickLook.name)
    width: 760
    height: 560
    visible: QuickLook.open
    color: Theme.windowBackground
    onClosing: QuickLook.close()
    Component.onCompleted: QuickLook.setWindowPresent(true)
    Component.onDestruction: QuickLook.setWindowPresent(false)

    Item {
        anchors.fill: parent
        focus: true
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Space || event.key === Qt.Key_Escape) {
                QuickLook.close()
                event.accepted = true
            } else if (event.key === Qt.Key_Left || event.key === Qt.Key_Up) {
                QuickLook.step(-1)
                event.accepted = true
            } else if (event.key === Qt.Key_Right || event.key === Qt.Key_Down) {
                QuickLook.step(1)
                event.accepted = true
            }
        }

        Image {
            visible: QuickLook.mode === "image"
            anchors.fill: parent
            anchors.margins: 12
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            sourceSize.width: win.width
            sourceSize.height: win.height
            source: QuickLook.mode === "image" ? FileNames.imageSource(QuickLook.path) : ""
            onStatusChanged: if (status === Image.Error) QuickLook.imageFailed()
        }

        ScrollView {
            visible: QuickLook.mode === "text"
            anchors.fill: parent
            anchors.margins: 12
            TextArea {
                readOnly: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                font.family: "monospace"
                font.pixelSize: 12
                color: Theme.label
                text: QuickLook.text + (QuickLook.textCut ? "\n\n…" : "")
            }
        }

        Column {
            visible: QuickLook.mode === "facts"
            anchors.centerIn: parent
            spacing: 8
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                sourceSize.width: 128
                sourceSize.height: 128
                source: QuickLook.iconName.length > 0 ? "image://appicon/" + QuickLook.iconName : ""
            }
            PlainText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: FileNames.display(QuickLook.name)
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            PlainText {
                objectName: "quickLookUnreadable"
                visible: text.length > 0
                anchors.horizontalCenter: parent.horizontalCenter
                text: QuickLook.unreadable
                font.pixelSize: 12
                color: Theme.secondaryLabel
            }
            Repeater {
                model: [["Kind", "kind"], ["Size", "size"], ["Created", "created"], ["Modified", "modified"],
                        ["Last opened", "accessed"], ["Where", "path"]]
                delegate: PlainText {
                    required property var modelData
                    objectName: "quickLookFact_" + modelData[1]
                    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                    readonly property var fact: QuickLook.facts[modelData[1]]
                    // The place is a path: it shows through the name helper like the name above.
                    text: modelData[0] + ": " + (fact === undefined ? "—" : modelData[1] === "path" ? FileNames.displayPath(fact) : fact)
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                }
            }
            StorageButton {
                anchors.horizontalCenter: parent.horizontalCenter
                title: "Open"
                onClicked: BrowserDesk.open([QuickLook.path])
            }
        }
    }
}
