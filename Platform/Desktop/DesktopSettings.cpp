#include "Platform/Desktop/DesktopSettings.h"

#include "Platform/Tools/ToolPaths.h"

#include <QFileInfo>
#include <QList>
#include <QProcess>

namespace {
struct Choice {
    const char* path;
    QStringList args;
};

QString installed(const Choice& c) {
    const QString path = Platform::toolPath(QString::fromLatin1(c.path));
    return QFileInfo(path).isExecutable() ? path : QString();
}

bool openFirst(const QList<Choice>& choices) {
    for (const Choice& c : choices) {
        const QString path = installed(c);
        if (!path.isEmpty() && QProcess::startDetached(path, c.args)) return true;
    }
    return false;
}

const QList<Choice>& startupChoices() {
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

bool openDesktopSettings(const QString& panel) {
    return openFirst({
        {"/usr/bin/gnome-control-center", {panel}},
        // KDE names its Wi-Fi pane after the network manager.
        {"/usr/bin/systemsettings",
         {panel == "wifi" ? QStringLiteral("kcm_networkmanagement") : "kcm_" + panel}},
        {panel == "bluetooth" ? "/usr/bin/blueman-manager" : "/usr/bin/nm-connection-editor", {}},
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
