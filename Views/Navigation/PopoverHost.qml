import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Rurodida

// The frameless window beside the tray icon that holds the menu-bar popover.
Window {
    id: host
    property url contentUrl: ""
    // Initial properties of the content (a metric popover's metric).
    property var contentProperties: ({})

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    // A loader that fills the window takes its content's implicit size as its own.
    width: content.implicitWidth > 0 ? content.implicitWidth : 320
    height: content.implicitHeight > 0 ? content.implicitHeight : 150
    color: "transparent"

    // A menu of the popover that closes hands the focus to the window itself; back in the
    // content, Escape closes the popover again. Looked at once the change is done.
    onActiveFocusItemChanged: refocus.restart()
    Timer {
        id: refocus
        interval: 0
        onTriggered: {
            if (host.visible && (!host.activeFocusItem || host.activeFocusItem === host.contentItem))
                content.forceActiveFocus()
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.windowBackground
        border.width: 1
        border.color: Theme.alpha(Theme.primary, 0.14)
    }

    Loader {
        id: content
        objectName: "popoverContent"
        anchors.fill: parent
        // Escape closes it, once nothing inside (an open list, a field) wanted the key.
        focus: true
        Keys.onEscapePressed: host.visible = false
        sourceComponent: String(host.contentUrl).length ? undefined : fallback
        Component.onCompleted: if (String(host.contentUrl).length) setSource(host.contentUrl, host.contentProperties)
    }

    Component {
        id: fallback
        ColumnLayout {
            spacing: 10
            RowLayout {
                Layout.margins: 16
                Layout.bottomMargin: 0
                spacing: 8
                Symbol {
                    Layout.preferredWidth: side
                    Layout.preferredHeight: side
                    name: "gauge.with.dots.needle.67percent"
                    size: 18
                    color: Theme.accent
                }
                PlainText {
                    text: "Rurodida"
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 16
                implicitWidth: openLabel.implicitWidth + 40
                implicitHeight: 30
                radius: 7
                color: openHover.hovered ? Qt.darker(Theme.accent, 1.08) : Theme.accent
                PlainText {
                    id: openLabel
                    anchors.centerIn: parent
                    text: "Open Rurodida"
                    color: "white"
                    font.weight: Font.DemiBold
                }
                HoverHandler {
                    id: openHover
                    cursorShape: Qt.PointingHandCursor
                }
                TapHandler {
                    onTapped: AppShell.openMain("")
                }
            }
            Item {
                Layout.fillHeight: true
            }
        }
    }
}
