#include "Core/Processes/ProcessRules.h"

#include <QRegularExpression>

namespace {
// Accounts below the first ordinary user's id (UID_MIN) and "nobody" belong to the system.
constexpr qint64 kFirstUserId = 1000;
constexpr qint64 kNobody = 65534;

double fold(const QStringList& pieces) {
    double value = 0;
    for (const QString& p : pieces) {
        bool ok = false;
        const double d = p.toDouble(&ok);
        value = value * 60 + (ok ? d : 0);
    }
    return value;
}
} // namespace

double ProcessRules::parseTime(const QString& text) {
    return fold(text.split(':', Qt::SkipEmptyParts));
}

std::optional<double> ProcessRules::parseElapsed(const QString& text) {
    double days = 0;
    QString rest = text;
    const int dash = text.indexOf('-');
    if (dash >= 0) {
        bool ok = false;
        const double d = text.left(dash).toDouble(&ok);
        days = ok ? d * 86400 : 0;
        rest = text.mid(dash + 1);
    }
    const QStringList pieces = rest.split(':', Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return std::nullopt;
    return days + fold(pieces);
}

QStringList ProcessRules::splitFields(const QString& line, int count) {
    QStringList out;
    int i = 0;
    const int n = line.size();
    while (i < n && out.size() < count) {
        while (i < n && line[i] == ' ')
            ++i;
        if (i >= n) break;
        if (out.size() == count - 1) {
            out << line.mid(i);
            break;
        }
        const int start = i;
        while (i < n && line[i] != ' ')
            ++i;
        out << line.mid(start, i - start);
    }
    return out;
}

QList<Platform::ProcessEntry> ProcessRules::parseListing(const QString& output, const QDateTime& now) {
    QList<Platform::ProcessEntry> out;
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = splitFields(line, 8);
        if (f.size() != 8) continue;
        bool ok = false;
        Platform::ProcessEntry e;
        e.pid = f[0].toInt(&ok);
        if (!ok) continue;
        e.ppid = f[1].toInt(&ok);
        if (!ok) e.ppid = 0;
        e.uid = f[2].toLongLong(&ok);
        if (!ok) e.uid = 0;
        e.user = f[3];
        if (const auto el = parseElapsed(f[4])) e.startedAt = double(now.toMSecsSinceEpoch()) / 1000.0 - *el;
        e.cpuSeconds = parseTime(f[5]);
        const double kib = f[6].toDouble(&ok);
        e.resident = ok ? kib * 1024 : 0;
        e.path = f[7];
        e.comm = baseName(f[7]);
        out << e;
    }
    return out;
}

std::optional<qint64> ProcessRules::terminalUser(const Platform::ProcessEntry& e, qint64 ownUid) {
    if (e.kernelThread) return std::nullopt;
    if (e.terminal) return e.uid == ownUid ? std::optional(ownUid) : e.loginUid;
    // Off a terminal only the user's own processes of their own login count: a daemon the user
    // had the system start carries their login too, and stays the system's.
    if (e.uid == ownUid && e.loginUid == ownUid) return ownUid;
    return std::nullopt;
}

ProcessKind ProcessRules::kind(const QString& path, qint64 uid, const QString& user, bool isApp,
                               qint64 ownUid, std::optional<qint64> terminalUser) {
    // The system's folders hold the programs a user runs as well as the system's own: what the
    // user started from their terminal is never the system's.
    if (terminalUser == ownUid) {
        if (isApp) return ProcessKind::app;
        return uid == ownUid ? ProcessKind::background : ProcessKind::otherUser;
    }
    if (uid == 0 || user.startsWith('_') || uid < kFirstUserId || uid == kNobody) return ProcessKind::system;
    // Apps come before the system folders: this system keeps its apps' programs in /usr/bin.
    if (isApp) return ProcessKind::app;
    for (const char* prefix :
         {"/usr/libexec/", "/usr/lib/systemd/", "/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"})
        if (path.startsWith(QLatin1String(prefix))) return ProcessKind::system;
    return uid == ownUid ? ProcessKind::background : ProcessKind::otherUser;
}

QString ProcessRules::baseName(const QString& path) {
    if (!path.startsWith('/')) return path;
    QString p = path;
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    return p.mid(p.lastIndexOf('/') + 1);
}

namespace {
// An interpreter's family: its name without a version ("python3.11" → "python"); empty for
// any other program.
QString interpreterFamily(const QString& program) {
    static const QStringList names = {"sh",    "bash",    "dash",      "zsh",    "fish", "ksh",
                                      "perl",  "ruby",    "node",      "nodejs", "lua",  "php",
                                      "tclsh", "Rscript", "osascript", "gjs"};
    const QString base = ProcessRules::baseName(program);
    if (names.contains(base)) return base;
    static const QRegularExpression version(QStringLiteral("[0-9.]+$"));
    const QString family = QString(base).remove(version);
    return family == QLatin1String("python") || names.contains(family) ? family : QString();
}
} // namespace

bool ProcessRules::isInterpreter(const QString& program) {
    return !interpreterFamily(program).isEmpty();
}

std::optional<QString> ProcessRules::scriptName(const QString& program, const QStringList& argv) {
    const QString family = interpreterFamily(program);
    if (family.isEmpty()) return std::nullopt;
    // Options that hand over code instead of a file, by family, and those whose value is the
    // next argument.
    QStringList inlined{"-"};
    if (family == QLatin1String("python"))
        inlined << "-c";
    else if (family == QLatin1String("perl") || family == QLatin1String("ruby"))
        inlined << "-e"
                << "-E";
    else if (family == QLatin1String("node") || family == QLatin1String("nodejs") ||
             family == QLatin1String("gjs"))
        inlined << "-e"
                << "-p"
                << "--eval"
                << "--print"
                << "-c"
                << "--command";
    else
        inlined << "-c";
    static const QStringList valued = {"-W", "-X", "-r", "--require"};
    // A script handed over through a descriptor ("bash /dev/fd/3") has no name of its own.
    const auto named = [](const QString& path) -> std::optional<QString> {
        if (path.isEmpty() || path.startsWith(QLatin1String("/dev/fd/")) ||
            path.startsWith(QLatin1String("/proc/")))
            return std::nullopt;
        return path.section('/', -1);
    };
    for (int i = 1; i < argv.size(); ++i) {
        const QString& a = argv[i];
        // A module run as a program goes by the module's name ("python3 -m http.server").
        if (a == QLatin1String("-m") && family == QLatin1String("python"))
            return i + 1 < argv.size() && !argv[i + 1].isEmpty() ? std::optional(argv[i + 1]) : std::nullopt;
        if (inlined.contains(a)) return std::nullopt;
        if (a == QLatin1String("--")) {
            return i + 1 < argv.size() ? named(argv[i + 1]) : std::nullopt;
        }
        if (a.startsWith('-')) {
            if (valued.contains(a)) ++i;
            continue;
        }
        return named(a);
    }
    return std::nullopt;
}
