import QtQuick
import QtQuick.Layouts
import Rurodida

// The fan helper's line in the Advanced settings: whether it is installed and answering, and
// the one button that installs or removes it.
RowLayout {
    id: row
    property bool busy: false
    property string result: ""

    Layout.fillWidth: true
    spacing: 12
    Component.onCompleted: FanControl.refreshStatus()

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        PlainText {
            text: !FanControl.helperInstalled ? "Not installed"
                  : FanControl.helperReachable ? "Installed and running" : "Installed"
        }
        PlainText {
            text: "A small helper that lets Rurodida set fan speeds. It puts every fan back to automatic by itself if Rurodida quits or crashes."
            font.pixelSize: 11
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        PlainText {
            visible: row.result.length > 0
            text: row.result
            font.pixelSize: 11
            color: Theme.secondaryLabel
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    PushButton {
        text: FanControl.helperInstalled ? "Remove…" : "Install…"
        enabled: !row.busy
        onClicked: {
            row.busy = true
            const done = function (ok, message) {
                row.result = message
                row.busy = false
            }
            if (FanControl.helperInstalled)
                HardwarePageModel.uninstall(done)
            else
                HardwarePageModel.install(done)
        }
    }
}
