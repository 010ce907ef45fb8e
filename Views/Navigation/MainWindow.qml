import QtQuick
import QtQuick.Window
import Rurodida

// The main window: the sidebar and the current screen. Closing it only hides it; the
// application goes on in the tray and the same window comes back.
Window {
    id: window
    title: "Rurodida"
    width: 1120
    height: 760
    minimumWidth: 880
    minimumHeight: 560
    visible: false
    color: Theme.windowBackground

    MainView {
        anchors.fill: parent
    }

    Shortcut {
        sequence: "Ctrl+,"
        onActivated: Shell.openMain("settings")
    }
    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: Qt.quit()
    }
    Shortcut {
        sequence: "Ctrl+W"
        onActivated: window.close()
    }
    Shortcut {
        sequence: "Ctrl+M"
        onActivated: window.showMinimized()
    }
}
