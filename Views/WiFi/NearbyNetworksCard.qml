pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// What the last scan found: the channel advice, one chart per band and the networks in range.
Card {
    id: card
    required property WiFiPage page
    readonly property var nearby: card.page.nearby
    Layout.fillHeight: false
    title: "Nearby networks"
    symbol: "dot.radiowaves.left.and.right"
    tint: Theme.upload

    RowLayout {
        spacing: 10
        Layout.fillWidth: true
        PlainText {
            objectName: "scanHeader"
            visible: text.length > 0
            text: card.nearby.header ?? ""
            font.pixelSize: 11
            color: Theme.secondaryLabel
        }
        BusyIndicator {
            visible: card.page.scanning
            running: visible
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
        }
        Item { Layout.fillWidth: true }
        PushButton {
            objectName: "scanAgainButton"
            text: "Scan again"
            symbol: "arrow.clockwise"
            enabled: !card.page.scanning
            onClicked: card.page.runScan()
        }
    }
    PlainText {
        visible: text.length > 0
        text: card.nearby.error ?? ""
        font.pixelSize: 12
        color: Theme.warn
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    PlainText {
        objectName: "nearbyEmpty"
        visible: card.nearby.empty ?? false
        text: "No other networks were found nearby."
        font.pixelSize: 12
        color: Theme.secondaryLabel
    }
    Rectangle {
        id: adviceBox
        objectName: "adviceBox"
        readonly property color level: Theme.named(card.nearby.level ?? "secondary")
        visible: card.nearby.adviceShown ?? false
        radius: 10
        color: Theme.alpha(level, 0.10)
        Layout.fillWidth: true
        implicitHeight: advice.implicitHeight + 20
        Rectangle {
            x: 10
            y: 15
            width: 9
            height: 9
            radius: 4.5
            color: adviceBox.level
        }
        // Plain positioners: a wrapping text inside a layout that sizes its own box loops.
        Column {
            id: advice
            x: 29
            y: 10
            width: adviceBox.width - 39
            spacing: 3
            PlainText {
                width: advice.width
                text: card.nearby.headline ?? ""
                font.pixelSize: 13
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            PlainText {
                width: advice.width
                text: card.nearby.detail ?? ""
                font.pixelSize: 12
                color: Theme.secondaryLabel
                wrapMode: Text.Wrap
            }
        }
    }
    RowLayout {
        visible: (card.nearby.bands ?? []).length > 0
        spacing: 20
        Layout.fillWidth: true
        Repeater {
            model: card.nearby.bands ?? []
            ColumnLayout {
                id: band
                required property var modelData
                objectName: "bandChart"
                spacing: 4
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                RowLayout {
                    spacing: 6
                    PlainText {
                        text: band.modelData.band
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                    }
                    PlainText {
                        text: band.modelData.total
                        font.pixelSize: 11
                        color: Theme.secondaryLabel
                    }
                }
                ChannelCongestionChart {
                    loads: band.modelData.loads
                    currentChannel: band.modelData.current
                    suggestion: band.modelData.suggestion
                    lower: band.modelData.lower
                    upper: band.modelData.upper
                    Layout.fillWidth: true
                    Layout.preferredHeight: 118
                }
                PlainText {
                    text: band.modelData.caption
                    font.pixelSize: 11
                    color: Theme.secondaryLabel
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }
    }
    ColumnLayout {
        visible: (card.nearby.count ?? 0) > 0
        spacing: 0
        Layout.fillWidth: true
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            HeaderText {
                text: "Network"
                Layout.fillWidth: true
            }
            HeaderText {
                text: "Signal"
                Layout.preferredWidth: 130
            }
            HeaderText {
                text: "Channel"
                Layout.preferredWidth: 120
            }
            HeaderText {
                text: "Security"
                Layout.preferredWidth: 130
            }
        }
        Repeater {
            model: card.nearby.rows ?? []
            RowLayout {
                id: nearbyRow
                required property var modelData
                objectName: "nearbyRow"
                spacing: 12
                Layout.fillWidth: true
                Layout.topMargin: 3
                Layout.bottomMargin: 3
                RowLayout {
                    spacing: 6
                    Layout.fillWidth: true
                    PlainText {
                        text: nearbyRow.modelData.name
                        font.pixelSize: 12
                        color: nearbyRow.modelData.hidden ? Theme.secondaryLabel : Theme.label
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Layout.fillWidth: true
                    }
                    Pill {
                        visible: nearbyRow.modelData.hiddenPill
                        text: "hidden"
                        color: Theme.grey
                    }
                }
                RowLayout {
                    spacing: 6
                    Layout.preferredWidth: 130
                    SignalStrengthBar {
                        fraction: nearbyRow.modelData.fraction
                        color: Theme.named(nearbyRow.modelData.strength)
                        Layout.preferredWidth: 54
                        Layout.preferredHeight: 5
                    }
                    PlainText {
                        text: nearbyRow.modelData.rssi + " dBm"
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                    }
                }
                RowText {
                    text: nearbyRow.modelData.channel
                    Layout.preferredWidth: 120
                }
                RowText {
                    text: nearbyRow.modelData.security
                    Layout.preferredWidth: 130
                }
            }
        }
    }

    component HeaderText: PlainText {
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: Theme.secondaryLabel
    }
    component RowText: PlainText {
        font.pixelSize: 12
        color: Theme.secondaryLabel
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
