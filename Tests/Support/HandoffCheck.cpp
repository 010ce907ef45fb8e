// Starts the real application headless with a low descriptor limit, holds more idle connections
// to its hand-off socket than that limit allows descriptors, and checks that a second start still
// hands its link over, that the socket outlives the crowd, and that a termination signal ends
// the application cleanly with its socket removed.
//   HandoffCheck APP
#include "Tests/Support/AppEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr rlim_t childLimit = 256;
constexpr int idlePeers = 400;

int fail(const QString& why) {
    std::fprintf(stderr, "FAIL: %s\n", why.toLocal8Bit().constData());
    return 1;
}

bool isSocket(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// An idle connection, as a stuck client holds one; a full backlog gets a moment and another try.
int connectIdle(const QByteArray& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof addr.sun_path) return -1;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    for (int tries = 0; fd >= 0 && tries < 500; ++tries) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return fd;
        if (errno != EAGAIN) break;
        QThread::msleep(10);
    }
    if (fd >= 0) ::close(fd);
    return -1;
}

// The process's end is noticed through the event loop.
bool running(QProcess& p) {
    QCoreApplication::processEvents();
    return p.state() == QProcess::Running;
}

struct Peers {
    std::vector<int> fds;
    ~Peers() { closeAll(); }
    void closeAll() {
        for (int fd : fds)
            ::close(fd);
        fds.clear();
    }
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) return fail("usage: HandoffCheck APP");
    const QString exe = args[1];
    QTemporaryDir home;
    const QProcessEnvironment env = freshEnvironment(home.path());
    const QByteArray socket = QFile::encodeName(home.path() + "/run/rurodida.sock");

    // This side holds every connection at once, so it needs more room than the application gets.
    rlimit own{};
    ::getrlimit(RLIMIT_NOFILE, &own);
    own.rlim_cur = own.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &own);
    if (own.rlim_cur < rlim_t(idlePeers) + 64) return fail("this process may not open enough descriptors");

    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.setChildProcessModifier([] {
        const rlimit low{childLimit, childLimit};
        ::setrlimit(RLIMIT_NOFILE, &low);
    });
    first.start(exe, {});
    if (!first.waitForStarted()) return fail("the application did not start");
    const auto stop = [&first] {
        first.kill();
        first.waitForFinished(5000);
    };
    QElapsedTimer t;
    t.start();
    while (!isSocket(socket) && running(first) && t.elapsed() < 20000)
        QThread::msleep(100);
    if (!isSocket(socket)) {
        stop();
        return fail("the first instance opened no socket");
    }

    Peers peers;
    for (int i = 0; i < idlePeers; ++i) {
        const int fd = connectIdle(socket);
        if (fd < 0) {
            stop();
            return fail(
                QString("connection %1 of %2 failed: %3").arg(i + 1).arg(idlePeers).arg(strerror(errno)));
        }
        peers.fds.push_back(fd);
    }
    if (!running(first)) return fail("the first instance is gone");

    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(exe, {"rurodida://open/ssd"});
    if (!second.waitForFinished(10000)) {
        second.kill();
        second.waitForFinished(5000);
        stop();
        return fail("the second start did not hand off and exit within 10 s");
    }
    if (second.exitStatus() != QProcess::NormalExit || second.exitCode() != 0) {
        stop();
        return fail(QString("the second start exited with %1").arg(second.exitCode()));
    }
    if (!isSocket(socket)) {
        stop();
        return fail("the socket file is gone after the crowd of idle connections");
    }

    peers.closeAll();
    first.terminate();
    if (!first.waitForFinished(10000)) {
        stop();
        return fail("no clean quit on SIGTERM");
    }
    if (first.exitStatus() != QProcess::NormalExit || first.exitCode() != 0)
        return fail(QString("the first instance exited with %1").arg(first.exitCode()));
    if (QFile::exists(QFile::decodeName(socket))) return fail("socket left behind");
    std::printf("hand-off past the descriptor limit and clean quit: ok\n");
    return 0;
}
