#include "Core/Security/LaunchItems.h"

#include "Core/SystemTools/ExecLine.h"
#include "Platform/Desktop/DesktopEntryFile.h"
#include "Platform/Kernel/Roots.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// key → value of one group of an ini-style file; localized keys are left out.
QHash<QString, QString> group(const QString& file, const QString& name) {
    QHash<QString, QString> out =
        Platform::parseIni(QString::fromUtf8(Platform::readFile(file))).groups.value(name);
    out.removeIf([](const auto& kv) { return kv.key().contains('['); });
    return out;
}

QStringList filesIn(const QString& dir, const QString& pattern) {
    QStringList out;
    const QDir d(dir);
    for (const QString& f : d.entryList({pattern}, QDir::Files | QDir::System, QDir::Name))
        out << d.filePath(f);
    return out;
}

LaunchItem item(const QString& label, const QString& file, const QStringList& args, LaunchItem::Scope scope) {
    LaunchItem i;
    i.label = label;
    i.file = file;
    i.arguments = args;
    if (!args.isEmpty()) {
        i.arguments[0] = LaunchItems::resolve(args[0]);
        i.program = i.arguments[0];
    }
    i.scope = scope;
    return i;
}
} // namespace

QString LaunchItems::resolve(const QString& program) {
    if (program.isEmpty() || program.contains('/')) return program;
    for (const char* dir : {"/usr/local/bin/", "/usr/bin/", "/bin/"}) {
        const QString candidate = QString::fromLatin1(dir) + program;
        if (QFileInfo(candidate).isFile()) return candidate;
    }
    return program;
}

QStringList LaunchItems::splitExec(const QString& exec) {
    return ExecLine::splitDesktopExec(exec);
}

QStringList LaunchItems::splitExecStart(const QString& value) {
    return ExecLine::splitSystemdExec(value);
}

QList<LaunchItem> LaunchItems::autostart(const QString& dir, LaunchItem::Scope scope) {
    QList<LaunchItem> out;
    for (const QString& file : filesIn(dir, "*.desktop")) {
        const QHash<QString, QString> entry = group(file, "Desktop Entry");
        QString label = Platform::unescapeDesktopValue(entry.value("Name"));
        if (label.isEmpty()) label = QFileInfo(file).completeBaseName();
        out << item(label, file, splitExec(entry.value("Exec")), scope);
    }
    return out;
}

QList<LaunchItem> LaunchItems::units(const QString& dir, LaunchItem::Scope scope) {
    QList<LaunchItem> out;
    for (const QString& file : filesIn(dir, "*.service")) {
        LaunchItem i = item(QFileInfo(file).fileName(), file,
                            splitExecStart(group(file, "Service").value("ExecStart")), scope);
        i.isUnit = true;
        out << i;
    }
    return out;
}

QList<LaunchItem> LaunchItems::crontab(const QString& output) {
    static const QRegularExpression assignment(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\s*="));
    QList<LaunchItem> out;
    for (const QString& raw : output.split('\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#') || assignment.match(line).hasMatch()) continue;
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        const int skip = line.startsWith('@') ? 1 : 5;
        if (fields.size() <= skip) continue;
        // cron hands the rest of the line to the shell as it stands.
        const QString command = fields.mid(skip).join(' ');
        out << item(line, {}, {QStringLiteral("/bin/sh"), QStringLiteral("-c"), command}, LaunchItem::user);
    }
    return out;
}
