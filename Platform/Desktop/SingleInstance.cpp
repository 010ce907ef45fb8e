#include "Platform/Desktop/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
constexpr qint64 maxMessage = 64 * 1024;
// A start that hands off writes one short line at once; anything slower or more numerous is not
// a start, and must not pin descriptors the rest of the application needs.
constexpr int maxPeers = 32;
constexpr int idleHoldMs = 2000;
// With no descriptor to accept into, a readable listening socket stays readable; waiting a little
// keeps the event loop from spinning on it until something closes.
constexpr int exhaustedPauseMs = 200;

// The other end of the socket must run as this user, whatever the file's permissions say.
bool sameUser(int fd) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == getuid();
}

// A path that does not fit is refused: a shortened one would name some other file.
bool address(const QByteArray& path, sockaddr_un& addr) {
    addr = {};
    addr.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Whether an instance listens at the path. A full backlog (EAGAIN) still means one does: it is
// busy, not gone. A socket left by an instance that did not exit cleanly refuses the connection.
bool answers(const sockaddr_un& addr) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    const bool live = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 ||
                      errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return live;
}

// Binds and listens inside a fresh 0700 folder beside the target, makes the socket 0600 there and
// renames it into place. A tightened umask around bind would do the same for the mode, but the
// umask belongs to the whole process while other threads create files. Nobody else can reach the
// socket before it is private, it appears at the path already listening, and the rename replaces
// a stale file in one step. ".XXXXXX/s" is shorter than "rurodida.sock", so the default path
// binds whenever it fits.
int bindBeside(const QByteArray& target, struct stat& bound) {
    const qsizetype slash = target.lastIndexOf('/');
    QByteArray folder = target.left(slash + 1) + ".XXXXXX";
    if (!mkdtemp(folder.data())) return -1;
    const QByteArray inside = folder + "/s";
    sockaddr_un addr{};
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const bool ok = fd >= 0 && address(inside, addr) &&
                    ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
                    ::chmod(inside.constData(), S_IRUSR | S_IWUSR) == 0 &&
                    ::stat(inside.constData(), &bound) == 0 && ::listen(fd, SOMAXCONN) == 0 &&
                    ::rename(inside.constData(), target.constData()) == 0;
    if (!ok) {
        if (fd >= 0) ::close(fd);
        fd = -1;
        ::unlink(inside.constData());
    }
    ::rmdir(folder.constData());
    return fd;
}
} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() {
    delete m_notifier;
    while (!m_peers.isEmpty())
        drop(m_peers.first());
    if (m_fd < 0) return;
    ::close(m_fd);
    // Only the file this instance bound: a later instance may already have replaced it with its own.
    struct stat st {};
    if (::lstat(m_path.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && quint64(st.st_dev) == m_device &&
        quint64(st.st_ino) == m_inode)
        ::unlink(m_path.constData());
}

QString SingleInstance::socketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime + "/rurodida.sock";
    return QDir::tempPath() + QString("/rurodida-%1.sock").arg(getuid());
}

bool SingleInstance::handOff(const QStringList& argv, const QString& path, int timeoutMs) {
    QLocalSocket s;
    s.connectToServer(path);
    if (!s.waitForConnected(timeoutMs)) return false;
    if (!sameUser(int(s.socketDescriptor()))) return false;
    QByteArray msg = QJsonDocument(QJsonArray::fromStringList(argv)).toJson(QJsonDocument::Compact) + "\n";
    s.write(msg);
    if (!s.waitForBytesWritten(timeoutMs)) return false;
    while (!s.canReadLine())
        if (!s.waitForReadyRead(timeoutMs)) return false;
    return s.readLine().trimmed() == "ok";
}

bool SingleInstance::listen(const QString& path) {
    if (m_fd >= 0) return true;
    // A bare name lives in the temporary folder, where handOff's local socket looks for it.
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::tempPath() + '/' + path;
    const QByteArray target = QFile::encodeName(absolute);
    sockaddr_un addr{};
    if (!address(target, addr) || answers(addr)) return false;
    struct stat bound {};
    const int fd = bindBeside(target, bound);
    if (fd < 0) return false;
    m_fd = fd;
    m_path = target;
    m_device = quint64(bound.st_dev);
    m_inode = quint64(bound.st_ino);
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptPending);
    return true;
}

void SingleInstance::acceptPending() {
    // One peer gives way per wake-up at most: accept asks for a descriptor before it looks for a
    // connection, so once they are used up it fails even with nobody waiting.
    bool retried = false;
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            adopt(fd);
            continue;
        }
        switch (errno) {
        case EAGAIN:
            return;
        case EMFILE:
        case ENFILE:
            // The oldest peer has had the longest to say its line; its descriptor serves the newcomer.
            if (!retried && !m_peers.isEmpty()) {
                drop(m_peers.first());
                retried = true;
                continue;
            }
            [[fallthrough]];
        case ENOBUFS:
        case ENOMEM:
        case EBADF:
        case EINVAL:
        case ENOTSOCK:
            // Out of descriptors or memory, or the listener itself is broken: trying again at once
            // would fail the same way.
            pause();
            return;
        default:
            // That one connection failed (aborted by its client, interrupted, a protocol error).
            continue;
        }
    }
}

void SingleInstance::adopt(int fd) {
    if (!sameUser(fd)) {
        ::close(fd);
        return;
    }
    if (m_peers.size() >= maxPeers) drop(m_peers.first());
    auto* s = new QLocalSocket(this);
    if (!s->setSocketDescriptor(fd)) {
        ::close(fd);
        delete s;
        return;
    }
    m_peers.append(s);
    QTimer::singleShot(idleHoldMs, s, [this, s] { drop(s); });
    connect(s, &QLocalSocket::disconnected, this, [this, s] { drop(s); });
    connect(s, &QLocalSocket::readyRead, this, [this, s] {
        if (!s->canReadLine()) {
            if (s->bytesAvailable() > maxMessage) drop(s);
            return;
        }
        const QByteArray line = s->readLine(maxMessage);
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(line, &err);
        if (err.error != QJsonParseError::NoError || !doc.isArray()) {
            drop(s);
            return;
        }
        QStringList argv;
        for (const QJsonValue& v : doc.array())
            if (v.isString()) argv << v.toString();
        s->write("ok\n");
        s->flush();
        s->disconnectFromServer();
        emit received(argv);
    });
}

// Closes the peer's descriptor at once, so a retry after running out can use it.
void SingleInstance::drop(QLocalSocket* peer) {
    if (!m_peers.removeOne(peer)) return;
    peer->abort();
    peer->deleteLater();
}

void SingleInstance::pause() {
    m_notifier->setEnabled(false);
    QTimer::singleShot(exhaustedPauseMs, m_notifier, [n = m_notifier] { n->setEnabled(true); });
}
