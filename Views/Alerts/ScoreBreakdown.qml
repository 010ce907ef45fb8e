pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Rurodida

// How the health score is worked out: every check with its status, reading, source and the
// points it costs, and what the score rests on.
ColumnLayout {
    id: breakdown
    property var assessment
    Layout.fillWidth: true
    spacing: 8

    Rectangle { Layout.fillWidth: true; Layout.topMargin: 2; Layout.bottomMargin: 2; implicitHeight: 1; color: Theme.alpha(Theme.primary, 0.08) }
    PlainText { text: "How this score is worked out"; font.pixelSize: 12; font.weight: Font.DemiBold }
    PlainText {
        Layout.fillWidth: true
        font.pixelSize: 12
        color: Theme.secondaryLabel
        wrapMode: Text.WordWrap
        text: !breakdown.assessment.ready
              ? "Waiting for the first readings from the system. The score appears once at least one check has been taken."
              : breakdown.assessment.score === undefined
                ? "No score check could be measured on this computer, so Rurodida shows no score rather than a misleading 100. Every reading it did find is listed below."
                : "Rurodida starts at 100 and subtracts points for the readings below. Temperature and airflow are shown on Overview but don't change this score, because they change minute to minute."
    }
    Repeater {
        model: breakdown.assessment.ready ? breakdown.assessment.checks : []
        delegate: RowLayout {
            id: row
            required property var modelData
            readonly property var status: OverviewPageModel.statusSymbol(modelData.status)
            readonly property string points: OverviewPageModel.pointsText(modelData)
            Layout.fillWidth: true
            spacing: 8
            Item {
                Layout.preferredWidth: 16
                Layout.alignment: Qt.AlignTop
                implicitHeight: rowIcon.implicitHeight
                Symbol { id: rowIcon; anchors.horizontalCenter: parent.horizontalCenter; name: row.status.name; color: OverviewPageModel.tone(row.status.tone); size: 12 }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                RowLayout {
                    spacing: 6
                    PlainText { text: row.modelData.title; font.pixelSize: 12; font.weight: Font.Medium }
                    PlainText { text: row.modelData.reading; font.pixelSize: 11; color: Theme.secondaryLabel }
                    PlainText {
                        visible: row.modelData.missingParts.length > 0
                        text: "(" + row.modelData.missingParts.join(", ") + " not read)"
                        font.pixelSize: 11
                        color: Theme.tertiaryLabel
                    }
                    PlainText {
                        visible: row.points.length > 0
                        text: row.points
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: OverviewPageModel.tone(row.status.tone)
                    }
                }
                PlainText { text: "Source: " + row.modelData.source; font.pixelSize: 11; color: Theme.tertiaryLabel }
            }
        }
    }
    Rectangle {
        visible: breakdown.assessment.ready && breakdown.assessment.score !== undefined
        Layout.fillWidth: true; Layout.topMargin: 2; Layout.bottomMargin: 2; implicitHeight: 1; color: Theme.alpha(Theme.primary, 0.08)
    }
    PlainText {
        visible: breakdown.assessment.ready && breakdown.assessment.score !== undefined
        Layout.fillWidth: true
        font.pixelSize: 12
        font.weight: Font.Medium
        wrapMode: Text.WordWrap
        text: {
            const a = breakdown.assessment
            let t = "Score based on " + a.scoredCount + " of " + a.scoredTotal + " score checks."
            if (a.incompletelyMeasured.length > 0)
                t += " " + a.incompletelyMeasured.length + " of " + a.checks.length
                     + " readings couldn't be fully measured on this computer and are shown as not measured, not as healthy."
            return t
        }
    }
    PlainText {
        visible: breakdown.assessment.ready
        Layout.fillWidth: true
        font.pixelSize: 11
        color: Theme.tertiaryLabel
        wrapMode: Text.WordWrap
        text: "This is Rurodida's own summary of the readings it can see, not a hardware diagnosis. It can't see everything: a reading this computer doesn't report shows as “Not available” rather than “normal”. For drive wear, the SSD's own SMART report is the authority; for battery service, the maker's battery report is."
    }
}
