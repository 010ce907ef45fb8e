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

    // Until the first-run sheet has been finished once, it comes up each time the window does.
    property bool showOnboarding: false
    onVisibleChanged: if (visible && !SettingsTabs.flag("onboarded")) showOnboarding = true

    MainView {
        anchors.fill: parent
    }

    Window {
        id: onboarding
        objectName: "onboardingSheet"
        title: "Welcome to Rurodida"
        transientParent: window
        modality: Qt.WindowModal
        flags: Qt.Dialog
        width: 560
        height: 420
        minimumWidth: 560
        minimumHeight: 420
        color: Theme.windowBackground
        visible: window.visible && window.showOnboarding
        // Only its own buttons end it.
        onClosing: close => close.accepted = false

        OnboardingView {
            anchors.fill: parent
            onFinished: window.showOnboarding = false
            onOpen: section => {
                window.showOnboarding = false;
                Nav.section = section;
            }
        }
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
