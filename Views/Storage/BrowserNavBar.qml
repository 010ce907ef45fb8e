import QtQuick
import QtQuick.Layouts
import Rurodida

// Back, Forward, Up and Refresh, the breadcrumbs of the place shown, the one-line summary and
// the way back to the chart the user came from.
Item {
    id: bar
    required property StorageBrowser browser
    property string backLabel
    signal backRequested()

    implicitHeight: row.implicitHeight + 18

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 9
        anchors.bottomMargin: 9
        spacing: 8

        StorageButton {
            objectName: "browserBack"
            symbol: "chevron.backward"
            tooltip: "Back"
            enabled: bar.browser.canGoBack
            onClicked: bar.browser.goBack()
        }
        StorageButton {
            objectName: "browserForward"
            symbol: "chevron.forward"
            tooltip: "Forward"
            enabled: bar.browser.canGoForward
            onClicked: bar.browser.goForward()
        }
        StorageButton {
            objectName: "browserUp"
            symbol: "arrow.up"
            tooltip: "Enclosing folder"
            enabled: bar.browser.rootPath !== "/"
            onClicked: bar.browser.up()
        }
        StorageButton {
            objectName: "browserRefresh"
            kind: "plain"
            symbol: "arrow.clockwise"
            tooltip: "Refresh"
            Layout.rightMargin: 2
            onClicked: bar.browser.refresh()
        }
        BrowserCrumbs {
            Layout.fillWidth: true
            Layout.maximumWidth: 520
            browser: bar.browser
        }
        Item {
            Layout.fillWidth: true
        }
        PlainText {
            objectName: "browserSummary"
            Layout.alignment: Qt.AlignVCenter
            text: bar.browser.summary
            font.pixelSize: 11
            color: Theme.secondaryLabel
        }
        StorageButton {
            objectName: "backButton"
            visible: bar.backLabel.length > 0
            title: "Back to " + bar.backLabel
            symbol: "arrow.uturn.backward"
            tooltip: "Return to " + bar.backLabel
            onClicked: bar.backRequested()
        }
    }
}
