/*
 * Turns the text files and links of a proc tree into numbers, names and paths. The ProcFiles
 * functions work on raw buffers: readAt fills one, and parseStat and numberAfter pick values out
 * of it through views. The functions taking a root and a pid build a path below that root and read
 * it afresh on each call, so two calls may see different moments of a process. Only the clock tick
 * rate and the page size are kept between calls.
 */
#include "Platform/Kernel/LinuxProcesses.h"
#include "Platform/Kernel/PathBytes.h"

#include "Platform/Kernel/ProcFiles.h"
#include "Platform/Kernel/Roots.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace {
QString pidPath(const QString& root, qint32 pid, const char* file) {
    return root + "/" + QString::number(pid) + "/" + QLatin1String(file);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits from `at` on, spaces and tabs before them skipped; false when none follow.
bool digitsAt(std::string_view s, size_t& at, quint64& out) {
    // Newlines are not skipped, so a key with nothing behind it fails instead of taking a number
    // from the next line. On failure `out` keeps its value, though `at` has moved past the blanks.
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t'))
        ++at;
    if (at >= s.size() || !isDigit(s[at])) return false;
    quint64 v = 0;
    while (at < s.size() && isDigit(s[at]))
        v = v * 10 + quint64(s[at++] - '0');
    out = v;
    return true;
}
} // namespace

// Returns -1 only when the file cannot be opened; an error during reading ends the loop and gives
// the bytes read so far, possibly 0. Text beyond `cap` is cut off, and no NUL is added, so callers
// must use the returned length.
qsizetype Platform::ProcFiles::readAt(int dir, const char* rel, char* buf, size_t cap) {
    const int fd = ::openat(dir, rel, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    // Kernel files report size 0, so read until the end rather than by size.
    size_t n = 0;
    while (n < cap) {
        const ssize_t r = ::read(fd, buf + n, cap - n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        n += size_t(r);
    }
    ::close(fd);
    return qsizetype(n);
}

// `out.comm` is a view into `line` and lasts only as long as the caller's buffer. For "7 (a) b) S
// 1 ..." the name is "a) b", the state 'S' and field 4 is 1.
bool Platform::ProcFiles::parseStat(std::string_view line, StatNumbers& out) {
    // The name may hold spaces and parentheses itself: it ends at the last ")".
    const size_t open = line.find('(');
    const size_t close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return false;
    out.comm = line.substr(open + 1, close - open - 1);
    out.field.fill(0);
    out.count = 0;
    out.state = 0;
    size_t at = close + 1;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\n'))
            ++at;
        if (at >= line.size()) break;
        const size_t start = at;
        quint64 v = 0;
        bool digits = true;
        while (at < line.size() && line[at] != ' ' && line[at] != '\n') {
            // One character that is no digit makes the whole field 0, so a negative number such as
            // -1 is stored as 0.
            digits = digits && isDigit(line[at]);
            if (digits) v = v * 10 + quint64(line[at] - '0');
            ++at;
        }
        // Fields are numbered from 1 with pid and name as 1 and 2, so the first one after the ")"
        // is 3. Those from 53 on are counted but not stored.
        const int number = 3 + out.count++;
        if (number == 3) out.state = line[start];
        if (number < 53) out.field[size_t(number)] = digits && at > start ? v : 0;
    }
    // 22 fields after the name reach up to field 24, which guarantees that the start time, field
    // 22, was present.
    return out.count >= 22;
}

// The key must begin a line: "write_bytes:" therefore does not match inside
// "cancelled_write_bytes:". The first matching line decides, and `n` counts its numbers from 0;
// when the line has fewer, the result is false and `out` is untouched.
bool Platform::ProcFiles::numberAfter(std::string_view text, std::string_view key, int n, quint64& out) {
    size_t at = text.substr(0, key.size()) == key ? 0 : std::string_view::npos;
    if (at == std::string_view::npos) {
        for (size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', nl + 1))
            if (text.substr(nl + 1, key.size()) == key) {
                at = nl + 1;
                break;
            }
    }
    if (at == std::string_view::npos) return false;
    at += key.size();
    for (int i = 0;; ++i) {
        quint64 v = 0;
        if (!digitsAt(text, at, v)) return false;
        if (i == n) {
            out = v;
            return true;
        }
    }
}

bool Platform::ProcFiles::numberAfter(std::string_view text, std::string_view key, quint64& out) {
    return numberAfter(text, key, 0, out);
}

double Platform::ProcFiles::ticksPerSecond() {
    static const double t = [] {
        const long v = sysconf(_SC_CLK_TCK);
        return v > 0 ? double(v) : 100.0;
    }();
    return t;
}

double Platform::ProcFiles::pageSize() {
    static const double p = [] {
        const long v = sysconf(_SC_PAGESIZE);
        return v > 0 ? double(v) : 4096.0;
    }();
    return p;
}

// Seconds since 1970, with 0 standing for unknown; processStart tests for that.
double Platform::ProcFiles::bootTime(const QString& root) {
    const QByteArray stat = Platform::readFile(root + "/stat", 1 << 20);
    quint64 btime = 0;
    return ProcFiles::numberAfter(std::string_view(stat.constData(), size_t(stat.size())), "btime ", btime)
               ? double(btime)
               : 0;
}

std::optional<Platform::StatLine> Platform::splitStat(const QByteArray& line) {
    const int open = line.indexOf('(');
    const int close = line.lastIndexOf(')');
    if (open < 0 || close < open) return std::nullopt;
    StatLine s;
    s.comm = PathBytes::fromBytes(line.mid(open + 1, close - open - 1));
    // simplified() also drops the blank after the ")"; otherwise split would put an empty entry
    // first and shift every index. Here field 22 is fields[19], unlike in StatNumbers, which is
    // indexed by the field number itself.
    s.fields = line.mid(close + 1).simplified().split(' ');
    if (s.fields.size() < 22) return std::nullopt;
    return s;
}

QString Platform::executableLink(const QString& root, qint32 pid) {
    const QByteArray link = QFile::encodeName(pidPath(root, pid, "exe"));
    return executableLinkAt(AT_FDCWD, link.constData());
}

QString Platform::executableLinkAt(int dir, const char* rel) {
    char buf[PATH_MAX];
    const ssize_t n = ::readlinkat(dir, rel, buf, sizeof buf - 1);
    if (n <= 0) return {};
    // readlinkat writes no terminating NUL, so the length has to come from `n`.
    QString path = PathBytes::fromBytes(QByteArrayView(buf, n));
    if (path.endsWith(QLatin1String(" (deleted)"))) path.chop(10);
    return path;
}

QByteArray Platform::commandLine(const QString& root, qint32 pid) {
    return readFile(pidPath(root, pid, "cmdline"), 1 << 20);
}

std::optional<quint64> Platform::diskBytes(const QString& root, qint32 pid) {
    const QByteArray path = QFile::encodeName(pidPath(root, pid, "io"));
    char buf[4096];
    const qsizetype n = ProcFiles::readAt(AT_FDCWD, path.constData(), buf, sizeof buf);
    if (n <= 0) return std::nullopt;
    return parseDiskBytes(std::string_view(buf, size_t(n)));
}

// Both counters must be there, as a sum with one missing would look like a real total. 4096 read
// and 8192 written give 12288.
std::optional<quint64> Platform::parseDiskBytes(std::string_view io) {
    quint64 read = 0, written = 0;
    if (!ProcFiles::numberAfter(io, "read_bytes:", read) ||
        !ProcFiles::numberAfter(io, "write_bytes:", written))
        return std::nullopt;
    return read + written;
}

std::optional<Platform::ProcessStart> Platform::processStart(const QString& root, qint32 pid) {
    const QByteArray line = readFile(pidPath(root, pid, "stat"), 4096);
    ProcFiles::StatNumbers stat;
    const double boot = ProcFiles::bootTime(root);
    // `stat` looks into `line`, which must stay alive and unchanged meanwhile. Without a boot time
    // the ticks could not be placed on the calendar, so that counts as failure too.
    if (!ProcFiles::parseStat(std::string_view(line.constData(), size_t(line.size())), stat) || boot <= 0)
        return std::nullopt;
    const quint64 ticks = stat[22];
    // With boot at 1700000000 and 100 ticks a second, 250 ticks give 1700000002.5.
    return ProcessStart{boot + double(ticks) / ProcFiles::ticksPerSecond(), ticks};
}

QString Platform::commandName(const QString& root, qint32 pid) {
    QByteArray comm = readFile(pidPath(root, pid, "comm"), 256);
    // The kernel ends the name with one newline; only that one is removed.
    if (comm.endsWith('\n')) comm.chop(1);
    return PathBytes::fromBytes(comm);
}

int Platform::onlineProcessors() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}
