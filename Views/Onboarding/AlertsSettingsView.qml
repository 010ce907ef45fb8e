pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The "Alerts" settings tab: quiet hours, when alerts are still logged but no notification is
// shown. The rules themselves are switched on the Alerts screen.
ColumnLayout {
    id: tab
    spacing: 18

    readonly property bool quiet: Prefs.alertsQuiet
    readonly property int from: Prefs.alertsQuietFrom
    readonly property int to: Prefs.alertsQuietTo
    readonly property var hours: Array.from({ length: 24 }, (_, h) => ({ label: (h < 10 ? "0" : "") + h + ":00", value: h }))

    FormSection {
        title: "Quiet hours"
        Toggle {
            objectName: "quietSwitch"
            text: "Don't show notifications during quiet hours"
            checked: tab.quiet
            onToggled: on => Prefs.alertsQuiet = on
        }
        RowLayout {
            spacing: 10
            enabled: tab.quiet
            opacity: enabled ? 1 : 0.45
            PlainText { text: "From" }
            DropDown {
                objectName: "quietFrom"
                model: tab.hours
                textRole: "label"
                valueRole: "value"
                currentIndex: Math.max(0, Math.min(23, tab.from))
                onActivated: index => Prefs.alertsQuietFrom = index
            }
            PlainText { text: "to" }
            DropDown {
                objectName: "quietTo"
                model: tab.hours
                textRole: "label"
                valueRole: "value"
                currentIndex: Math.max(0, Math.min(23, tab.to))
                onActivated: index => Prefs.alertsQuietTo = index
            }
        }
        PlainText {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            color: Theme.secondaryLabel
            font.pixelSize: 12
            text: "Alerts that fire in these hours are still listed on the Alerts screen."
        }
    }

    FormSection {
        title: "Rules"
        RowLayout {
            spacing: 10
            PlainText {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: "Which alerts are on, and their thresholds, are set on the Alerts screen."
            }
            PushButton {
                objectName: "alertsLink"
                text: "Open Alerts"
                symbol: "bell"
                onClicked: AppNavigation.section = "alerts"
            }
        }
    }
}
