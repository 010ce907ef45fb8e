#include "Core/Processes/ProcessRules.h"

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

ProcessKind ProcessRules::kind(const QString& path, qint64 uid, const QString& user, bool isApp,
                               qint64 ownUid) {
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
