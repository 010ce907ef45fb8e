pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The Battery section: how full the battery is, how worn, where the power goes, the reminder to
// unplug, its history and the apps drawing the most. Without a battery only the header shows.
Item {
    id: root

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        // The control Tab reaches is shown whole, its ring and some room around it included.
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
                title: "Battery"
                subtitle: page.subtitle
                // Its implicit width follows its width; alone in the column it needs a width given.
                Layout.preferredWidth: column.width
            }

            // The cards exist only while there is a battery, so a computer without one never
            // starts the process sampler.
            Repeater {
                model: page.present ? 1 : 0
                delegate: ColumnLayout {
                    objectName: "cards"
                    spacing: 16
                    Layout.fillWidth: true

                    RowLayout {
                        spacing: 16
                        Layout.fillWidth: true

                        Card {
                            objectName: "chargeCard"
                            title: "Charge"
                            symbol: page.chargeSymbol
                            tint: Theme.battery
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop

                            RowLayout {
                                spacing: 20
                                Layout.fillWidth: true
                                RingGauge {
                                    value: page.chargeValue
                                    color: page.chargeColor
                                    lineWidth: 12
                                    label: page.chargeLabel
                                    caption: page.chargeCaption
                                    labelSize: 20
                                    Layout.preferredWidth: 110
                                    Layout.preferredHeight: 110
                                }
                                ColumnLayout {
                                    spacing: 10
                                    Layout.fillWidth: true
                                    Metric {
                                        label: page.statusLabel
                                        value: page.statusValue
                                    }
                                    PlainText {
                                        visible: text.length > 0
                                        text: page.timeLine
                                        font.pixelSize: 12
                                        color: Theme.secondaryLabel
                                        wrapMode: Text.WordWrap
                                        Layout.fillWidth: true
                                    }
                                    Metric {
                                        label: page.flowLabel
                                        value: page.flowValue
                                    }
                                    Metric {
                                        visible: value.length > 0
                                        label: "Charger"
                                        value: page.chargerValue
                                    }
                                }
                            }
                        }

                        Card {
                            objectName: "healthCard"
                            title: "Health"
                            symbol: "heart.fill"
                            tint: Theme.pink
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop

                            RowLayout {
                                spacing: 20
                                Layout.fillWidth: true
                                RingGauge {
                                    value: page.healthValue
                                    color: page.healthColor
                                    lineWidth: 12
                                    label: page.healthText
                                    caption: "capacity"
                                    labelSize: 20
                                    Layout.preferredWidth: 110
                                    Layout.preferredHeight: 110
                                }
                                ColumnLayout {
                                    spacing: 10
                                    Layout.fillWidth: true
                                    Pill {
                                        visible: text.length > 0
                                        text: page.healthPill
                                        color: page.healthColor
                                    }
                                    PlainText {
                                        text: page.holdsLine
                                        font.pixelSize: 12
                                        color: Theme.secondaryLabel
                                        wrapMode: Text.WordWrap
                                        Layout.fillWidth: true
                                    }
                                    PlainText {
                                        text: page.cyclesLine
                                        font.pixelSize: 12
                                    }
                                    MeterBar {
                                        value: page.cycleBarValue
                                        color: page.cycleBarColor
                                        Layout.fillWidth: true
                                    }
                                }
                            }
                        }
                    }

                    Card {
                        objectName: "powerCard"
                        title: "Power right now"
                        symbol: "bolt.badge.clock"
                        tint: Theme.disk

                        RowLayout {
                            spacing: 24
                            Layout.fillWidth: true
                            Repeater {
                                model: page.powerMetrics
                                delegate: Metric {
                                    required property var modelData
                                    label: modelData.label
                                    value: modelData.value
                                    color: modelData.color
                                    Layout.alignment: Qt.AlignTop
                                }
                            }
                            Item {
                                Layout.fillWidth: true
                            }
                        }
                        PlainText {
                            text: page.plugLine
                            font.pixelSize: 12
                            color: Theme.secondaryLabel
                            wrapMode: Text.WordWrap
                            Layout.fillWidth: true
                        }
                    }

                    Card {
                        objectName: "chargeLimitCard"
                        title: "Protect the battery"
                        symbol: "leaf.fill"
                        tint: Theme.good

                        PlainText {
                            text: "Keeping a laptop at 100% all day wears the battery faster. Stopping around 80% can noticeably extend its life."
                            font.pixelSize: 13
                            color: Theme.secondaryLabel
                            wrapMode: Text.WordWrap
                            Layout.fillWidth: true
                        }
                        RowLayout {
                            objectName: "chargeLimitRow"
                            visible: page.chargeLimitLine.length > 0
                            spacing: 12
                            Layout.fillWidth: true
                            // The sentence wraps in a narrow window, so the button beside it stays on the card.
                            SymbolLabel {
                                objectName: "chargeLimitLabel"
                                symbol: "checkmark.seal.fill"
                                symbolColor: Theme.good
                                text: page.chargeLimitLine
                                textColor: Theme.good
                                pixelSize: 13
                                wraps: true
                                Layout.fillWidth: true
                            }
                            PushButton {
                                objectName: "setChargeLimitButton"
                                text: "Set Charge Limit…"
                                onClicked: page.openPowerSettings()
                            }
                        }
                        RowLayout {
                            objectName: "reminderRow"
                            visible: page.chargeLimitLine.length === 0
                            spacing: 12
                            Layout.fillWidth: true
                            Toggle {
                                objectName: "reminderSwitch"
                                Layout.fillWidth: false
                                text: "Remind me to unplug at"
                                checked: page.reminderOn
                                onToggled: on => page.reminderOn = on
                            }
                            ValueSlider {
                                objectName: "thresholdSlider"
                                from: 60
                                to: 100
                                stepSize: 5
                                snapMode: Slider.SnapAlways
                                value: page.threshold
                                enabled: page.reminderOn
                                Layout.preferredWidth: 160
                                onMoved: page.setThreshold(value)
                            }
                            PlainText {
                                objectName: "thresholdText"
                                text: page.thresholdText
                                font.family: Theme.digitFamily
                                font.pixelSize: 13
                            }
                            Item {
                                Layout.fillWidth: true
                            }
                            PushButton {
                                objectName: "optimizedChargingButton"
                                text: "Optimized Charging…"
                                onClicked: page.openPowerSettings()
                            }
                        }
                        PlainText {
                            objectName: "chargeLimitNote"
                            visible: page.chargeLimitLine.length === 0
                            text: "Newer versions of the system add a built-in charge limit on supported computers. Here, the desktop's power settings plus this reminder do most of the job."
                            font.pixelSize: 11
                            color: Theme.tertiaryLabel
                            wrapMode: Text.WordWrap
                            Layout.fillWidth: true
                        }
                        PlainText {
                            objectName: "settingsMessage"
                            visible: text.length > 0
                            text: page.settingsMessage
                            font.pixelSize: 12
                            color: Theme.warn
                            wrapMode: Text.WordWrap
                            Layout.fillWidth: true
                        }
                    }

                    Card {
                        objectName: "chargeHistoryCard"
                        title: "Charge history (last 7 days)"
                        symbol: "chart.xyaxis.line"
                        tint: Theme.battery

                        TimeSeriesChart {
                            visible: charts.showsChargeChart
                            samples: charts.chargeSamples
                            color: Theme.battery
                            unit: "%"
                            yMax: 100
                            showArea: true
                            bands: charts.chargeBands
                            maxGap: charts.chargeMaxGap
                            bridgeGaps: true
                            Layout.fillWidth: true
                            Layout.preferredHeight: 160
                        }
                        RowLayout {
                            visible: charts.showsChargeChart
                            spacing: 14
                            Layout.fillWidth: true
                            SymbolLabel {
                                symbol: "square.fill"
                                symbolColor: Theme.good
                                text: "Green shading = charging"
                                textColor: Theme.secondaryLabel
                                pixelSize: 11
                            }
                            PlainText {
                                visible: text.length > 0
                                text: charts.lowest
                                font.pixelSize: 11
                                color: Theme.secondaryLabel
                            }
                            PlainText {
                                text: "Dashed = Rurodida wasn't running; the line joins the readings either side."
                                font.pixelSize: 11
                                color: Theme.secondaryLabel
                                horizontalAlignment: Text.AlignRight
                                wrapMode: Text.WordWrap
                                Layout.fillWidth: true
                            }
                        }
                        PlainText {
                            visible: !charts.showsChargeChart
                            text: "Rurodida records your battery level every minute while it runs. Check back soon to see your history."
                            font.pixelSize: 12
                            color: Theme.secondaryLabel
                            wrapMode: Text.WordWrap
                            Layout.fillWidth: true
                        }
                    }

                    Card {
                        objectName: "powerDrawCard"
                        title: "Power draw"
                        symbol: "bolt"
                        tint: Theme.disk

                        RowLayout {
                            Layout.fillWidth: true
                            Metric {
                                label: "Right now"
                                value: page.rightNow
                                color: Theme.disk
                            }
                            Item {
                                Layout.fillWidth: true
                            }
                            Segmented {
                                objectName: "powerRangePicker"
                                options: charts.powerRanges
                                current: charts.powerRange
                                onChosen: option => charts.powerRange = option
                            }
                        }
                        SplitTimeSeriesChart {
                            visible: charts.showsPowerChart
                            samples: charts.powerSamples
                            colors: ({ "Charging": Theme.good, "On battery": Theme.disk, "Plugged in": Theme.cpu })
                            unit: "W"
                            maxGap: charts.powerMaxGap
                            Layout.fillWidth: true
                            Layout.preferredHeight: 150
                        }
                        RowLayout {
                            visible: charts.showsPowerChart
                            spacing: 14
                            Layout.fillWidth: true
                            SymbolLabel {
                                symbol: "square.fill"
                                symbolColor: Theme.disk
                                text: "On battery"
                                textColor: Theme.secondaryLabel
                                pixelSize: 11
                            }
                            SymbolLabel {
                                symbol: "square.fill"
                                symbolColor: Theme.good
                                text: "Charging"
                                textColor: Theme.secondaryLabel
                                pixelSize: 11
                            }
                            PlainText {
                                text: "Smoothed over 5 minutes · gaps mean the computer was asleep or Rurodida wasn't running."
                                font.pixelSize: 11
                                color: Theme.secondaryLabel
                                horizontalAlignment: Text.AlignRight
                                wrapMode: Text.WordWrap
                                Layout.fillWidth: true
                            }
                        }
                        PlainText {
                            visible: !charts.showsPowerChart
                            text: "The chart builds up while Rurodida runs (one point a minute)."
                            font.pixelSize: 12
                            color: Theme.secondaryLabel
                            wrapMode: Text.WordWrap
                            Layout.fillWidth: true
                        }
                    }

                    Card {
                        objectName: "healthTrendCard"
                        title: "Health over time"
                        symbol: "chart.line.downtrend.xyaxis"
                        tint: Theme.pink

                        TimeSeriesChart {
                            visible: charts.showsHealthChart
                            samples: charts.healthSamples
                            color: Theme.pink
                            unit: "%"
                            yMax: 100
                            showArea: true
                            maxGap: charts.healthMaxGap
                            bridgeGaps: true
                            Layout.fillWidth: true
                            Layout.preferredHeight: 140
                        }
                        PlainText {
                            visible: charts.showsHealthChart
                            text: "One reading a day. A slow drop is normal (about 1% a year is typical); a sudden drop usually means a worn cell."
                            font.pixelSize: 11
                            color: Theme.secondaryLabel
                            wrapMode: Text.WordWrap
                            Layout.fillWidth: true
                        }
                        PlainText {
                            visible: !charts.showsHealthChart
                            text: "Rurodida saves your battery's capacity once a day. After a few days you'll see whether it is holding steady or slowly wearing out."
                            font.pixelSize: 12
                            color: Theme.secondaryLabel
                            wrapMode: Text.WordWrap
                            Layout.fillWidth: true
                        }
                        Metric {
                            visible: !charts.showsHealthChart
                            label: "Today"
                            value: page.today
                        }
                    }

                    Card {
                        objectName: "energyAppsCard"
                        title: "Apps using the most energy"
                        symbol: "leaf"
                        tint: Theme.good

                        // The sampler runs only while this card is shown.
                        Observing {
                            retain: () => page.retainSampler()
                            release: () => page.releaseSampler()
                        }
                        PlainText {
                            visible: page.energyApps.length === 0
                            text: "Sampling…"
                            color: Theme.secondaryLabel
                        }
                        Repeater {
                            model: page.energyApps
                            delegate: RowLayout {
                                id: appRow
                                required property var modelData
                                readonly property string icon: modelData.icon
                                spacing: 10
                                Layout.fillWidth: true
                                Item {
                                    Layout.preferredWidth: 20
                                    Layout.preferredHeight: 20
                                    Image {
                                        anchors.fill: parent
                                        visible: appRow.icon.length > 0
                                        source: appRow.icon
                                        sourceSize.width: 40
                                        sourceSize.height: 40
                                        fillMode: Image.PreserveAspectFit
                                    }
                                    Symbol {
                                        anchors.centerIn: parent
                                        visible: appRow.icon.length === 0
                                        name: "app.badge"
                                        color: Theme.secondaryLabel
                                        size: 14
                                    }
                                }
                                PlainText {
                                    text: appRow.modelData.name
                                    font.pixelSize: 13
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    Layout.fillWidth: true
                                }
                                MeterBar {
                                    value: appRow.modelData.bar
                                    Layout.preferredWidth: 120
                                }
                                PlainText {
                                    text: appRow.modelData.value
                                    font.family: Theme.digitFamily
                                    font.pixelSize: 13
                                    horizontalAlignment: Text.AlignRight
                                    Layout.preferredWidth: Math.max(70, implicitWidth)
                                }
                            }
                        }
                    }

                    Card {
                        objectName: "detailsCard"
                        title: "Details"
                        symbol: "list.bullet"
                        tint: Theme.grey

                        Repeater {
                            model: page.details
                            delegate: KeyValueRow {
                                required property var modelData
                                key: modelData.key
                                value: modelData.value
                                valueColor: modelData.color
                            }
                        }
                    }

                    Card {
                        objectName: "tipsCard"
                        title: "Tips"
                        symbol: "lightbulb"
                        tint: Theme.yellow

                        Repeater {
                            model: page.tips
                            delegate: SymbolLabel {
                                required property string modelData
                                symbol: "checkmark.circle"
                                text: modelData
                                wraps: true
                                Layout.fillWidth: true
                            }
                        }
                    }
                }
            }
        }
    }

    BatteryChartsModel {
        id: charts
    }

    // Last, so that it outlives the cards' goodbye to the sampler.
    BatteryPageModel {
        id: page
    }
}
