import QtQuick
import QtQuick.Layouts
import Rurodida

// Beside a setting's control when the setting was given on the command line: that value holds
// for this run whatever the control chooses, and the choice is kept for the next launch.
PlainText {
    required property string key
    objectName: "launchNote"
    visible: Prefs.givenAtLaunch(key)
    text: "Set by a launch argument for this run; a change here applies from the next launch."
    font.pixelSize: 11
    color: Theme.secondaryLabel
    wrapMode: Text.WordWrap
    Layout.fillWidth: true
}
