import QtQuick
import QtQuick.Window
import QtQuick.Layouts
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
    // A screenshot run shows the screen it was asked for, unless the sheet itself is asked for.
    property bool showOnboarding: false
    property bool onboardingAllowed: true
    onVisibleChanged: if (visible && onboardingAllowed && !SettingsTabs.onboarded) showOnboarding = true

    MainView {
        anchors.fill: parent
    }

    Sheet {
        id: onboarding
        objectName: "onboardingSheet"
        shown: window.showOnboarding
        padding: 0
        maximumWidth: 560
        // Only its own buttons end it.
        escapeCancels: false
        onAccepted: onboardingView.activateDefault()

        OnboardingView {
            id: onboardingView
            objectName: "onboardingView"
            Layout.fillWidth: true
            onFinished: window.showOnboarding = false
            onOpen: section => {
                window.showOnboarding = false;
                AppNavigation.section = section;
            }
        }
    }

    Shortcut {
        sequence: "Ctrl+,"
        onActivated: AppShell.openMain("settings")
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
