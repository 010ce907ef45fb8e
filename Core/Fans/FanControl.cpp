#include "Core/Fans/FanControl.h"

#include <QJsonDocument>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct Socket {
    int fd;
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

std::optional<QJsonObject> FanControl::send(const QJsonObject& request) {
    return send(request, QString::fromLatin1(kSocketPath));
}

std::optional<QJsonObject> FanControl::send(const QJsonObject& request, const QString& socketPath) {
    Socket s{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (s.fd < 0) return std::nullopt;
    timeval tv{2, 0};
    ::setsockopt(s.fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(s.fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);

    const QByteArray path = socketPath.toUtf8();
    sockaddr_un addr;
    // An empty path would reach Linux's abstract namespace, where no helper listens. One too long
    // for the address is refused as the helper refuses it: shortened, it would name another file.
    if (path.isEmpty() || size_t(path.size()) >= sizeof addr.sun_path) return std::nullopt;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    if (::connect(s.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return std::nullopt;

    QByteArray message = QJsonDocument(request).toJson(QJsonDocument::Compact);
    if (message.isEmpty()) return std::nullopt;
    message.append('\n');
    // A helper that closed first must fail this exchange, not end the application.
    if (::send(s.fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL) != message.size())
        return std::nullopt;

    QByteArray reply;
    char chunk[4096];
    while (!reply.contains('\n')) {
        const ssize_t n = ::recv(s.fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        reply.append(chunk, n);
    }
    const qsizetype nl = reply.indexOf('\n');
    const QJsonDocument doc = QJsonDocument::fromJson(nl >= 0 ? reply.left(nl) : reply);
    if (!doc.isObject()) return std::nullopt;
    return doc.object();
}
