pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The alert rules with their switches and thresholds, a test notification, the current strain
// and the most recent fired alerts. Every change goes straight to the engine.
ScrollPage {
    id: page

    Component.onCompleted: AlertsPageModel.refreshPermission()

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        PageHeader {
            Layout.fillWidth: true
            title: "Alerts"
            subtitle: "Get a notification when something on your computer needs attention"
        }
        PushButton {
            objectName: "sendTest"
            text: "Send Test Notification"
            onClicked: {
                AlertEngine.sendTest()
                // A test that reached no one says why, here and now.
                AlertsPageModel.refreshPermission()
            }
        }
    }

    Card {
        objectName: "noServiceCard"
        visible: AlertsPageModel.denied
        tint: Theme.accent
        Layout.fillHeight: false
        color: Theme.alpha(Theme.accent, 0.10)
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Symbol { name: "bell.slash.fill"; color: Theme.warn }
            PlainText {
                objectName: "noServiceText"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: "No notification service is answering on this desktop, so notifications can't be shown."
            }
            Item { Layout.fillWidth: true }
            PushButton {
                visible: AlertsPageModel.canOpenSettings
                text: "Open Notification Settings"
                onClicked: AlertsPageModel.openNotificationSettings()
            }
        }
    }

    Card {
        objectName: "strainCard"
        visible: AlertEngine.strained.length > 0
        Layout.fillHeight: false
        color: Theme.alpha(Theme.accent, 0.10)
        RowLayout {
            spacing: 6
            Symbol { name: "exclamationmark.triangle.fill"; color: Theme.warn }
            PlainText {
                objectName: "strainText"
                text: "Right now: " + AlertEngine.strained
                color: Theme.warn
            }
        }
    }

    Card {
        title: "What to watch"
        symbol: "bell.badge"
        tint: Theme.warn
        Layout.fillHeight: false

        Repeater {
            model: AlertsPageModel.rules
            delegate: ColumnLayout {
                id: block
                required property var modelData
                required property int index
                readonly property bool on: Prefs.alertOn[modelData.id] ?? modelData.defaultOn
                readonly property real threshold: Prefs.alertThreshold[modelData.id] ?? modelData.defaultThreshold
                Layout.fillWidth: true
                spacing: 6

                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    spacing: 8
                    Item {
                        Layout.preferredWidth: 22
                        Layout.alignment: Qt.AlignTop
                        implicitHeight: icon.implicitHeight
                        Symbol {
                            id: icon
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: block.modelData.symbol
                            size: 15
                            color: block.on ? Theme.accent : Theme.secondaryLabel
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        PlainText { text: block.modelData.title; font.weight: Font.Medium }
                        PlainText {
                            objectName: "ruleDetail"
                            Layout.fillWidth: true
                            text: block.modelData.detail
                            font.pixelSize: 12
                            color: Theme.secondaryLabel
                            wrapMode: Text.WordWrap
                        }
                    }
                    Toggle {
                        objectName: "ruleSwitch." + block.modelData.id
                        Layout.fillWidth: false
                        Layout.alignment: Qt.AlignTop
                        checked: block.on
                        onToggled: on => AlertEngine.setOn(block.modelData.id, on)
                    }
                }
                RowLayout {
                    visible: block.modelData.hasThreshold && block.on
                    Layout.fillWidth: true
                    Layout.leftMargin: 30
                    Layout.bottomMargin: 4
                    spacing: 8
                    ValueSlider {
                        objectName: "ruleThreshold." + block.modelData.id
                        Layout.fillWidth: true
                        from: block.modelData.lower
                        to: block.modelData.upper
                        stepSize: block.modelData.step
                        snapMode: Slider.SnapAlways
                        value: block.threshold
                        onMoved: AlertEngine.setThreshold(block.modelData.id, value)
                    }
                    PlainText {
                        Layout.preferredWidth: 110
                        horizontalAlignment: Text.AlignRight
                        font.pixelSize: 12
                        text: AlertsPageModel.thresholdText(block.modelData.id, block.threshold)
                    }
                }
                Rectangle {
                    visible: block.index < AlertsPageModel.rules.length - 1
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Theme.alpha(Theme.primary, 0.08)
                }
            }
        }
    }

    Card {
        title: "Recent alerts"
        symbol: "clock"
        tint: Theme.grey
        Layout.fillHeight: false

        PlainText {
            visible: AlertEngine.events.length === 0
            text: "No alerts yet. That's a good sign."
            color: Theme.secondaryLabel
        }
        Repeater {
            model: AlertEngine.events
            delegate: RowLayout {
                id: row
                required property var modelData
                required property int index
                // The 50 newest.
                visible: index < 50
                Layout.fillWidth: true
                spacing: 8
                Item {
                    Layout.preferredWidth: 22
                    Layout.alignment: Qt.AlignTop
                    implicitHeight: eventIcon.implicitHeight
                    Symbol {
                        id: eventIcon
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: row.modelData.symbol
                        size: 15
                        color: Theme.warn
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    PlainText { objectName: "eventTitle"; text: row.modelData.title; font.weight: Font.Medium }
                    PlainText {
                        Layout.fillWidth: true
                        text: row.modelData.body
                        font.pixelSize: 12
                        color: Theme.secondaryLabel
                        wrapMode: Text.WordWrap
                    }
                }
                PlainText {
                    Layout.alignment: Qt.AlignTop
                    text: Formatters.relativeDate(row.modelData.date)
                    font.pixelSize: 11
                    color: Theme.tertiaryLabel
                }
            }
        }
        PushButton {
            visible: AlertEngine.events.length > 0
            text: "Clear history"
            bordered: false
            tint: Theme.accent
            onClicked: AlertEngine.clearHistory()
        }
    }
}
