import QtQuick
import QtQuick.Layouts
import Rurodida

// The bar over the hierarchy charts: the folders from the scanned root down to the focus, each
// one a way back up, and on the right what the pointer is over.
Item {
    id: root
    property var hovered: undefined
    property string hint

    readonly property var crumbs: StoragePageModel.crumbs(StorageScanner.focus)
    readonly property bool hasParent: crumbs.length > 1
    readonly property bool hovering: StoragePageModel.isNode(hovered)

    implicitHeight: row.implicitHeight + 10

    RowLayout {
        id: row
        x: 24
        y: 10
        width: root.width - 48
        spacing: 4
        visible: root.crumbs.length > 0

        StorageButton {
            objectName: "crumbBack"
            symbol: "chevron.backward"
            enabled: root.hasParent
            onClicked: StorageScanner.focus = root.crumbs[root.crumbs.length - 2].node
        }
        Repeater {
            model: root.crumbs
            delegate: Row {
                id: crumb
                required property var modelData
                required property int index
                spacing: 4
                StorageButton {
                    objectName: "crumb:" + crumb.index
                    anchors.verticalCenter: parent.verticalCenter
                    kind: "plain"
                    title: crumb.modelData.title
                    textColor: crumb.modelData.isFocus ? Theme.label : Theme.secondaryLabel
                    onClicked: StorageScanner.focus = crumb.modelData.node
                }
                Symbol {
                    objectName: "crumbSeparator"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !crumb.modelData.isFocus
                    name: "chevron.right"
                    size: 9
                    color: Theme.tertiaryLabel
                }
            }
        }
        // Takes what the crumbs leave and keeps its text at the right edge.
        PlainText {
            objectName: "crumbInfo"
            Layout.fillWidth: true
            Layout.minimumWidth: 120
            horizontalAlignment: Text.AlignRight
            text: StoragePageModel.info(root.hovered, StorageScanner.focus, root.hint)
            font.pixelSize: 12
            color: root.hovering ? Theme.secondaryLabel : Theme.tertiaryLabel
            elide: Text.ElideRight
            maximumLineCount: root.hovering ? 1 : 100
            wrapMode: root.hovering ? Text.NoWrap : Text.WordWrap
        }
    }
}
