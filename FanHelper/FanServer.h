#pragma once
// The helper's end of the fan socket: one request and one reply per connection, served one
// connection at a time, only to root and to the user at the console.
#include "Platform/Desktop/FanHelperPaths.h"

#include <QByteArray>
#include <QJsonObject>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <sys/un.h>

namespace FanServer {

constexpr const char* kDefaultSocketPath = Platform::FanHelperPaths::kSocket;
constexpr qsizetype kMaxRequest = 65536;
constexpr int kIoTimeoutSeconds = 2;
// However a peer trickles its bytes, one connection never holds the serving thread longer.
constexpr int kConnectionCapMs = 5000;

// The zero-filled address with the path cut to its first 103 bytes, as both ends build it.
sockaddr_un address(const std::string& path);

// Removes any file at the path, binds and listens (backlog 8), and opens the file to every
// local user. -1 when the socket cannot be bound or listened on.
int listenOn(const std::string& path);

struct PeerRule {
    uid_t self = 0; // the helper's own user; as a launchd or systemd daemon this is root
    // The user at the console, asked for each peer that is neither root nor the helper's user.
    std::function<std::optional<uid_t>()> consoleUser;
    bool allows(uid_t peer) const;
};

using Handler = std::function<QJsonObject(const QJsonObject&)>;

// Reads up to the first line feed, end of stream, a time-out, the total cap or more than
// kMaxRequest bytes; whatever came is the request.
QByteArray readRequest(int fd);
// Parses the bytes before the first line feed; anything but a JSON object is the empty request.
QJsonObject parseRequest(const QByteArray& bytes);
// Compact JSON and a line feed ("{}" when the reply cannot be serialised).
QByteArray encodeReply(const QJsonObject& reply);

// One connection from peer rule to close. Closes fd.
void serveConnection(int fd, const PeerRule& rule, const Handler& handler);
// Accepts connections one after another until `stop` is set and accept fails.
void serveForever(int listenFd, const PeerRule& rule, const Handler& handler,
                  const std::atomic<bool>* stop = nullptr);

} // namespace FanServer
