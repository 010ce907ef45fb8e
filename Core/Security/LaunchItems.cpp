/*
 * Turns startup entries and crontab text into LaunchItem values, each holding a command line and
 * the program it begins with. fromStartupItem reads the entry's file for its command, while
 * crontab takes each command from the text it is given. Both build through item(), which resolves
 * the first argument, so program and arguments[0] always agree.
 */
#include "Core/Security/LaunchItems.h"

#include "Core/SystemTools/ExecLine.h"
#include "Core/SystemTools/StartupFiles.h"
#include "Core/SystemTools/StartupItems.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

LaunchItem item(const QString& label, const QString& file, const QStringList& args, LaunchItem::Scope scope) {
    LaunchItem i;
    i.label = label;
    i.file = file;
    i.arguments = args;
    // With no command line, program stays empty and the item still carries its label and file.
    if (!args.isEmpty()) {
        i.arguments[0] = LaunchItems::resolve(args[0]);
        i.program = i.arguments[0];
    }
    i.scope = scope;
    return i;
}
} // namespace

QString LaunchItems::resolve(const QString& program) {
    // The folders are tried in order and the first file found wins. A bare name found nowhere
    // comes back unchanged, so a caller can still get a relative name.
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

LaunchItem LaunchItems::fromStartupItem(const StartupItem& s) {
    using S = StartupItem::Scope;
    const std::optional<StartupFiles::Job> job = StartupFiles::read(s.plistPath);
    // An entry whose file gives no job is kept with empty arguments, so its label can still be
    // examined.
    LaunchItem i = item(s.label, s.plistPath, job ? job->arguments : QStringList(),
                        s.scope == S::system     ? LaunchItem::system
                        : s.scope == S::allUsers ? LaunchItem::allUsers
                                                 : LaunchItem::user);
    i.isUnit = s.isUnit();
    if (job) i.says = job->says;
    return i;
}

QList<LaunchItem> LaunchItems::crontab(const QString& output) {
    // Lines such as "MAILTO=me" set a variable for cron and start nothing.
    static const QRegularExpression assignment(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\s*="));
    QList<LaunchItem> out;
    for (const QString& raw : output.split('\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#') || assignment.match(line).hasMatch()) continue;
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        // "@daily /x" has one schedule word, "0 5 * * 1 /x -a" has five. A line with nothing after
        // the schedule is dropped.
        const int skip = line.startsWith('@') ? 1 : 5;
        if (fields.size() <= skip) continue;
        // cron hands the rest of the line to the shell as it stands.
        const QString command = fields.mid(skip).join(' ');
        out << item(line, {}, {QStringLiteral("/bin/sh"), QStringLiteral("-c"), command}, LaunchItem::user);
    }
    return out;
}
