/*
 * Opens the desktop's settings programs by walking a list of candidates in order and starting the
 * first that is installed. Which desktop is running is not asked; the order of the list decides.
 * The result says whether a program was started, not whether it showed the wanted panel.
 */
#include "Platform/Desktop/DesktopSettings.h"
#include "Platform/Kernel/ChildEnvironment.h"

#include "Platform/Tools/ToolPaths.h"

#include <QFileInfo>
#include <QList>
#include <QProcess>

namespace {
struct Choice {
    const char* path;
    QStringList args;
};

// Looked up afresh on each call, so a program installed or removed meanwhile is noticed.
QString installed(const Choice& c) {
    const QString path = Platform::toolPath(QString::fromLatin1(c.path));
    return QFileInfo(path).isExecutable() ? path : QString();
}

bool openFirst(const QList<Choice>& choices) {
    for (const Choice& c : choices) {
        const QString path = installed(c);
        // A candidate that is installed but fails to start does not end the search.
        if (!path.isEmpty() && Platform::ChildEnvironment::startDetached(path, c.args)) return true;
    }
    return false;
}

const QList<Choice>& startupChoices() {
    // One list serves both the question and the opening, so the two cannot disagree about the
    // candidates.
    static const QList<Choice> choices = {
        {"/usr/bin/gnome-session-properties", {}},
        {"/usr/bin/systemsettings", {QStringLiteral("kcm_autostart")}},
        {"/usr/bin/xfce4-session-settings", {}},
        {"/usr/bin/lxqt-config-session", {}},
    };
    return choices;
}
} // namespace

namespace Platform {

// "bluetooth" becomes kcm_bluetooth for KDE, and a panel not named below falls back to the network
// connection editor.
bool openDesktopSettings(const QString& panel) {
    // KDE names its Wi-Fi and power panes after the services behind them.
    const QString kde = panel == "wifi"    ? QStringLiteral("kcm_networkmanagement")
                        : panel == "power" ? QStringLiteral("kcm_powerdevilprofilesconfig")
                                           : "kcm_" + panel;
    // The desktops without a settings centre have one program for the panel.
    const char* own = panel == "bluetooth" ? "/usr/bin/blueman-manager"
                      : panel == "power"   ? "/usr/bin/xfce4-power-manager-settings"
                                           : "/usr/bin/nm-connection-editor";
    return openFirst({
        {"/usr/bin/gnome-control-center", {panel}},
        {"/usr/bin/systemsettings", {kde}},
        {own, {}},
    });
}

bool hasStartupApplicationsSettings() {
    for (const Choice& c : startupChoices())
        if (!installed(c).isEmpty()) return true;
    return false;
}

bool openStartupApplicationsSettings() {
    return openFirst(startupChoices());
}

} // namespace Platform
