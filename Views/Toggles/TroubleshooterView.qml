pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// Troubleshooter: three fixes, each said in full before it runs, run only after a confirmation,
// and followed by what really happened.
Item {
    id: view
    // The screen's own state; view tests hand in one of theirs.
    property TroubleshooterPage page: TroubleshooterPage {}
    property var asking: null

    component FixRow: Card {
        id: row
        required property var modelData
        readonly property var fix: modelData
        Layout.fillWidth: true
        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            ColumnLayout {
                spacing: 4
                Layout.fillWidth: true
                PlainText {
                    text: row.fix.title
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                PlainText {
                    text: row.fix.detail
                    font.pixelSize: 12
                    color: Theme.secondaryLabel
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                RowLayout {
                    visible: row.fix.hasOutcome || row.fix.running
                    spacing: 6
                    Layout.fillWidth: true
                    Symbol {
                        visible: row.fix.hasOutcome
                        name: row.fix.ok ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
                        size: 13
                        color: row.fix.ok ? Theme.good : Theme.bad
                    }
                    PlainText {
                        objectName: "outcome"
                        text: row.fix.running ? "Running…" : row.fix.outcome
                        font.pixelSize: 12
                        color: row.fix.running ? Theme.secondaryLabel : (row.fix.ok ? Theme.good : Theme.bad)
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
            }
            PushButton {
                objectName: "run_" + row.fix.id
                text: "Run…"
                visible: row.fix.available
                enabled: !row.fix.running
                Layout.alignment: Qt.AlignTop
                onClicked: view.page.request(row.fix.id)
            }
        }
    }

    ScrollPage {
        anchors.fill: parent

        PageHeader {
            title: "Troubleshooter"
            subtitle: "Safe fixes for the small things that go wrong"
        }

        Repeater {
            model: view.page.fixes
            delegate: FixRow {}
        }
    }

    Connections {
        target: view.page
        function onAskReady(id: string) {
            const fixes = view.page.fixes
            for (let i = 0; i < fixes.length; ++i)
                if (fixes[i].id === id) view.asking = fixes[i]
        }
    }

    Sheet {
        id: confirm
        objectName: "confirm"
        shown: view.asking !== null
        title: view.asking ? view.asking.title + "?" : ""
        message: view.asking ? view.asking.detail : ""
        buttons: [view.asking ? view.asking.action : "", "Cancel"]
        onChosen: index => {
            const fix = view.asking;
            view.asking = null;
            if (index === 0 && fix)
                view.page.run(fix.id);
        }
    }
}
