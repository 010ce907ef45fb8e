#include "Platform/Desktop/DesktopSettings.h"

#include "Platform/Tools/ToolPaths.h"

#include <QFileInfo>
#include <QProcess>

namespace Platform {

bool openDesktopSettings(const QString& panel) {
    struct Choice {
        const char* path;
        QStringList args;
    };
    const QList<Choice> choices = {
        {"/usr/bin/gnome-control-center", {panel}},
        // KDE names its Wi-Fi pane after the network manager.
        {"/usr/bin/systemsettings",
         {panel == "wifi" ? QStringLiteral("kcm_networkmanagement") : "kcm_" + panel}},
        {panel == "bluetooth" ? "/usr/bin/blueman-manager" : "/usr/bin/nm-connection-editor", {}},
    };
    for (const Choice& c : choices) {
        const QString path = toolPath(QString::fromLatin1(c.path));
        if (QFileInfo(path).isExecutable() && QProcess::startDetached(path, c.args)) return true;
    }
    return false;
}

} // namespace Platform
