import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Rurodida

// The "Privacy" settings tab: the one lookup that leaves this computer on its own, and the
// server the speed test measures against.
ColumnLayout {
    id: tab
    spacing: 18

    readonly property bool publicIP: Prefs.privacyPublicIP

    FormSection {
        title: "Network"
        Toggle {
            objectName: "publicIPSwitch"
            text: "Look up this computer's public IP address"
            checked: tab.publicIP
            onToggled: on => Prefs.privacyPublicIP = on
        }
        PlainText {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            color: Theme.secondaryLabel
            font.pixelSize: 12
            text: "Used to tell you when your public address changes. When off, nothing is asked of any server."
        }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            PlainText { text: "Speed-test server"; font.pixelSize: 13 }
            TextBox {
                objectName: "speedTestServerField"
                placeholderText: "speedtest-cli's nearest server"
                text: Prefs.speedtestServer
                font.pixelSize: 12
                selectByMouse: true
                Layout.fillWidth: true
                onEditingFinished: if (text.trim() !== Prefs.speedtestServer) Prefs.speedtestServer = text.trim()
            }
        }
        PlainText {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            color: Theme.secondaryLabel
            font.pixelSize: 12
            text: "Left empty, the speed test runs speedtest-cli against a nearby Speedtest.net server. An http:// or https:// address here is measured instead: downloads from it and uploads to it."
        }
    }

    FormSection {
        title: "Serial numbers"
        Toggle {
            objectName: "showSerialSwitch"
            text: "Always show serial numbers"
            checked: Prefs.privacyShowSerial
            onToggled: on => Prefs.privacyShowSerial = on
        }
        PlainText {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            color: Theme.secondaryLabel
            font.pixelSize: 12
            text: "When off, serial numbers are masked until you reveal them, so a screenshot does not give them away."
        }
    }
}
