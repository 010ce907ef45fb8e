import QtQuick
import QtQuick.Layouts
import Rurodida

// Where the browser is: a search's filter and root, a result list's title and count, or the
// folders from the volume down to the one shown, each a button that shows it.
Item {
    id: crumbs
    required property StorageBrowser browser
    implicitHeight: 22
    // As wide as the whole title or trail asks, so that the bar gives it the room it has before
    // anything is cut short.
    implicitWidth: crumbs.browser.isFolder ? folders.implicitWidth : heading.implicitWidth
    clip: true

    RowLayout {
        id: heading
        objectName: "searchHeader"
        visible: !crumbs.browser.isFolder
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 6
        Symbol {
            name: crumbs.browser.isSearch ? "line.3.horizontal.decrease.circle.fill" : "list.bullet.rectangle.fill"
            size: 12
            color: Theme.accent
        }
        PlainText {
            objectName: "locationTitle"
            text: crumbs.browser.locationTitle
            font.pixelSize: 12
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            // Whole pixels: the layout rounds a width down, and a title a fraction of a pixel
            // short of its text is cut with room to spare.
            Layout.fillWidth: true
            Layout.preferredWidth: Math.ceil(implicitWidth)
            Layout.maximumWidth: Math.ceil(implicitWidth)
            Layout.minimumWidth: Math.min(Math.ceil(implicitWidth), 60)
        }
        // A long root gives up its middle, so both its start and the folder it ends in stay.
        PlainText {
            objectName: "locationSubtitle"
            text: crumbs.browser.isSearch ? "in " + BrowserDesk.abbrev(crumbs.browser.rootPath)
                                          : crumbs.browser.locationSubtitle
            font.pixelSize: 11
            color: Theme.secondaryLabel
            elide: Text.ElideMiddle
            Layout.fillWidth: true
            Layout.minimumWidth: 0
        }
    }

    // Before a trail too long for the bar: the folders it leaves out.
    PlainText {
        id: more
        objectName: "crumbsBefore"
        visible: crumbs.browser.isFolder && folders.implicitWidth > crumbs.width
        anchors.verticalCenter: parent.verticalCenter
        text: "\u2026"
        font.pixelSize: 12
        color: Theme.tertiaryLabel
    }
    Flickable {
        id: trail
        objectName: "crumbTrail"
        visible: crumbs.browser.isFolder
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.left: more.visible ? more.right : parent.left
        anchors.leftMargin: more.visible ? 3 : 0
        clip: true
        contentWidth: folders.implicitWidth
        // Too long for the bar, the trail starts at the first whole folder that lets the folder
        // shown fit: never partway into a name, where its last letters would read as another.
        readonly property real fittedStart: {
            if (folders.implicitWidth <= trail.width)
                return 0;
            for (let i = 0; i < crumbRepeater.count; ++i) {
                const c = crumbRepeater.itemAt(i);
                if (c && folders.implicitWidth - c.x <= trail.width)
                    return c.x;
            }
            return folders.implicitWidth - trail.width;
        }
        // Room after the folder shown, so the trail can start at that whole folder.
        rightMargin: Math.max(0, trail.width - (folders.implicitWidth - fittedStart))
        contentX: fittedStart
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        Row {
            id: folders
            height: parent.height
            spacing: 3
            Repeater {
                id: crumbRepeater
                model: BrowserDesk.crumbs(crumbs.browser.rootPath, crumbs.browser)
                delegate: Row {
                    id: crumb
                    required property var modelData
                    required property int index
                    readonly property bool last: crumb.modelData.last
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    spacing: 3
                    Symbol {
                        visible: crumb.index > 0
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.right"
                        size: 8
                        color: Theme.tertiaryLabel
                    }
                    StorageButton {
                        anchors.verticalCenter: parent.verticalCenter
                        kind: "plain"
                        title: crumb.modelData.name
                        tooltip: crumb.modelData.tip
                        fontSize: 12
                        bold: crumb.last
                        textColor: crumb.last ? Theme.label : Theme.secondaryLabel
                        onClicked: crumb.modelData.host.showFolderPath(crumb.modelData.path)
                    }
                }
            }
        }
    }
}
