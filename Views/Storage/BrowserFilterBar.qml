import QtQuick
import QtQuick.Controls
import Rurodida

// The search field over the loaded list and the filter chips of four groups: type (kinds, then
// extensions), changed, size; then "Clear filters" while anything is set.
Item {
    id: bar
    required property StorageBrowser browser
    // Recomputed whenever the list or a filter changes.
    readonly property var chips: bar.browser.entryCount >= 0 && bar.browser.query.length >= 0
                                 && bar.browser.visibleCount >= 0 ? bar.browser.chips() : []
    function group(names: var): var {
        return bar.chips.filter(c => names.indexOf(c.group) >= 0)
    }
    readonly property var typeChips: group(["type", "ext"])
    readonly property var ageChips: group(["age"])
    readonly property var sizeChips: group(["size"])

    implicitHeight: strip.implicitHeight + 16
    clip: true

    Flickable {
        id: flick
        objectName: "filterStrip"
        readonly property bool scrolls: contentWidth > width + 0.5
        anchors.fill: parent
        contentWidth: strip.implicitWidth + 32
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        // The chips that do not fit are a scroll away, and a bar in sight says so.
        ScrollBar.horizontal: ScrollBar {
            policy: flick.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
        // A mouse's wheel turns only up and down: over a strip that scrolls sideways it scrolls
        // the strip.
        WheelHandler {
            enabled: flick.scrolls
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: event => {
                const delta = event.angleDelta.y !== 0 ? event.angleDelta.y : event.angleDelta.x;
                flick.contentX = Math.max(0, Math.min(flick.contentWidth - flick.width, flick.contentX - delta));
            }
        }
        // Tab to a chip beyond the edge scrolls the strip to it.
        FocusFollower {
            page: flick
            across: true
        }
        Row {
            id: strip
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            Rectangle {
                id: field
                anchors.verticalCenter: parent.verticalCenter
                width: fieldRow.implicitWidth + 16
                height: fieldRow.implicitHeight + 8
                radius: height / 2
                color: Theme.alpha(Theme.primary, 0.06)
                border.width: 1
                border.color: Theme.alpha(Theme.primary, 0.08)
                Row {
                    id: fieldRow
                    anchors.centerIn: parent
                    spacing: 6
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "magnifyingglass"
                        size: 11
                        color: Theme.secondaryLabel
                    }
                    TextBox {
                        id: search
                        objectName: "browserSearchField"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 150
                        padding: 0
                        background: null
                        placeholderText: "Search this list"
                        font.pixelSize: 12
                        font.family: Theme.fontFamily
                        color: Theme.label
                        text: bar.browser.query
                        onTextEdited: bar.browser.query = text
                    }
                    Symbol {
                        visible: bar.browser.query.length > 0
                        anchors.verticalCenter: parent.verticalCenter
                        name: "xmark.circle.fill"
                        size: 11
                        color: Theme.secondaryLabel
                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }
                        TapHandler {
                            onTapped: bar.browser.query = ""
                        }
                    }
                }
            }

            ChipGroup {
                visible: bar.typeChips.length > 0
                anchors.verticalCenter: parent.verticalCenter
                browser: bar.browser
                title: "Type"
                chips: bar.typeChips
            }
            Rectangle {
                visible: bar.typeChips.length > 0 && (bar.ageChips.length > 0 || bar.sizeChips.length > 0)
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 18
                color: Theme.alpha(Theme.primary, 0.12)
            }
            ChipGroup {
                visible: bar.ageChips.length > 0
                anchors.verticalCenter: parent.verticalCenter
                browser: bar.browser
                title: "Changed"
                chips: bar.ageChips
            }
            Rectangle {
                visible: bar.ageChips.length > 0 && bar.sizeChips.length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 18
                color: Theme.alpha(Theme.primary, 0.12)
            }
            ChipGroup {
                visible: bar.sizeChips.length > 0
                anchors.verticalCenter: parent.verticalCenter
                browser: bar.browser
                title: "Size"
                chips: bar.sizeChips
            }
            StorageButton {
                objectName: "browserClearFilters"
                visible: bar.browser.hasFilters
                anchors.verticalCenter: parent.verticalCenter
                kind: "plain"
                title: "Clear filters"
                symbol: "xmark.circle.fill"
                fontSize: 11
                textColor: Theme.accent
                onClicked: bar.browser.clearFilters()
            }
        }
    }
}
