#pragma once
// The helper's end of the fan socket: one request and one reply per connection, served one
// connection at a time, only to root and to the user at the console.
#include "Platform/Desktop/FanHelperPaths.h"

#include <QByteArray>
#include <QJsonObject>
#include <atomic>
#include <ctime>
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

// The longest path an address holds whole, its terminating NUL aside.
constexpr size_t kMaxPathBytes = sizeof(sockaddr_un::sun_path) - 1;

// The zero-filled address of the whole path. None when the path does not fit: a shortened name
// would be another file than the one the helper removes and the application reaches.
std::optional<sockaddr_un> address(const std::string& path);

// Which file the helper's bind created, so that at exit it removes its own socket and never a
// successor's that took the path since. The change time tells a successor's file apart even when
// it was given the inode number the helper's own file freed.
struct SocketFile {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    bool known = false;
};

// Removes any file at the path, binds and listens (backlog 8), and opens the file to every
// local user; `bound` gets the file bind created. -1 when the path does not fit an address or
// the socket cannot be bound or listened on; a path that does not fit touches nothing.
int listenOn(const std::string& path, SocketFile* bound = nullptr);
// Removes the file at the path if it is still the one `bound` describes. False when it was not.
bool removeIfOurs(const std::string& path, const SocketFile& bound);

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
