#include "Platform/Desktop/SchemeHandler.h"

#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Kernel/SafeFile.h"
#include "Platform/Tools/ToolPaths.h"
#include "Platform/Tools/ToolRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The desktop entry rules for an argument of Exec: quoted, with ", `, $ and \ escaped; then the
// string-level escaping of the file format doubles every backslash. A literal "%" is written
// "%%", or a folder named like "%u" would be taken for the link the desktop passes in.
QString SchemeHandler::execArgument(const QString& arg) {
    QString quoted;
    for (QChar c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted = "\"" + quoted.replace('%', "%%") + "\"";
    return quoted.replace("\\", "\\\\");
}

QString SchemeHandler::desktopEntry(const QString& executable) {
    QString exe = executable;
    exe.remove('\n').remove('\r');
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Rurodida\n"
                          "Comment=Live monitor of this machine, with the tools around it\n"
                          "Exec=%1 %u\n"
                          "Icon=utilities-system-monitor\n"
                          "Terminal=false\n"
                          "Categories=System;Monitor;\n"
                          "MimeType=x-scheme-handler/rurodida;\n"
                          "StartupNotify=false\n")
        .arg(execArgument(exe));
}

QString SchemeHandler::desktopFilePath() {
    return Platform::xdgHome(Platform::XdgBase::data) + "/applications/rurodida.desktop";
}

bool SchemeHandler::install(const QString& executable) {
    const QString path = desktopFilePath();
    const QByteArray want = desktopEntry(executable).toUtf8();
    const Platform::FileRead current = Platform::readRegularFile(path, 1 << 16);
    if (current.status == Platform::FileRead::read && current.bytes == want) return true;
    Platform::makeFolders(QFileInfo(path).absolutePath());
    if (!Platform::replaceFile(path, want)) return false;
    const QString xdgMime = Platform::toolPath("/usr/bin/xdg-mime");
    if (QFileInfo(xdgMime).isExecutable())
        Platform::runTool(xdgMime, {"default", "rurodida.desktop", "x-scheme-handler/rurodida"},
                          Platform::ToolOutput::discard, 10000);
    return true;
}
