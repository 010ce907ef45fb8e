/*
 * Exchanges one JSON line each way with the fan helper over a Unix socket, and installs or removes
 * the helper by running a script through the administrator prompt. Both jobs turn the shell's
 * result into an Outcome whose message is ready to show, and both reach the helper through the
 * caller's Sender rather than calling the socket code directly. Installing probes the helper after
 * the script has run; removing speaks to it before, while it is still there to listen.
 */
#include "Core/Fans/FanHelperLink.h"

#include "Core/Base/Shell.h"
#include "Platform/Desktop/FanHelperScripts.h"
#include "Platform/Desktop/FanHelperWire.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QThread>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
namespace W = Platform::FanHelperWire;

// Closes the descriptor on every way out of send(). It must not be copied, since each copy would
// close the same number again.
struct Socket {
    int fd;
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
};

namespace Said {
const char* const installed = "Fan helper installed.";
const char* const notAnsweringYet = "Installed, but it isn't answering yet — try again in a moment.";
const char* const cancelled = "Cancelled — nothing was installed.";
const char* const mismatch =
    "This copy of the fan helper isn't the one Rurodida was built with — nothing was installed.";
const char* const partly = "The installation stopped partway, so the fan helper may not work. Install it "
                           "again, or remove it in Settings → Advanced.";
const char* const removed = "Fan helper removed. The system controls the fans.";
const char* const removeCancelled = "Cancelled.";
} // namespace Said

// Shared by the whole process and not locked, so it has to be set before another thread reads it.
QString digestStore;

// The prompt's own failure first: "Cancelled" would blame the user for a missing pkexec.
QString promptFailure(const ShellResult& r, const char* nothingDone) {
    const QString problem = Shell::adminPromptProblem(r);
    // An empty result means the prompt itself worked, and the callers then go on to the script's
    // own outcome.
    return problem.isEmpty() ? QString() : QLatin1String(nothingDone) + QLatin1Char(' ') + problem;
}

QString installText(const ShellResult& r, bool answered) {
    using namespace Platform::FanHelperScripts;
    if (const QString failed = promptFailure(r, "Nothing was installed."); !failed.isEmpty()) return failed;
    if (!r.complete()) return Said::cancelled;
    // The exit code counts only now that the run is known to be complete. Plain `installed` is the
    // script's code here, while Said::installed is the sentence.
    switch (r.exitCode) {
    case installed:
        return answered ? Said::installed : Said::notAnsweringYet;
    case failedChanged:
        return Said::partly;
    case digestMismatch:
        return Said::mismatch;
    // A new exit code in the script needs its own case above, or it is shown as a cancellation.
    default:
        return Said::cancelled;
    }
}
} // namespace

void FanHelperLink::setBuildDigest(const QString& digest) {
    digestStore = digest;
}

QString FanHelperLink::buildDigest() {
    return digestStore;
}

bool FanHelperLink::installed(const QString& root) {
    // Both files must be there; a helper without its unit file does not count. This looks at the
    // disk only and does not tell whether the helper answers.
    return QFileInfo::exists(root + Platform::FanHelperPaths::kInstalledHelper) &&
           QFileInfo::exists(root + Platform::FanHelperPaths::kUnitFile);
}

QString FanHelperLink::shippedHelper(const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        const QFileInfo fi(candidate);
        if (fi.isFile() && fi.isExecutable()) return fi.absoluteFilePath();
    }
    return {};
}

FanHelperLink::Outcome FanHelperLink::install(const Install& how, const Sender& send) {
    const ShellResult r = Shell::runAsAdminFull(
        Platform::FanHelperScripts::installScript(),
        Platform::FanHelperScripts::installParameters(how.root, how.shipped, how.digest), how.elevation);
    // Gives a newly started helper time to open its socket. The wait and the probe also follow a
    // cancelled prompt, so `answered` can be true while `ok` is false if an earlier helper is
    // running.
    QThread::msleep(how.answerWaitMs);
    Outcome out;
    out.answered = send({{W::kCommand, W::kStatus}}).has_value();
    out.ok = r.complete() && r.exitCode == Platform::FanHelperScripts::installed;
    out.message = installText(r, out.answered);
    return out;
}

FanHelperLink::Outcome FanHelperLink::remove(const QString& root, const QStringList& elevation,
                                             const Sender& send) {
    // The reply is ignored, so a silent helper does not stop the removal. Since this precedes the
    // prompt, the request has gone out even if the user then cancels.
    send({{W::kCommand, W::kAuto}});
    const ShellResult r =
        Shell::runAsAdminFull(Platform::FanHelperScripts::removeScript(),
                              Platform::FanHelperScripts::removeParameters(root), elevation);
    Outcome out;
    out.ok = r.complete() && r.exitCode == 0;
    const QString failed = promptFailure(r, "Nothing was removed.");
    out.message = out.ok             ? QString::fromUtf8(Said::removed)
                  : failed.isEmpty() ? QString::fromUtf8(Said::removeCancelled)
                                     : failed;
    return out;
}

std::optional<QJsonObject> FanHelperLink::send(const QJsonObject& request) {
    return send(request, QString::fromLatin1(kSocketPath));
}

std::optional<QJsonObject> FanHelperLink::send(const QJsonObject& request, const QString& socketPath) {
    Socket s{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (s.fd < 0) return std::nullopt;
    // Two seconds for each call on its own, so a reply that comes in pieces can take longer in
    // all. Set before connect(), which the send limit bounds too on Linux.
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
    // The size check leaves at least one byte of the zeroed array untouched, and that byte ends
    // the path.
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    if (::connect(s.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return std::nullopt;

    QByteArray message = QJsonDocument(request).toJson(QJsonDocument::Compact);
    if (message.isEmpty()) return std::nullopt;
    // The newline marks the end of the request. Compact JSON escapes line breaks inside strings,
    // so no other newline can appear.
    message.append('\n');
    // A helper that closed first must fail this exchange, not end the application.
    if (::send(s.fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL) != message.size())
        return std::nullopt;

    QByteArray reply;
    char chunk[4096];
    while (!reply.contains('\n')) {
        // 0 means the helper closed the connection, a negative value an error or a time-out.
        // Either way, what has arrived so far is still tried below.
        const ssize_t n = ::recv(s.fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        reply.append(chunk, n);
    }
    const qsizetype nl = reply.indexOf('\n');
    // A whole object without its newline is accepted, one cut short fails to parse and gives none,
    // and anything after the first newline is dropped.
    const QJsonDocument doc = QJsonDocument::fromJson(nl >= 0 ? reply.left(nl) : reply);
    if (!doc.isObject()) return std::nullopt;
    return doc.object();
}
