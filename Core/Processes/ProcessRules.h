#pragma once
// The small rules the process sampler applies to every process: the listing's time forms, the
// split of one listing line, the kind of a process and its short name.
#include "Core/Processes/ProcessTypes.h"
#include "Platform/Kernel/LinuxProcesses.h"

#include <QStringList>

namespace ProcessRules {
// "1:02.50" → 62.5: pieces between ":" folded as value × 60 + piece; non-numbers count 0.
double parseTime(const QString& text);
// "2-03:04:05" → 183845; none when no piece is left.
std::optional<double> parseElapsed(const QString& text);
// Splits at runs of spaces into at most `count` fields; the last keeps the rest of the line.
QStringList splitFields(const QString& line, int count);
// The listing "pid=,ppid=,uid=,user=,etime=,time=,rss=,comm=" as process records; lines with
// other than 8 fields or a pid that is not a 32-bit number are skipped.
QList<Platform::ProcessEntry> parseListing(const QString& output, const QDateTime& now);
// The kind of a process; `ownUid` is the program's own user. `terminalUser` is the user who
// logged in to the terminal the process runs on, when it runs on one, or the user themselves for
// their own process of their own login: a program the user started from their own terminal or
// session is theirs (from a terminal also when it runs as root), whatever folder it comes from.
ProcessKind kind(const QString& path, qint64 uid, const QString& user, bool isApp, qint64 ownUid,
                 std::optional<qint64> terminalUser = std::nullopt);
// Whose terminal or login session the listed process runs in (see `kind`), or none.
std::optional<qint64> terminalUser(const Platform::ProcessEntry& e, qint64 ownUid);
// A path's last component; a text that is no absolute path is its own name ("kworker/0:1").
QString baseName(const QString& path);
// Shells and script interpreters, versioned names included ("python3.11").
bool isInterpreter(const QString& program);
// The script an interpreter or shell runs, as its arguments name it ("backup.py" for
// "python3 -u /home/me/backup.py", the module for "python3 -m http.server"); none when the
// program is no interpreter, or runs code given inline (-c, -e) or nothing at all.
std::optional<QString> scriptName(const QString& program, const QStringList& argv);
} // namespace ProcessRules
