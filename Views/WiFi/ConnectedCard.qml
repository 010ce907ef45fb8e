import QtQuick
import QtQuick.Layouts
import Rurodida

// The network this computer is on: its name, bars, signal line and one sentence of advice.
Card {
    id: card
    required property WiFiPage page
    readonly property var wifi: card.page.wifi
    Layout.fillHeight: false
    Layout.fillWidth: true
    title: "Connected to"
    symbol: "wifi"
    tint: Theme.network

    RowLayout {
        spacing: 18
        Layout.fillWidth: true
        SignalBars {
            bars: card.wifi.bars ?? 0
            Layout.preferredWidth: 54
            Layout.preferredHeight: 46
        }
        ColumnLayout {
            spacing: 4
            Layout.fillWidth: true
            PlainText {
                objectName: "connectionName"
                text: card.wifi.name ?? ""
                font.pixelSize: 20
                font.bold: true
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 14
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            PlainText {
                visible: text.length > 0
                text: card.wifi.signalLine ?? ""
                font.pixelSize: 13
                color: Theme.secondaryLabel
            }
        }
    }
    PlainText {
        text: card.wifi.advice ?? ""
        font.pixelSize: 12
        color: Theme.secondaryLabel
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    PushButton {
        objectName: "wifiSettingsButton"
        visible: card.wifi.settingsButton ?? false
        text: "Open Wi-Fi settings"
        onClicked: card.page.openWiFiSettings()
    }
}
