pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The Network section: live traffic, data used, connection quality, the apps using data, the
// open connections, the connection's details and links on. The page holds the network engines
// for exactly as long as it shows.
Item {
    id: root

    NetworkPageModel { id: page }

    Observing {
        retain: () => page.appear()
        release: () => page.disappear()
    }

    Flickable {
        id: scroller
        objectName: "networkScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        FocusFollower {
            page: scroller
        }

        ColumnLayout {
            id: column
            x: 24
            y: 24
            width: scroller.width - 48
            spacing: 16

            PageHeader {
                title: "Network"
                subtitle: "Live traffic, what is using it, and how good the connection is"
                Layout.preferredWidth: column.width
            }
            TrafficCard { page: page }
            // Side by side where both have room for their figures, one above the other otherwise.
            GridLayout {
                columns: column.width >= 760 ? 2 : 1
                columnSpacing: 16
                rowSpacing: 16
                Layout.fillWidth: true
                DataUsedCard {
                    page: page
                    Layout.preferredWidth: 1
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.alignment: Qt.AlignTop
                }
                QualityCard {
                    page: page
                    Layout.preferredWidth: 1
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.alignment: Qt.AlignTop
                }
            }
            AppsCard { page: page }
            ConnectionsCard { page: page }
            DetailsCard { page: page }
            LinksCard { id: links }
        }
    }

    // `netScroll` "bottom": the links card scrolled into view shortly after the page opens.
    Timer {
        interval: 1500
        running: page.scrollToBottom
        onTriggered: scroller.contentY = Math.max(0, scroller.contentHeight - scroller.height)
    }
}
