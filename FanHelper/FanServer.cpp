#include "FanHelper/FanServer.h"

#include <QJsonDocument>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace FanServer {

std::optional<sockaddr_un> address(const std::string& path) {
    if (path.size() > kMaxPathBytes) return std::nullopt;
    sockaddr_un addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.data(), path.size());
    return addr;
}

namespace {

std::optional<SocketFile> fileAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return std::nullopt;
    return SocketFile{st.st_dev, st.st_ino, st.st_ctim, true};
}

} // namespace

int listenOn(const std::string& path, SocketFile* bound) {
    // An empty path would name Linux's abstract namespace rather than a file nobody can reach.
    const std::optional<sockaddr_un> addr = address(path);
    if (path.empty() || !addr) return -1;
    ::unlink(path.c_str());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // The file is created open to every local user rather than changed by name afterwards: a
    // chmod by path would follow whatever link someone put there in between.
    const mode_t oldMask = ::umask(0111);
    const bool ok = ::bind(fd, reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) == 0;
    ::umask(oldMask);
    if (ok && bound) *bound = fileAt(path).value_or(SocketFile{});
    if (!ok || ::listen(fd, 8) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Check and unlink are two steps. A successor binding in the instant between them would lose its
// file; a service manager's restart waits for this helper to end, so it never lands there.
bool removeIfOurs(const std::string& path, const SocketFile& bound) {
    const std::optional<SocketFile> now = fileAt(path);
    if (!bound.known || !now || now->device != bound.device || now->inode != bound.inode ||
        now->changed.tv_sec != bound.changed.tv_sec || now->changed.tv_nsec != bound.changed.tv_nsec)
        return false;
    return ::unlink(path.c_str()) == 0;
}

bool PeerRule::allows(uid_t peer) const {
    if (peer == 0 || peer == self) return true;
    if (!consoleUser) return false;
    const std::optional<uid_t> console = consoleUser();
    return console && *console == peer;
}

QByteArray readRequest(int fd) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(kConnectionCapMs);
    QByteArray buffer;
    char chunk[4096];
    while (!buffer.contains('\n')) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(std::min<long long>(left, kIoTimeoutSeconds * 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        buffer.append(chunk, n);
        if (buffer.size() > kMaxRequest) break;
    }
    return buffer;
}

QJsonObject parseRequest(const QByteArray& bytes) {
    const qsizetype nl = bytes.indexOf('\n');
    const QJsonDocument doc = QJsonDocument::fromJson(nl >= 0 ? bytes.left(nl) : bytes);
    return doc.isObject() ? doc.object() : QJsonObject();
}

QByteArray encodeReply(const QJsonObject& reply) {
    QByteArray out = QJsonDocument(reply).toJson(QJsonDocument::Compact);
    if (out.isEmpty()) out = "{}";
    out.append('\n');
    return out;
}

void serveConnection(int fd, const PeerRule& rule, const Handler& handler) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred ||
        !rule.allows(cred.uid)) {
        ::close(fd);
        return;
    }
    // A silent peer must not hold every other request: bounded reads and writes.
    timeval tv{kIoTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);

    const QJsonObject request = parseRequest(readRequest(fd));
    const QByteArray reply = encodeReply(handler(request));
    // Best effort: a peer that already hung up must not end the helper (no SIGPIPE).
    [[maybe_unused]] ssize_t sent = ::send(fd, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
    ::close(fd);
}

void serveForever(int listenFd, const PeerRule& rule, const Handler& handler, const std::atomic<bool>* stop) {
    for (;;) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (stop && stop->load()) return;
            // Out of descriptors or memory: pause briefly instead of spinning on the same failure.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        serveConnection(fd, rule, handler);
    }
}

} // namespace FanServer
