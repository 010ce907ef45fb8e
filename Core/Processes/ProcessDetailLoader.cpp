/*
 * Collects the details of one selected process and publishes them in stages. load() first shows
 * what the row already holds, then a job on the serial queue reads arguments, parent name and
 * signature, and after that the slower list of open files. Each stage returns to the main thread,
 * where a generation number decides whether it still belongs to the current selection. The static
 * functions are the default readers; they take their data from the kernel's process links, ps and
 * lsof, and the parsing is kept in functions that work on plain text or bytes.
 */
#include "Core/Processes/ProcessDetailLoader.h"
#include "Core/Base/FileName.h"

#include "Core/Base/SerialQueue.h"
#include "Core/Base/Shell.h"
#include "Core/Processes/ProcessMonitor.h"
#include "Core/Processes/ProcessRules.h"
#include "Platform/Kernel/LinuxProcesses.h"
#include "Platform/Kernel/Roots.h"

#include <QFile>
#include <QPointer>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
constexpr int kMaxArea = 999'999;
constexpr int kMaxArguments = 64;
// Limits files and directories; sockets are collected without a limit.
constexpr int kMaxFiles = 300;

QString trimBlanks(QString s) {
    // Strips spaces and tabs alone, unlike QString::trimmed, so a line break at either end stays.
    while (!s.isEmpty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove(0, 1);
    while (!s.isEmpty() && (s.back() == ' ' || s.back() == '\t'))
        s.chop(1);
    return s;
}

// "host:port", "[v6 host]:port": split at the last ":", the brackets of a v6 host dropped.
void splitRemote(const QString& remote, ProcessConnection& c) {
    if (remote.isEmpty() || remote == QLatin1String(":")) return;
    // The last colon is the one before the port, as a v6 host has colons of its own: "[a::b]:443"
    // gives host "a::b" and port "443".
    const int colon = remote.lastIndexOf(':');
    QString host = colon > 0 ? remote.left(colon) : remote;
    QString port = colon >= 0 && colon + 1 < remote.size() ? remote.mid(colon + 1) : host;
    if (host.startsWith('[') && host.endsWith(']')) host = host.mid(1, host.size() - 2);
    c.remoteHost = host;
    c.remotePort = port;
}
} // namespace

ProcessDetailLoader::ProcessDetailLoader(QObject* parent) : ProcessDetailLoader(Options{}, parent) {}

ProcessDetailLoader::ProcessDetailLoader(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)),
      m_queue(std::make_unique<SerialQueue>(QStringLiteral("rurodida.processdetail"))) {
    // Filling the gaps once lets load() call each reader without a check; calling an empty
    // std::function throws.
    if (!m_options.arguments) m_options.arguments = &ProcessDetailLoader::arguments;
    if (!m_options.nameOf) m_options.nameOf = &ProcessDetailLoader::name;
    if (!m_options.signature) m_options.signature = &ProcessDetailLoader::signature;
    if (!m_options.openFiles) m_options.openFiles = &ProcessDetailLoader::openFiles;
    if (!m_options.startTime) m_options.startTime = &ProcessMonitor::startTime;
}

ProcessDetailLoader::~ProcessDetailLoader() {
    // The queue goes first, while the other members still exist. A result arriving on the main
    // thread after this object is gone finds its QPointer null and is dropped.
    m_queue.reset();
}

void ProcessDetailLoader::setInfo(const ProcessDetailInfo& i) {
    m_info = i;
    emit infoChanged();
}

void ProcessDetailLoader::setLoading(bool l) {
    m_loading = l;
    emit loadingChanged();
}

void ProcessDetailLoader::load(const ProcessRow& row) {
    // Selecting the same process again does nothing once its files are in. While they are still
    // loading, a repeated call starts over under a new generation.
    if (row.pid == m_currentPid && m_info.filesLoaded) return;
    m_currentPid = row.pid;
    // Every job carries the number it was started with; a later load() or clear() raises the
    // counter, which makes older results stale.
    const int g = ++m_generation;
    ProcessDetailInfo first;
    first.pid = row.pid;
    first.name = row.name;
    first.parentPid = row.ppid;
    first.threads = row.threads;
    // The start the list shows, read once from the kernel's start clock: the panel says the same.
    first.startedAt = row.startedAt ? row.startedAt : m_options.startTime(row.pid);
    setLoading(true);
    setInfo(first);
    QPointer<ProcessDetailLoader> self(this);
    // The job works on its own copy of the readers, so it does not touch this object's members off
    // the main thread.
    const Options o = m_options;
    m_queue->async([self, o, row, record = first, g]() mutable {
        // Without a readable command line, the executable's path stands in as the single word.
        record.arguments = o.arguments(row.pid).value_or(QStringList{row.path});
        record.parentName = o.nameOf(row.ppid);
        const Signature s = o.signature(row.appBundlePath.value_or(row.path));
        record.signature = s.text;
        record.signatureKind = s.kind;
        // Publishing now spares the panel a wait for lsof. The record is captured by copy because
        // the job goes on filling its own. The generation is checked here and not on the queue, so
        // an outdated job still runs to its end unseen.
        SerialQueue::onMain([self, record, g] {
            if (self && self->m_generation == g) self->setInfo(record);
        });
        const OpenFiles files = o.openFiles(row.pid);
        record.openFiles = files.files;
        record.connections = files.connections;
        record.listening = files.listening;
        record.filesLoaded = true;
        SerialQueue::onMain([self, record, g] {
            // A stale job must leave the loading flag alone too: it now belongs to the newer
            // selection.
            if (!self || self->m_generation != g) return;
            self->setInfo(record);
            self->setLoading(false);
        });
    });
}

void ProcessDetailLoader::clear() {
    m_currentPid = 0;
    // Results still on their way no longer match and are dropped. The empty record also has
    // filesLoaded false, so selecting the same process again loads it afresh.
    ++m_generation;
    setInfo({});
    setLoading(false);
}

std::optional<QStringList> ProcessDetailLoader::parseArgumentArea(const QByteArray& area) {
    // Four bytes of count and at least one more are required. The upper limit also keeps the
    // offsets below well within int.
    if (area.size() < 5 || area.size() > kMaxArea) return std::nullopt;
    qint32 count = 0;
    // Copied instead of cast, since the bytes need not be aligned for an int. The count is in the
    // machine's byte order, as packArguments writes it.
    std::memcpy(&count, area.constData(), sizeof count);
    int i = 4;
    // Past the executable's path and the padding after it.
    while (i < area.size() && area[i] != '\0')
        ++i;
    while (i < area.size() && area[i] == '\0')
        ++i;
    if (i >= area.size()) return std::nullopt;
    QStringList words;
    // A count of zero or less takes no words, and the caller then gets nullopt.
    while (i < area.size() && words.size() < std::min(count, kMaxArguments)) {
        int end = area.indexOf('\0', i);
        // A last word without a closing NUL runs to the end of the area.
        if (end < 0) end = area.size();
        // An empty word ends the list: "a", "", "b" yields just "a".
        if (end == i) break;
        // By the bytes: a word that is not UTF-8 keeps them, so it shows as what it holds.
        words << FileName::fromBytes(QByteArrayView(area).sliced(i, end - i));
        i = end + 1;
    }
    if (words.isEmpty()) return std::nullopt;
    return words;
}

QByteArray ProcessDetailLoader::packArguments(const QByteArray& commandLine, const QString& executable) {
    QByteArray args = commandLine;
    // The count is taken from the NULs, so the last word needs one as well: "ls", NUL, "-l" gets a
    // closing NUL and counts as 2.
    if (!args.isEmpty() && !args.endsWith('\0')) args.append('\0');
    const qint32 count = qint32(args.count('\0'));
    QByteArray area(sizeof count, '\0');
    std::memcpy(area.data(), &count, sizeof count);
    area += FileName::toBytes(executable);
    // Adds 1 to 8 NULs, so the path is terminated even when the size is already a multiple of 8.
    // For "/bin/ls" the size is 4 + 7 = 11, and 5 NULs bring it to 16.
    area.append(QByteArray(8 - (area.size() % 8), '\0'));
    return area + args;
}

std::optional<QStringList> ProcessDetailLoader::arguments(qint32 pid) {
    const QString root = Platform::procRoot();
    const QByteArray line = Platform::commandLine(root, pid);
    if (line.isEmpty()) return std::nullopt;
    // Packing and parsing again puts the command line under the same limits on size and words as
    // any other area.
    return parseArgumentArea(packArguments(line, Platform::executableLink(root, pid)));
}

std::optional<QString> ProcessDetailLoader::name(qint32 pid) {
    // Covers a parent pid of 0: there is no parent to name, and load() leaves the name unset.
    if (pid <= 0) return std::nullopt;
    const QString exe = Platform::executableLink(Platform::procRoot(), pid);
    if (!exe.isEmpty()) return ProcessRules::baseName(exe);
    // Reached when the executable link gives nothing; ps then supplies the command name.
    const ShellResult r = Shell::runFull("/bin/ps", {"-p", QString::number(pid), "-o", "comm="}, false, 5);
    if (!r.complete()) return std::nullopt;
    const QString out = r.output.trimmed();
    if (out.isEmpty()) return std::nullopt;
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole text.
    return out.mid(out.lastIndexOf('/') + 1);
}

Signature ProcessDetailLoader::signature(const QString&) {
    // The path is ignored and the answer is fixed; a different reader can be supplied through
    // Options.
    return {QStringLiteral("No code signature on Linux"), ProcessDetailInfo::SignatureKind::unknown};
}

std::optional<QString> ProcessDetailLoader::organization(const QString& summary) {
    QString s = summary;
    // Cuts at the first colon and then at the last parenthesis: "Label: Some Name (X1)" becomes
    // "Some Name". Blanks are trimmed after each cut, and nullopt is returned when nothing
    // remains.
    const int colon = s.indexOf(':');
    if (colon >= 0) s = s.mid(colon + 1);
    s = trimBlanks(s);
    const int paren = s.lastIndexOf('(');
    if (paren >= 0) s = s.left(paren);
    s = trimBlanks(s);
    if (s.isEmpty()) return std::nullopt;
    return s;
}

OpenFiles ProcessDetailLoader::openFiles(qint32 pid) {
    const ShellResult r =
        Shell::runFull("/usr/sbin/lsof", {"-p", QString::number(pid), "-n", "-P"}, false, 10);
    // A run that did not complete reads as no files at all, and load() still marks the files as
    // loaded.
    if (!r.complete()) return {};
    // lsof writes a name as text with its own escapes, which leave "^A" and a real "^A" alike;
    // the kernel's links of the process give the bytes themselves.
    const QByteArray base = FileName::toBytes(Platform::procRoot()) + '/' + QByteArray::number(pid) + '/';
    return parseOpenFiles(r.output, [&base](const QString& fd, const QString& node) -> QString {
        QByteArray rel;
        if (fd == QLatin1String("cwd"))
            rel = "cwd";
        else if (fd == QLatin1String("rtd"))
            rel = "root";
        else if (fd == QLatin1String("txt"))
            rel = "exe";
        else {
            // The FD column puts the access mode after the number: "12u" leads to fd/12. An entry
            // without a leading number, such as "mem", has no link here and falls back to the
            // listed name.
            qsizetype digits = 0;
            while (digits < fd.size() && fd[digits].isDigit())
                ++digits;
            if (digits == 0) return {};
            rel = "fd/" + fd.left(digits).toLatin1();
        }
        const QByteArray link = base + rel;
        // stat follows the link to the file itself, whose inode must equal the NODE column before
        // the link's path is used.
        struct stat st {};
        // The descriptor may have been closed and reused since lsof looked.
        if (::stat(link.constData(), &st) != 0 || QByteArray::number(quint64(st.st_ino)) != node.toLatin1())
            return {};
        return Platform::executableLinkAt(AT_FDCWD, link.constData());
    });
}

QString ProcessDetailLoader::unescapeListedName(const QString& name) {
    // Works on bytes because one \xNN stands for one byte, and a letter such as é takes two of
    // them: \xc3\xa9.
    const QByteArray text = name.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char e = i + 1 < text.size() ? text[i + 1] : '\0';
        char byte = 0;
        // The number of input characters the escape takes up; 0 means there is no escape and the
        // character is copied as it stands.
        qsizetype used = 2;
        if (c == '\\') {
            switch (e) {
            case '\\':
                byte = '\\';
                break;
            case 'n':
                byte = '\n';
                break;
            case 't':
                byte = '\t';
                break;
            case 'r':
                byte = '\r';
                break;
            case 'b':
                byte = '\b';
                break;
            case 'f':
                byte = '\f';
                break;
            case 'x': {
                bool ok = false;
                byte = char(text.mid(i + 2, 2).toInt(&ok, 16));
                // Two digits must really be there: a name ending in \x4 keeps its backslash.
                used = ok && i + 3 < text.size() ? 4 : 0;
                break;
            }
            default:
                used = 0;
            }
        } else {
            used = 0;
        }
        if (used == 0) {
            out += c;
        } else {
            out += byte;
            // The loop adds the last step itself. Skipping the whole escape means its result is
            // not read again: an escaped backslash followed by x41 stays \x41 and does not become
            // "A".
            i += used - 1;
        }
    }
    return FileName::fromBytes(out);
}

OpenFiles ProcessDetailLoader::parseOpenFiles(const QString& output, const FileLink& link) {
    OpenFiles out;
    const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    // Starts at 1 because the first line is lsof's column header.
    for (int n = 1; n < lines.size(); ++n) {
        const QStringList f = ProcessRules::splitFields(lines[n], 9);
        if (f.size() < 9) continue;
        const QString& fd = f[3];
        const QString& type = f[4];
        const QString& name = f[8];
        if (type.startsWith(QLatin1String("IPv")) || (type == QLatin1String("SYSV") && name.contains("->"))) {
            QString state;
            const int paren = name.lastIndexOf('(');
            if (paren >= 0) {
                state = name.mid(paren);
                while (state.startsWith('(') || state.startsWith(')'))
                    state.remove(0, 1);
                while (state.endsWith('(') || state.endsWith(')'))
                    state.chop(1);
            }
            const QStringList words = name.split(' ', Qt::SkipEmptyParts);
            // "a:51000->b:443 (ESTABLISHED)" gives this address without the state, and the state
            // without its parentheses.
            const QString address = words.isEmpty() ? name : words.first();
            if (state.toUpper().contains(QLatin1String("LISTEN"))) {
                out.listening << address;
                // A listening socket has no remote end, so it goes into its own list and not among
                // the connections.
                continue;
            }
            ProcessConnection c;
            c.fd = fd;
            c.name = address;
            c.state = state;
            const int arrow = address.indexOf(QLatin1String("->"));
            // Without an arrow the socket has no peer, and remote host and port stay unset.
            if (arrow >= 0) splitRemote(address.mid(arrow + 2).split(QLatin1String("->")).first(), c);
            out.connections << c;
        } else if (type == QLatin1String("REG") || type == QLatin1String("DIR")) {
            // Goes on to the next line instead of stopping, since sockets may follow after the
            // file limit is reached.
            if (out.files.size() >= kMaxFiles) continue;
            QString path = link ? link(fd, f[7]) : QString();
            out.files << (path.isEmpty() ? unescapeListedName(name) : path);
        }
    }
    return out;
}
