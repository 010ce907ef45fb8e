// The helper's two questions to the login manager, asked of a stand-in on a private bus: who is
// at the console, and the sleep announcement with its delay lock.
#include "Core/Fans/FanControl.h"
#include "FanHelper/ConsoleUser.h"
#include "FanHelper/SleepWatcher.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/Wait.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef RURODIDA_FANHELPER_EXE
#define RURODIDA_FANHELPER_EXE ""
#endif

namespace {

// The (string or uint, object path) pairs the seat and the session report.
struct NamedRef {
    QString id;
    QDBusObjectPath path;
};
struct UserRef {
    uint uid = 0;
    QDBusObjectPath path;
};

} // namespace

// Q_DECLARE_METATYPE specialises a template of Qt's and must stand at global scope, so the unnamed
// namespace closes here and opens again below.
Q_DECLARE_METATYPE(NamedRef)
Q_DECLARE_METATYPE(UserRef)

namespace {

// The order of the fields here is the order on the wire: a structure of string and object path,
// D-Bus signature (so).
QDBusArgument& operator<<(QDBusArgument& a, const NamedRef& r) {
    a.beginStructure();
    a << r.id << r.path;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, NamedRef& r) {
    a.beginStructure();
    a >> r.id >> r.path;
    a.endStructure();
    return a;
}
// Goes out as (uo), an unsigned 32-bit user id and then the object path.
QDBusArgument& operator<<(QDBusArgument& a, const UserRef& r) {
    a.beginStructure();
    a << r.uid << r.path;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, UserRef& r) {
    a.beginStructure();
    a >> r.uid >> r.path;
    a.endStructure();
    return a;
}

// Answers the few calls the helper makes of the login manager.
class FakeLogind : public QDBusVirtualObject {
public:
    // No lock guards this value, so it may change only while no question is under way. The tests
    // set it between calls of consoleUser(), which joins its asking thread before it returns.
    QVariant activeSession =
        QVariant::fromValue(NamedRef{"c2", QDBusObjectPath("/org/freedesktop/login1/session/c2")});
    // Atomic because the test's thread stores it while the serving thread loads it for an answer.
    std::atomic<uint> sessionUser{1000};

    // Hands out a copy made under the lock, so a caller can walk it while the serving thread adds
    // another lock's read end.
    std::vector<int> readEnds() {
        std::lock_guard g(m_mutex);
        return m_readEnds;
    }

    QString introspect(const QString&) const override { return {}; }
    // Returning true means the message was dealt with, even if the answer was an error reply. On
    // false Qt itself sends the caller a D-Bus error.
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
        QDBusConnection c = bus;
        if (m.interface() == "org.freedesktop.DBus.Properties" && m.member() == "Get") {
            // Get carries the interface name first and the property name second. A missing
            // argument gives a name that matches no property and ends in the error reply below.
            const QString name = m.arguments().value(1).toString();
            QVariant value;
            if (m.path() == "/org/freedesktop/login1/seat/seat0" && name == "ActiveSession")
                value = activeSession;
            else if (m.path() == "/org/freedesktop/login1/session/c2" && name == "User")
                value = QVariant::fromValue(
                    UserRef{sessionUser.load(), QDBusObjectPath("/org/freedesktop/login1/user/_1000")});
            // A test that sets activeSession to an invalid QVariant ends up here too, and so has
            // the login manager answer with an error.
            if (!value.isValid()) return c.send(m.createErrorReply(QDBusError::UnknownProperty, name));
            // Get is declared to return a variant, so the value is wrapped in QDBusVariant.
            // Without it the bare structure would go out, with another signature.
            return c.send(m.createReply(QVariant::fromValue(QDBusVariant(value))));
        }
        if (m.interface() == "org.freedesktop.login1.Manager" && m.member() == "Inhibit") {
            // Inhibit takes what, who, why and mode, so the first and the fourth argument tell
            // whether this is a delay lock on sleep.
            if (m.arguments().value(0) != "sleep" || m.arguments().value(3) != "delay")
                return c.send(m.createErrorReply(QDBusError::InvalidArgs, "unexpected lock"));
            int p[2];
            // Close-on-exec keeps both ends out of programs started later. A write end inherited
            // by one of them would keep the pipe open, and hungUp() would stay false after the
            // release.
            if (::pipe2(p, O_CLOEXEC) != 0) return false;
            {
                std::lock_guard g(m_mutex);
                // Stored before the reply goes out, so whoever has received a lock finds its read
                // end already in readEnds().
                m_readEnds.push_back(p[0]);
            }
            // QDBusUnixFileDescriptor holds a duplicate of the descriptor. The original has to be
            // closed afterwards, or this process would keep the lock's pipe open itself.
            const bool sent = c.send(m.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(p[1]))));
            ::close(p[1]);
            return sent;
        }
        return false;
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_readEnds; // the other ends of the delay locks handed out
};

// No one writes to these pipes, so the one event to expect is POLLHUP, which comes when the last
// copy of the write end is closed. The zero time-out makes this a look at the present state, not a
// wait.
bool hungUp(int readFd) {
    pollfd p{readFd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP);
}

// A private bus stands in for the system bus for this whole test process.
class FanHelperLogind : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One bus serves the whole suite. If it did not start, its address is empty, the set-up
        // stops here and SetUp() fails each test with a message.
        bus = new PrivateBus;
        if (bus->address.isEmpty()) return;
        bus->becomeSystemBus();
        qDBusRegisterMetaType<NamedRef>();
        qDBusRegisterMetaType<UserRef>();
    }
    static void TearDownTestSuite() {
        delete bus;
        bus = nullptr;
    }
    void SetUp() override {
        ASSERT_FALSE(bus->address.isEmpty()) << "no private bus: dbus-daemon did not start";
        // Qt keeps connections by name for the whole process, and a name still in use would give
        // back the old connection. Counting up gives each test its own, fake-logind-1,
        // fake-logind-2 and so on.
        static int serial = 0;
        connectionName = QString("fake-logind-%1").arg(++serial);
    }
    void TearDown() override {
        // The connection goes first, then the thread is ended and awaited, and only then are the
        // read ends closed, when no handler can add another. A test that never called
        // serveLogind() passes through here too, with a thread that was not started.
        QDBusConnection::disconnectFromBus(connectionName);
        thread.quit();
        thread.wait();
        for (int fd : logind.readEnds())
            ::close(fd);
    }
    // The stand-in answers on a thread of its own, as a separate process would.
    void serveLogind() {
        QDBusConnection c = QDBusConnection::connectToBus(bus->address, connectionName);
        ASSERT_TRUE(c.isConnected());
        // SubPath sends calls for the paths below this one, the seat's and the session's among
        // them, to the same handler. The object is registered before the service name, so a caller
        // that sees the name finds something answering.
        ASSERT_TRUE(c.registerVirtualObject("/org/freedesktop/login1", &logind, QDBusConnection::SubPath));
        ASSERT_TRUE(c.registerService("org.freedesktop.login1"));
        // Calls are handled on the thread the object lives in. It has to be moved from here, its
        // present thread, since a QObject with a thread cannot be pulled over from another.
        logind.moveToThread(&thread);
        thread.start();
    }
    // Asked from a thread of its own, as the serving thread asks.
    std::optional<uid_t> consoleUser() {
        std::optional<uid_t> result;
        std::atomic<bool> done{false};
        std::thread t([&] {
            result = ConsoleUser::uid();
            done = true;
        });
        // The join follows even if this wait gives up, because the asking thread writes to result
        // and done, which live in this frame. The join also makes result visible here.
        Wait::until([&] { return done.load(); });
        t.join();
        return result;
    }

    static inline PrivateBus* bus = nullptr;
    QString connectionName;
    QThread thread;
    FakeLogind logind;
};

TEST_F(FanHelperLogind, TheConsoleUserIsTheOwnerOfTheSeatsActiveSession) {
    serveLogind();
    EXPECT_EQ(consoleUser(), std::optional<uid_t>(1000));
    // The second answer has to be 501, so the user may not be remembered from the first question.
    logind.sessionUser = 501;
    EXPECT_EQ(consoleUser(), std::optional<uid_t>(501));
}

TEST_F(FanHelperLogind, NoActiveSessionOrAnOddAnswerIsNoConsoleUser) {
    serveLogind();
    // In turn: a well-formed pair that points at the root path, a plain string where a structure
    // is expected, and an invalid value that becomes an error reply.
    for (const QVariant& odd : {QVariant::fromValue(NamedRef{"", QDBusObjectPath("/")}),
                                QVariant(QStringLiteral("c2")), QVariant()}) {
        logind.activeSession = odd;
        EXPECT_EQ(consoleUser(), std::nullopt);
    }
}

TEST_F(FanHelperLogind, NoLoginManagerIsNoConsoleUser) {
    EXPECT_EQ(consoleUser(), std::nullopt);
}

TEST_F(FanHelperLogind, SleepWaitsForTheReleaseAndTheLockIsTakenAgainOnWaking) {
    serveLogind();
    bool lockHeldDuringRelease = false;
    int releases = 0;
    SleepWatcher watcher({.beforeSleep = [&] {
        ++releases;
        lockHeldDuringRelease = !hungUp(logind.readEnds().back());
    }});
    // No takeInhibitor is given here, so the lock comes over the bus, and it is held as soon as
    // the watcher is constructed.
    ASSERT_TRUE(watcher.holdsInhibitor());
    ASSERT_EQ(logind.readEnds().size(), 1u);
    // Has to come before the first announcement, since D-Bus does not keep signals for those who
    // subscribe later.
    ASSERT_TRUE(watcher.listen());

    auto announce = [this](bool starting) {
        QDBusMessage s = QDBusMessage::createSignal("/org/freedesktop/login1",
                                                    "org.freedesktop.login1.Manager", "PrepareForSleep");
        s << starting;
        QDBusConnection(connectionName).send(s);
    };
    announce(true);
    ASSERT_TRUE(Wait::until([&] { return releases == 1; }));
    EXPECT_TRUE(lockHeldDuringRelease);
    EXPECT_TRUE(Wait::until([&] { return hungUp(logind.readEnds().front()); }));

    announce(false);
    EXPECT_TRUE(Wait::until([&] { return watcher.holdsInhibitor(); }));
    EXPECT_EQ(releases, 1);
}

// The built helper on the private bus: the sleep announcement reaches it, and the console user
// it learns from the stand-in decides who it serves.
TEST_F(FanHelperLogind, TheRunningHelperGivesTheFansBackBeforeSleepAndServesTheConsoleUser) {
    const QString exe = QStringLiteral(RURODIDA_FANHELPER_EXE);
    if (exe.isEmpty()) GTEST_SKIP() << "the helper's path is not known";
    serveLogind();
    // QTemporaryDir makes a directory for its owner alone. The wider mode lets the child that runs
    // as user 65534 further down reach the socket inside.
    QTemporaryDir dir;
    ::chmod(dir.path().toUtf8().constData(), 0755);
    const QString socket = dir.path() + "/fan.sock";
    const QString fixtures = fixture("fan");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RURODIDA_SMC_TABLE", fixtures + "/one-fan.json");
    env.insert("RURODIDA_FAN_SOCKET", socket);
    env.insert("RURODIDA_FAN_DRYRUN", "1");
    QProcess helper;
    helper.setProcessEnvironment(env);
    helper.start(exe, {});
    ASSERT_TRUE(helper.waitForStarted(5000));
    const QJsonObject hold{{"cmd", "state"},
                           {"fans", QJsonArray{QJsonObject{{"mode", "fixed"}, {"rpm", 1500}}}}};
    // waitForStarted() tells only that the process runs. An answer to a status request shows that
    // the socket is being served.
    ASSERT_TRUE(Wait::until([&] { return FanHelperLink::send({{"cmd", "status"}}, socket).has_value(); }));
    ASSERT_EQ(logind.readEnds().size(), 1u); // it took the delay lock at start-up
    ASSERT_TRUE(FanHelperLink::send(hold, socket));

    QDBusMessage s = QDBusMessage::createSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                                "PrepareForSleep");
    s << true;
    QDBusConnection(connectionName).send(s);
    ASSERT_TRUE(Wait::until([&] { return hungUp(logind.readEnds().front()); }));
    // The lock was let go only after the release line was written.
    helper.waitForReadyRead(0);
    // The hold request gives the first two lines, mode and then target, and the announcement gives
    // the third, mode 0.0. The exact comparison also rules out any further write.
    EXPECT_EQ(helper.readAllStandardOutput(), "write F0Md = 1.0\nwrite F0Tg = 1500.0\nwrite F0Md = 0.0\n");

    if (::geteuid() == 0) {
        // Tries one request as the given user from a forked child, whose exit status tells the
        // outcome: 0 for a reply, 1 for none, 2 if it could not become that user, 3 if it could
        // not connect. Anything but 0 counts as not served.
        auto servedAs = [&](uid_t uid) {
            const pid_t child = ::fork();
            if (child == 0) {
                // The group has to change first, as a process that has given up root may no longer
                // set it. The child leaves by _exit, so the parent's exit handlers and test
                // clean-up do not run a second time.
                if (::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(2);
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un addr{};
                addr.sun_family = AF_UNIX;
                const QByteArray p = socket.toUtf8();
                std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
                if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(3);
                ::send(fd, "{}\n", 3, MSG_NOSIGNAL);
                char buf[4096];
                ::_exit(::recv(fd, buf, sizeof buf, 0) > 0 ? 0 : 1);
            }
            int status = 0;
            // Polls instead of blocking, so this thread's events are still handled while the child
            // waits for its answer.
            while (::waitpid(child, &status, WNOHANG) == 0)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        };
        EXPECT_FALSE(servedAs(65534)); // the console belongs to user 1000
        // The same helper process has to notice the new console user without a restart.
        logind.sessionUser = 65534;
        EXPECT_TRUE(servedAs(65534));
    }
    ::kill(pid_t(helper.processId()), SIGTERM);
    EXPECT_TRUE(helper.waitForFinished(5000));
    EXPECT_EQ(helper.exitCode(), 0);
}

} // namespace
