#include "Platform/Desktop/FileManager.h"
#include "Platform/Kernel/ChildEnvironment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <algorithm>

#include "Platform/Kernel/PathBytes.h"
#include "Platform/Tools/ToolPaths.h"

QStringList Platform::fileUris(const QStringList& paths) {
    QStringList uris;
    for (const QString& p : paths)
        uris << PathBytes::uri(p);
    return uris;
}

QByteArray Platform::uriList(const QStringList& paths) {
    QByteArray out;
    for (const QString& u : fileUris(paths))
        out += u.toLatin1() + "\r\n";
    return out;
}

namespace {
// What breaks a line or reorders it for a reader that splits text on more than "\n": the C1
// controls (U+0085 among them), the line and paragraph separators, and the bidirectional marks.
bool breaksOrReorders(char16_t u) {
    return (u >= 0x80 && u <= 0x9F) || u == 0x061C || u == 0x200E || u == 0x200F || u == 0x2028 ||
           u == 0x2029 || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

bool garbles(const QString& path, const QByteArray& b) {
    if (b.isEmpty()) return false;
    if (b.front() == ' ' || b.back() == ' ' || b.startsWith("$'")) return true;
    for (char c : b)
        if (uchar(c) < 0x20 || uchar(c) == 0x7F) return true;
    if (std::any_of(path.begin(), path.end(), [](QChar c) { return breaksOrReorders(c.unicode()); }))
        return true;
    return !Platform::PathBytes::isValidUtf8(std::string_view(b.constData(), size_t(b.size())));
}

// The path's text holds each byte that is not UTF-8 as U+DC80…U+DCFF.
QByteArray quoted(const QString& path) {
    QByteArray out = "$'";
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path[i].unicode();
        if (u == u'\\' || u == u'\'') {
            out += '\\';
            out += char(u);
        } else if (u == u'\n') {
            out += "\\n";
        } else if (u == u'\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F || (u >= 0xDC80 && u <= 0xDCFF)) {
            out += "\\x" + QByteArray::number(uint(u & 0xFF), 16).rightJustified(2, '0').toUpper();
        } else if (breaksOrReorders(u)) {
            // By its bytes: "\u0085" reads back only in a UTF-8 locale, "\xC2\x85" in every one.
            for (const char byte : QString(QChar(u)).toUtf8())
                out += "\\x" + QByteArray::number(uint(uchar(byte)), 16).rightJustified(2, '0').toUpper();
        } else if (QChar::isHighSurrogate(u) && i + 1 < path.size()) {
            out += path.mid(i, 2).toUtf8();
            ++i;
        } else {
            out += QString(QChar(u)).toUtf8();
        }
    }
    return out + "'";
}
} // namespace

QByteArray Platform::pathsText(const QStringList& paths) {
    if (paths.size() == 1) return PathBytes::toBytes(paths.first());
    QByteArray out;
    for (const QString& p : paths) {
        const QByteArray b = PathBytes::toBytes(p);
        if (!out.isEmpty()) out += '\n';
        out += garbles(p, b) ? quoted(p) : b;
    }
    return out;
}

void Platform::showInFileManager(const QStringList& paths, std::function<void()> unavailable) {
    const QStringList uris = fileUris(paths);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (unavailable) unavailable();
        return;
    }
    // Asynchronous: a file manager that is slow to start must not hold the window.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, unavailable = std::move(unavailable)] {
                         if (watcher->isError() && unavailable) unavailable();
                         watcher->deleteLater();
                     });
}

void Platform::revealInFileManager(const QStringList& paths, const QString& opener) {
    QStringList folders;
    for (const QString& p : paths) {
        QString folder = p.section(QLatin1Char('/'), 0, -2);
        if (folder.isEmpty()) folder = QStringLiteral("/");
        if (!folders.contains(folder)) folders << folder;
    }
    const QString program = opener.isEmpty() ? toolPath(QStringLiteral("/usr/bin/xdg-open")) : opener;
    showInFileManager(paths, [folders, program] {
        // A URI, not the path: an argument's text would lose a byte that is not UTF-8, and a
        // folder named "-x" would read as an option.
        for (const QString& f : folders)
            ChildEnvironment::startDetached(program, {PathBytes::uri(f)});
    });
}
