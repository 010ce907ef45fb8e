pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// Wi-Fi & Speed Test: the current link and its signal over time, the saved networks, the
// networks nearby with channel advice, and the speed test.
Item {
    id: view
    readonly property WiFiPage page: state
    // The shared speed-test engine's figures; a run goes on when the page closes.
    property var speedResults: SpeedTest.results
    property bool speedRunning: SpeedTest.running
    property string speedError: SpeedTest.error

    WiFiPage { id: state }
    Component.onCompleted: state.start()

    // Both die with the page, so nothing is read while it is not shown.
    Timer {
        interval: 2000
        repeat: true
        running: true
        onTriggered: state.refresh()
    }
    Timer {
        interval: 30000
        repeat: true
        running: true
        onTriggered: state.loadSaved()
    }

    ScrollPage {
        anchors.fill: parent

        PageHeader {
            title: "Wi-Fi & Speed Test"
            subtitle: "Your signal, the networks this computer remembers, and how busy the airwaves around you are"
            Layout.fillWidth: true
        }
        LocationCard {
            visible: state.showLocationCard
            page: view.page
        }
        RowLayout {
            spacing: 16
            Layout.fillWidth: true
            ConnectedCard {
                page: view.page
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 1
            }
            WiFiDetailsCard {
                page: view.page
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 1
            }
        }
        SignalCard { page: view.page }
        SavedNetworksCard { page: view.page }
        NearbyNetworksCard { page: view.page }
        SpeedTestCard {
            page: view.page
            results: view.speedResults
            running: view.speedRunning
            error: view.speedError
            onRun: SpeedTest.run(state.wifi.ssid ? state.wifi.ssid : state.wifi.interface)
        }
    }

    ForgetDialog {
        page: view.page
    }
    WiFiPasswordSheet {
        page: view.page
    }
    NoticeAlert {
        objectName: "noticeAlert"
        title: state.notice
        onDismissed: state.clearNotice()
    }
}
