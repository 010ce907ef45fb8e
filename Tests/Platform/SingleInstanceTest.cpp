#include "Platform/Desktop/SingleInstance.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {
sockaddr_un addressOf(const QString& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.toLocal8Bit().constData(), sizeof addr.sun_path - 1);
    return addr;
}

// A socket file as another process would leave it: bound, not listening. The caller closes it.
int bindRaw(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un addr = addressOf(path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A connection that says nothing, as a stuck or hostile client would hold one. While the
// server's backlog is full, the server gets to run before the next try.
int connectRaw(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const sockaddr_un addr = addressOf(path);
    for (int tries = 0; tries < 200; ++tries) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return fd;
        if (errno != EAGAIN) break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ::close(fd);
    return -1;
}

bool closedByServer(int fd) {
    char c;
    return ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}

quint64 inodeOf(const QString& path) {
    struct stat st {};
    return ::lstat(path.toLocal8Bit().constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

void serveUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs the blocking hand-off beside the event loop that serves it.
// What the server wrote back once it got round to it.
QByteArray replyTo(int fd) {
    QByteArray reply;
    char buf[16];
    serveUntil([&] {
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) reply.append(buf, n);
        return n >= 0;
    });
    return reply;
}

bool handOffWhileServing(const QStringList& argv, const QString& path) {
    auto result = std::async(std::launch::async, [=] { return SingleInstance::handOff(argv, path, 3000); });
    QElapsedTimer t;
    t.start();
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result.get();
}

// One instance serving a fresh path, and what it received.
class ListeningInstance : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(first.listen(path)); }
    QTemporaryDir dir;
    const QString path = dir.filePath("r.sock");
    SingleInstance first;
    QSignalSpy spy{&first, &SingleInstance::received};
};
} // namespace

TEST(SingleInstance, SecondStartHandsItsArgumentsOver) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.sock");
    EXPECT_FALSE(SingleInstance::handOff({"Rurodida"}, path, 300)) << "nobody is listening yet";

    SingleInstance first;
    ASSERT_TRUE(first.listen(path));
    QSignalSpy spy(&first, &SingleInstance::received);
    const QStringList argv = {"Rurodida", "rurodida://open/ssd", "-section", "Wi-Fi & Speed Test"};
    EXPECT_TRUE(handOffWhileServing(argv, path));
    for (int i = 0; i < 50 && spy.isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toStringList(), argv);

    SingleInstance second;
    EXPECT_FALSE(second.listen(path)) << "a live instance keeps its socket";
}

TEST_F(ListeningInstance, MalformedMessageIsDropped) {
    QLocalSocket bad;
    bad.connectToServer(path);
    ASSERT_TRUE(bad.waitForConnected(1000));
    bad.write("{\"not\": \"a list\"}\n");
    bad.flush();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(spy.count(), 0);

    EXPECT_TRUE(handOffWhileServing({"Rurodida"}, path));
    for (int i = 0; i < 50 && spy.isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(spy.count(), 1) << "the next start still gets through";
}

TEST(SingleInstance, SocketLeftBehindIsReplaced) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.sock");
    // A socket file whose owner is gone: bound once, never listened on, closed.
    const int fd = bindRaw(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));

    SingleInstance instance;
    EXPECT_TRUE(instance.listen(path));
    EXPECT_TRUE(handOffWhileServing({"Rurodida"}, path));
}

TEST(SingleInstance, SocketIsForThisUserOnly) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.sock");
    SingleInstance instance;
    ASSERT_TRUE(instance.listen(path));
    const auto perms = QFileInfo(path).permissions();
    EXPECT_FALSE(perms & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup |
                          QFileDevice::WriteGroup));
}

TEST(SingleInstance, PathTooLongForASocketAddressIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QString(sizeof(sockaddr_un::sun_path), 'r') + ".sock");
    SingleInstance instance;
    EXPECT_FALSE(instance.listen(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << "nothing bound under a shortened name, no folder left behind";
}

TEST(SingleInstance, QuitRemovesOnlyItsOwnSocketFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.sock");
    {
        SingleInstance instance;
        ASSERT_TRUE(instance.listen(path));
        EXPECT_TRUE(QFileInfo(path).exists());
    }
    EXPECT_FALSE(QFileInfo(path).exists()) << "a clean quit leaves no socket behind";

    // A successor that took over the path while this one was still quitting keeps its socket.
    int successor = -1;
    quint64 successorFile = 0;
    {
        SingleInstance instance;
        ASSERT_TRUE(instance.listen(path));
        const QString next = dir.filePath("next.sock");
        successor = bindRaw(next);
        ASSERT_GE(successor, 0);
        ASSERT_EQ(::rename(next.toLocal8Bit().constData(), path.toLocal8Bit().constData()), 0);
        successorFile = inodeOf(path);
    }
    EXPECT_NE(successorFile, 0u);
    EXPECT_EQ(inodeOf(path), successorFile);
    ::close(successor);
}

namespace {
// Lowers this process's descriptor limit to `room` above the highest one open, until release().
// With no room, every gap below is filled too, so the next descriptor anyone asks for fails with
// EMFILE.
class DescriptorLimit {
public:
    explicit DescriptorLimit(int room) {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        int highest = 0;
        for (const QString& name : QDir("/proc/self/fd").entryList(QDir::Files | QDir::System))
            highest = std::max(highest, name.toInt());
        rlimit low = m_saved;
        low.rlim_cur = rlim_t(highest + 1 + room);
        ::setrlimit(RLIMIT_NOFILE, &low);
        if (room > 0) return;
        for (int fd; (fd = ::dup(STDERR_FILENO)) >= 0;)
            m_fillers.push_back(fd);
    }
    ~DescriptorLimit() { release(); }
    void release() {
        for (int fd : m_fillers)
            ::close(fd);
        m_fillers.clear();
        ::setrlimit(RLIMIT_NOFILE, &m_saved);
    }

private:
    rlimit m_saved{};
    std::vector<int> m_fillers;
};

bool say(int fd, const QByteArray& line) {
    return ::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL) == line.size();
}

} // namespace

TEST_F(ListeningInstance, IdlePeersBeyondTheCapDoNotCostTheSocket) {
    constexpr int peers = 100, cap = 32;
    // Room for the idle connections' own ends, a capped number of served ones and the hand-off,
    // not for a served end per idle connection.
    DescriptorLimit limit(peers + cap + 8);
    std::vector<int> idle;
    for (int i = 0; i < peers; ++i) {
        idle.push_back(connectRaw(path));
        ASSERT_GE(idle.back(), 0) << "connection " << i;
    }
    serveUntil([&] { return closedByServer(idle[peers - cap - 1]); });
    // The oldest go first: whatever was dropped is a run from the start (the hold may have
    // ended a few more of the newest ones on a slow machine, never one out of turn).
    int dropped = 0;
    while (dropped < peers && closedByServer(idle[dropped]))
        ++dropped;
    EXPECT_GE(dropped, peers - cap);
    for (int i = dropped; i < peers; ++i)
        EXPECT_FALSE(closedByServer(idle[i])) << "connection " << i << " dropped out of turn";

    EXPECT_TRUE(handOffWhileServing({"Rurodida", "rurodida://open/ssd"}, path));
    EXPECT_TRUE(QFileInfo(path).exists());
    serveUntil([&] { return !spy.isEmpty(); });
    EXPECT_EQ(spy.count(), 1);
    for (int fd : idle)
        ::close(fd);
}

// The sanitizers' runtime opens files of its own to tell an object's type; with no descriptor
// left it reports every member call as one on a wrong type. A sanitized build skips these.
#ifdef __SANITIZE_ADDRESS__
#define SKIP_WITHOUT_DESCRIPTORS() GTEST_SKIP() << "the sanitizers need descriptors of their own"
#else
#define SKIP_WITHOUT_DESCRIPTORS() (void)0
#endif

TEST_F(ListeningInstance, OutOfDescriptorsTheOldestPeerMakesRoom) {
    SKIP_WITHOUT_DESCRIPTORS();
    const int oldest = connectRaw(path), older = connectRaw(path);
    ASSERT_GE(oldest, 0);
    ASSERT_GE(older, 0);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const int newcomer = connectRaw(path);
    ASSERT_GE(newcomer, 0);
    DescriptorLimit exhausted(0);
    ASSERT_TRUE(say(newcomer, "[\"Rurodida\"]\n"));
    const QByteArray reply = replyTo(newcomer);
    exhausted.release();
    EXPECT_EQ(reply, "ok\n");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(closedByServer(oldest));
    EXPECT_FALSE(closedByServer(older)) << "one peer gave way, not all of them";
    EXPECT_TRUE(QFileInfo(path).exists());
    for (int fd : {oldest, older, newcomer})
        ::close(fd);
}

TEST_F(ListeningInstance, OutOfDescriptorsWithNoPeerItWaitsAndThenAnswers) {
    SKIP_WITHOUT_DESCRIPTORS();
    const int waiting = connectRaw(path);
    ASSERT_GE(waiting, 0);
    ASSERT_TRUE(say(waiting, "[\"Rurodida\"]\n"));
    {
        DescriptorLimit exhausted(0);
        for (int i = 0; i < 30; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(spy.count(), 0) << "nothing to accept into";
    }
    EXPECT_TRUE(QFileInfo(path).exists()) << "an accept that fails keeps the socket";
    EXPECT_EQ(replyTo(waiting), "ok\n") << "accepting resumes once descriptors are free";
    EXPECT_EQ(spy.count(), 1);
    ::close(waiting);
}
