// Both ends of the fan socket: the helper's serving loop with its framing, size cap, time-outs
// and peer rule, and the application's FanHelperLink::send.
#include "Core/Fans/FanControl.h"
#include "FanHelper/FanServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

int connectTo(const std::string& path) {
    const std::optional<sockaddr_un> addr = FanServer::address(path);
    if (!addr) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) != 0) {
        ::close(fd);
        return -1;
    }
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

QByteArray readAll(int fd) {
    QByteArray out;
    char buf[4096];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;)
        out.append(buf, n);
    return out;
}

// Sends the bytes (and shuts the sending side when asked) and returns everything that came back.
QByteArray talk(const std::string& path, const QByteArray& bytes, bool shutWrite = false) {
    const int fd = connectTo(path);
    if (fd < 0) return "connect failed";
    if (::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) != bytes.size()) return "short";
    if (shutWrite) ::shutdown(fd, SHUT_WR);
    QByteArray reply = readAll(fd);
    ::close(fd);
    return reply;
}

// The serving loop on a temporary socket; its handler echoes the request it was given.
class FanHelperServer : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.path().toStdString() + "/fan.sock";
        start();
    }
    void start() {
        listenFd = FanServer::listenOn(path);
        ASSERT_GE(listenFd, 0);
        thread = std::thread([this] {
            FanServer::serveForever(
                listenFd, rule,
                [this](const QJsonObject& req) {
                    std::lock_guard g(mutex);
                    requests.push_back(req);
                    return QJsonObject{{"ok", true}, {"version", 1}, {"echo", req}};
                },
                &stop);
        });
    }
    void TearDown() override {
        stop = true;
        ::shutdown(listenFd, SHUT_RDWR);
        thread.join();
        ::close(listenFd);
    }
    std::vector<QJsonObject> seen() {
        std::lock_guard g(mutex);
        return requests;
    }

    QTemporaryDir dir;
    std::string path;
    int listenFd = -1;
    FanServer::PeerRule rule{::geteuid(), {}};
    std::atomic<bool> stop{false};
    std::thread thread;
    std::mutex mutex;
    std::vector<QJsonObject> requests;
};

TEST_F(FanHelperServer, OneRequestGetsOneCompactReplyLine) {
    const QByteArray reply = talk(path, "{\"cmd\":\"status\"}\n");
    ASSERT_TRUE(reply.endsWith('\n'));
    EXPECT_EQ(reply.count('\n'), 1);
    const QJsonObject o = QJsonDocument::fromJson(reply).object();
    EXPECT_EQ(o.value("ok"), QJsonValue(true));
    EXPECT_EQ(o.value("version"), QJsonValue(1));
    EXPECT_EQ(o.value("echo").toObject(), (QJsonObject{{"cmd", "status"}}));
}

TEST_F(FanHelperServer, BadRequestsBecomeTheEmptyRequestOrOnlyTheirFirstLine) {
    struct Case {
        QByteArray sent;
        bool shutWrite;
        QJsonObject parsed;
    } cases[] = {
        {"\n", false, {}},
        {"[1,2,3]\n", false, {}},
        {"{\"cmd\":5}\n", false, {{"cmd", 5}}},
        {"not json\n", false, {}},
        {"{\"cmd\":\"status\"}\n{\"cmd\":\"auto\"}\n", false, {{"cmd", "status"}}},
        {"{\"cmd\":\"auto\"}", true, {{"cmd", "auto"}}},
        {"", true, {}},
        {"{\"cmd\":\"auto\"", true, {}},
    };
    for (const Case& c : cases) {
        const QByteArray reply = talk(path, c.sent, c.shutWrite);
        EXPECT_EQ(reply.count('\n'), 1) << c.sent.constData();
        EXPECT_EQ(QJsonDocument::fromJson(reply).object().value("echo").toObject(), c.parsed)
            << c.sent.constData();
    }
    EXPECT_EQ(seen().size(), std::size(cases));
}

TEST_F(FanHelperServer, ReadingStopsPastTheSizeCap) {
    // A well-formed request whose line feed comes too late: only the first 64 KiB and a bit are
    // read, so it cannot parse and counts as empty. The peer keeps its side open throughout.
    QByteArray big = "{\"cmd\":\"auto\",\"pad\":\"" + QByteArray(70000, 'x') + "\"}\n";
    EXPECT_EQ(QJsonDocument::fromJson(talk(path, big)).object().value("echo").toObject(), QJsonObject{});
    QByteArray fits = "{\"cmd\":\"auto\",\"pad\":\"" + QByteArray(60000, 'x') + "\"}\n";
    EXPECT_EQ(QJsonDocument::fromJson(talk(path, fits)).object().value("echo").toObject().value("cmd"),
              QJsonValue("auto"));
}

TEST_F(FanHelperServer, ASilentPeerDoesNotHoldOtherRequests) {
    const int silent = connectTo(path);
    ASSERT_GE(silent, 0);
    const QByteArray reply = talk(path, "{\"cmd\":\"status\"}\n");
    EXPECT_EQ(QJsonDocument::fromJson(reply).object().value("ok"), QJsonValue(true));
    // The silent one was answered as an empty request once its read timed out.
    EXPECT_EQ(QJsonDocument::fromJson(readAll(silent)).object().value("echo").toObject(), QJsonObject{});
    ::close(silent);
}

TEST_F(FanHelperServer, APeerThatTricklesIsCutOffByTheCapOnTotalTime) {
    // One byte every half second never trips the 2-second read time-out; the cap on the whole
    // connection ends it long before the trickle would.
    const int fd = connectTo(path);
    ASSERT_GE(fd, 0);
    std::atomic<bool> replied{false};
    std::atomic<int> sent{0};
    std::thread trickle([&] {
        ::send(fd, "{", 1, MSG_NOSIGNAL);
        for (int i = 0; i < 40 && !replied; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (::send(fd, " ", 1, MSG_NOSIGNAL) == 1) ++sent;
        }
    });
    const QByteArray reply = readAll(fd);
    replied = true;
    trickle.join();
    ::close(fd);
    EXPECT_EQ(QJsonDocument::fromJson(reply).object().value("echo").toObject(), QJsonObject{});
    EXPECT_LT(sent.load(), 40);
}

TEST_F(FanHelperServer, APeerThatHangsUpEarlyDoesNotStopTheServer) {
    for (int i = 0; i < 5; ++i) {
        const int fd = connectTo(path);
        ::send(fd, "{\"cmd\":\"status\"}\n", 17, MSG_NOSIGNAL);
        ::close(fd);
    }
    EXPECT_EQ(QJsonDocument::fromJson(talk(path, "{}\n")).object().value("ok"), QJsonValue(true));
}

// In a forked child: raw calls only. Exit 0 when the reply came (or not) as expected.
[[noreturn]] void childExchange(const std::string& path, bool expectReply) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const std::optional<sockaddr_un> addr = FanServer::address(path);
    if (!addr || ::connect(fd, reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) != 0) ::_exit(3);
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::send(fd, "{\"cmd\":\"status\"}\n", 17, MSG_NOSIGNAL);
    char buf[4096];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    ::_exit((n > 0) == expectReply ? 0 : 1);
}

bool servedAsOtherUser(const std::string& path, bool expectReply) {
    const pid_t child = ::fork();
    if (child == 0) childExchange(path, expectReply);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(FanHelperServer, ARefusedPeerGetsNoReply) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    ::chmod(dir.path().toUtf8().constData(), 0755);
    struct Case {
        std::optional<uid_t> console;
        bool served;
    } cases[] = {{std::nullopt, false}, {1234, false}, {65534, true}};
    for (const Case& c : cases) {
        TearDown();
        stop = false;
        rule = {0, [c] { return c.console; }};
        start();
        EXPECT_TRUE(servedAsOtherUser(path, c.served)) << (c.console ? int(*c.console) : -1);
    }
    EXPECT_EQ(seen().size(), 1u);
}

TEST(FanHelperPeerRule, RootTheHelpersUserAndTheConsoleUserAreServed) {
    struct Case {
        uid_t self;
        std::optional<uid_t> console;
        uid_t peer;
        bool allowed;
    } cases[] = {
        {0, std::nullopt, 0, true}, {0, std::nullopt, 501, false},  {0, 501, 501, true},
        {0, 502, 501, false},       {501, std::nullopt, 501, true}, {501, std::nullopt, 502, false},
    };
    for (const Case& c : cases) {
        FanServer::PeerRule rule{c.self, [&c] { return c.console; }};
        EXPECT_EQ(rule.allows(c.peer), c.allowed) << c.self << " " << c.peer;
    }
    EXPECT_FALSE((FanServer::PeerRule{0, {}}).allows(501));
}

TEST(FanHelperListen, TheSocketFileIsReplacedAndOpenToEveryone) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/fan.sock";
    {
        FILE* f = std::fopen(path.c_str(), "w"); // left behind by an earlier run
        std::fputs("stale", f);
        std::fclose(f);
    }
    const int fd = FanServer::listenOn(path);
    ASSERT_GE(fd, 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0666u);
    ::close(fd);
    // Created so whatever the process's mask, which is left as it was.
    const mode_t mask = ::umask(0077);
    const int masked = FanServer::listenOn(path);
    EXPECT_EQ(::umask(mask), 0077u);
    ASSERT_GE(masked, 0);
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u);
    ::close(masked);
    // A socket file whose listener is gone does not stop the next start either.
    const int again = FanServer::listenOn(path);
    EXPECT_GE(again, 0);
    ::close(again);

    EXPECT_EQ(FanServer::listenOn(""), -1);
    EXPECT_EQ(FanServer::listenOn(dir.path().toStdString() + "/missing/fan.sock"), -1);
}

TEST_F(FanHelperServer, SendGetsTheReplyObject) {
    const auto reply =
        FanHelperLink::send({{"cmd", "state"}, {"fans", QJsonArray{}}}, QString::fromStdString(path));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->value("echo").toObject(), (QJsonObject{{"cmd", "state"}, {"fans", QJsonArray{}}}));
}

TEST_F(FanHelperServer, APathIsUsedWholeOrRefusedOnBothEnds) {
    TearDown();
    stop = false;
    const std::string base = dir.path().toStdString() + "/";
    ASSERT_LT(base.size(), FanServer::kMaxPathBytes - 8);
    // Longer than the 103 bytes another platform's address holds, and exactly as long as this one's.
    path = base + std::string(FanServer::kMaxPathBytes - base.size(), 'a');
    ASSERT_EQ(path.size(), 107u);
    start();
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_NE(::access(path.substr(0, 103).c_str(), F_OK), 0);
    EXPECT_TRUE(FanHelperLink::send({{"cmd", "status"}}, QString::fromStdString(path)));

    // One byte more: no address, no socket, and the file already at that path is left alone.
    const std::string longer = path + "b";
    {
        FILE* f = std::fopen(longer.c_str(), "w");
        ASSERT_TRUE(f);
        std::fclose(f);
    }
    EXPECT_FALSE(FanServer::address(longer));
    EXPECT_EQ(FanServer::listenOn(longer), -1);
    EXPECT_EQ(::lstat(longer.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The application does not shorten it either, so it cannot reach the socket at the shorter path.
    EXPECT_FALSE(FanHelperLink::send({{"cmd", "status"}}, QString::fromStdString(longer)));
    EXPECT_EQ(seen().size(), 1u);
}

TEST(FanHelperListen, OnlyTheSocketThisListenerBoundIsRemoved) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/fan.sock";
    FanServer::SocketFile first;
    const int fd = FanServer::listenOn(path, &first);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(first.known);
    // A successor has replaced it: the first listener's exit leaves the successor's socket.
    FanServer::SocketFile second;
    const int next = FanServer::listenOn(path, &second);
    ASSERT_GE(next, 0);
    EXPECT_FALSE(FanServer::removeIfOurs(path, first));
    EXPECT_EQ(::access(path.c_str(), F_OK), 0);
    EXPECT_TRUE(FanServer::removeIfOurs(path, second));
    EXPECT_NE(::access(path.c_str(), F_OK), 0);
    EXPECT_FALSE(FanServer::removeIfOurs(path, second)); // already gone
    // Nothing bound yet, so nothing is ours: a file of that name stays.
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    EXPECT_FALSE(FanServer::removeIfOurs(path, FanServer::SocketFile{}));
    EXPECT_EQ(::access(path.c_str(), F_OK), 0);
    ::close(fd);
    ::close(next);
}

// Accepts one connection, reads the request line and answers with the given bytes.
std::thread cannedServer(int listenFd, QByteArray answer) {
    return std::thread([listenFd, answer] {
        const int fd = ::accept(listenFd, nullptr, nullptr);
        if (fd < 0) return;
        FanServer::readRequest(fd);
        if (!answer.isEmpty()) ::send(fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
        ::close(fd);
    });
}

TEST(FanControlSend, OnlyAJsonObjectCountsAsAReply) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/canned.sock";
    const int listenFd = FanServer::listenOn(path);
    ASSERT_GE(listenFd, 0);
    struct Case {
        QByteArray answer;
        bool reply;
    } cases[] = {
        {"{\"ok\":true}\n", true},
        {"{\"ok\":true}", true}, // no line feed, then end of stream
        {"{\"ok\":true}\n{\"second\":1}\n", true},
        {"[1]\n", false},
        {"{\"ok\":tr", false},
        {"", false}, // closed without a word, as a refused peer is
    };
    for (const Case& c : cases) {
        std::thread t = cannedServer(listenFd, c.answer);
        EXPECT_EQ(FanHelperLink::send({{"cmd", "status"}}, QString::fromStdString(path)).has_value(), c.reply)
            << c.answer.constData();
        t.join();
    }
    ::close(listenFd);
    EXPECT_FALSE(FanHelperLink::send({{"cmd", "status"}}, QString::fromStdString(path)));
    EXPECT_FALSE(FanHelperLink::send({{"cmd", "status"}}, ""));
}

TEST(FanControlSend, TheApplicationUsesOnlyTheFixedPath) {
    EXPECT_STREQ(FanHelperLink::kSocketPath, "/run/rurodida-fan-helper.sock");
    EXPECT_STREQ(FanHelperLink::kSocketPath, FanServer::kDefaultSocketPath);
    if (::access(FanHelperLink::kSocketPath, F_OK) == 0) GTEST_SKIP() << "a fan helper is installed here";
    qputenv("RURODIDA_FAN_SOCKET", "/tmp/elsewhere.sock");
    EXPECT_FALSE(FanHelperLink::send({{"cmd", "status"}}));
    qunsetenv("RURODIDA_FAN_SOCKET");
}

} // namespace
