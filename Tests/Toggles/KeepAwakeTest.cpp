// Keep-awake: the login manager's sleep inhibitor is held while active and let go on stop, and
// the checks end it when its condition ends or the battery runs low.
#include "Core/Toggles/KeepAwake.h"
#include "Tests/Support/Wait.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThread>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace {
// Hands out one pipe per Inhibit call and keeps the read ends, whose hang-up shows the release.
class InhibitingLogind : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
        if (m.interface() != "org.freedesktop.login1.Manager" || m.member() != "Inhibit") return false;
        QDBusConnection c = bus;
        int p[2];
        if (::pipe2(p, O_CLOEXEC) != 0) return false;
        {
            std::lock_guard g(mutex);
            calls << m.arguments();
            readEnds.push_back(p[0]);
        }
        const bool sent = refuse ? c.send(m.createErrorReply("org.freedesktop.DBus.Error.AccessDenied", "no"))
                                 : c.send(m.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(p[1]))));
        ::close(p[1]);
        return sent;
    }
    std::mutex mutex;
    std::atomic<bool> refuse{false};
    QList<QVariantList> calls;
    std::vector<int> readEnds;
};

bool hungUp(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP);
}

TEST(KeepAwakeLogind, HoldsTheSleepLockUntilStopped) {
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    ASSERT_FALSE(daemon.isEmpty()) << "no dbus-daemon on this machine";
    QProcess bus;
    bus.start(daemon, {"--session", "--nofork", "--print-address=1"});
    ASSERT_TRUE(bus.waitForStarted(5000));
    QByteArray address;
    QElapsedTimer t;
    t.start();
    while (!address.contains('\n') && t.elapsed() < 5000) {
        bus.waitForReadyRead(50);
        address += bus.readAllStandardOutput();
    }
    address = address.trimmed();
    ASSERT_FALSE(address.isEmpty());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);

    InhibitingLogind logind;
    QThread thread;
    {
        QDBusConnection c = QDBusConnection::connectToBus(QString::fromUtf8(address), "fake-logind");
        ASSERT_TRUE(c.registerVirtualObject("/org/freedesktop/login1", &logind, QDBusConnection::SubPath));
        ASSERT_TRUE(c.registerService("org.freedesktop.login1"));
        logind.moveToThread(&thread);
        thread.start();

        KeepAwake k;
        k.start(KeepAwake::Condition::untilStopped());
        ASSERT_TRUE(Wait::until([&] { return k.active(); }));
        ASSERT_TRUE(k.holdsInhibitor());
        {
            std::lock_guard g(logind.mutex);
            ASSERT_EQ(logind.calls.size(), 1);
            EXPECT_EQ(logind.calls[0].value(0).toString(), "sleep:idle");
            EXPECT_EQ(logind.calls[0].value(3).toString(), "block");
            EXPECT_FALSE(hungUp(logind.readEnds[0]));
        }
        k.start(KeepAwake::Condition::whileDownloading()); // a new condition keeps the one lock
        k.stop();
        EXPECT_FALSE(k.active());
        EXPECT_FALSE(k.holdsInhibitor());
        std::lock_guard g(logind.mutex);
        EXPECT_EQ(logind.calls.size(), 1);
        // The bus hands the descriptor on by itself; give its copies a moment to go.
        QElapsedTimer wait;
        wait.start();
        while (!hungUp(logind.readEnds[0]) && wait.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(hungUp(logind.readEnds[0])) << "the lock was not let go";
    }
    {
        logind.refuse = true;
        KeepAwake k;
        k.start(KeepAwake::Condition::untilStopped());
        EXPECT_TRUE(Wait::equal([&] { return k.refusal(); }, QString(KeepAwake::kRefused)));
        EXPECT_FALSE(k.active());
        logind.refuse = false;
    }
    QDBusConnection::connectToBus(QString::fromUtf8(address), "fake-logind")
        .unregisterService("org.freedesktop.login1");
    {
        KeepAwake k;
        k.start(KeepAwake::Condition::untilStopped());
        EXPECT_TRUE(Wait::equal([&] { return k.refusal(); }, QString(KeepAwake::kNoLoginManager)));
        EXPECT_FALSE(k.active());
    }
    QDBusConnection::disconnectFromBus("fake-logind");
    thread.quit();
    thread.wait();
    for (int fd : logind.readEnds)
        ::close(fd);
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    bus.kill();
    bus.waitForFinished(2000);
}

// A keep-awake with every source in the test's hands; the lock is one end of a pipe.
struct Rig {
    QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
    bool appRuns = true;
    double rate = 0;
    BatteryInfo battery;
    int readEnd = -1;
    QString refusal; // set: the login manager says no
    KeepAwake awake{KeepAwake::Options{
        .takeInhibitor =
            [this] {
                int p[2];
                if (!refusal.isEmpty() || ::pipe2(p, O_CLOEXEC) != 0) return KeepAwake::Lock{-1, refusal};
                if (readEnd >= 0) ::close(readEnd);
                readEnd = p[0];
                return KeepAwake::Lock{p[1], {}};
            },
        // The lock is taken at once here; the real one is taken off the main thread (below).
        .runAway = [](std::function<KeepAwake::Lock()> work,
                      std::function<void(KeepAwake::Lock)> done) { done(work()); },
        .now = [this] { return now; },
        .appRunning = [this](const QString&, const QString&) { return appRuns; },
        .downloadRate = [this] { return rate; },
        .battery = [this] { return battery; },
        .batteryFloorPercent = [] { return 10.0; },
        .checkIntervalMs = 15000,
    }};
    ~Rig() {
        awake.stop();
        if (readEnd >= 0) ::close(readEnd);
    }
};

TEST(KeepAwakeChecks, EachConditionEndsItWhenItsEndComes) {
    {
        Rig r;
        int changes = 0;
        QObject::connect(&r.awake, &KeepAwake::activeChanged, [&] { ++changes; });
        r.awake.startFor(900);
        r.now = r.now.addSecs(899);
        r.awake.check();
        EXPECT_TRUE(r.awake.active());
        r.now = r.now.addSecs(1);
        r.awake.check();
        EXPECT_FALSE(r.awake.active());
        EXPECT_TRUE(hungUp(r.readEnd));
        EXPECT_EQ(changes, 2);
    }
    {
        Rig r;
        r.awake.start(KeepAwake::Condition::whileAppRuns({}, "rsync"));
        r.awake.check();
        EXPECT_TRUE(r.awake.active());
        r.appRuns = false;
        r.awake.check();
        EXPECT_FALSE(r.awake.active());
    }
    {
        Rig r;
        r.rate = 2e6;
        r.awake.startWhileDownloading();
        r.awake.check();
        r.rate = 1000; // a stall of one check keeps it on
        r.awake.check();
        EXPECT_TRUE(r.awake.active());
        r.rate = 2e6;
        r.awake.check();
        r.rate = 0;
        r.awake.check();
        EXPECT_TRUE(r.awake.active());
        r.awake.check();
        EXPECT_FALSE(r.awake.active());
    }
    {
        Rig r;
        r.awake.startUntilStopped();
        r.now = r.now.addYears(1);
        r.awake.check();
        EXPECT_TRUE(r.awake.active());
    }
}

// No lock, no keep-awake: a refused start stays off and says why; the next start that gets the
// lock is on and forgets the refusal.
TEST(KeepAwakeChecks, OnOnlyWhileTheLockIsHeld) {
    Rig r;
    r.refusal = "refused for the test";
    int changes = 0;
    QObject::connect(&r.awake, &KeepAwake::activeChanged, [&] { ++changes; });
    r.awake.startUntilStopped();
    EXPECT_FALSE(r.awake.active());
    EXPECT_FALSE(r.awake.holdsInhibitor());
    EXPECT_EQ(r.awake.refusal(), "refused for the test");
    EXPECT_EQ(changes, 0);
    r.refusal.clear();
    r.awake.startFor(60);
    EXPECT_TRUE(r.awake.active());
    EXPECT_TRUE(r.awake.refusal().isEmpty());
}

TEST(KeepAwakeChecks, BatteryFloorEndsItOnlyOnBattery) {
    Rig r;
    r.battery.present = true;
    r.battery.percent = 0.09;
    r.battery.isPluggedIn = true;
    r.awake.startUntilStopped();
    r.awake.check();
    EXPECT_TRUE(r.awake.active());
    r.battery.isPluggedIn = false;
    r.battery.percent = 0.10;
    r.awake.check();
    EXPECT_TRUE(r.awake.active());
    r.battery.percent = 0.09;
    r.awake.check();
    EXPECT_FALSE(r.awake.active());
}

TEST(KeepAwakeChecks, ProcessLookupByName) {
    EXPECT_FALSE(KeepAwake::processRunning({}, {}));
    EXPECT_FALSE(KeepAwake::processRunning({}, "no-such-program-anywhere"));
    // The test program itself runs.
    EXPECT_TRUE(KeepAwake::processRunning({}, QCoreApplication::applicationFilePath().section('/', -1)));
}
} // namespace

// The lock is asked for off the main thread: a start returns at once, it is on from the login
// manager's answer, and an answer that comes after a stop is let go.
TEST(KeepAwakeChecks, ASlowLoginManagerHoldsNothing) {
    auto answer = std::make_shared<QSemaphore>();
    auto readEnds = std::make_shared<std::vector<int>>();
    auto askedOn = std::make_shared<std::atomic<QThread*>>(nullptr);
    KeepAwake::Options o;
    o.takeInhibitor = [answer, readEnds, askedOn] {
        askedOn->store(QThread::currentThread());
        // Asked on the main thread, the start would wait here for an answer the test gives only
        // once it returned: the wait ends, and the test fails below.
        if (!answer->tryAcquire(1, Wait::kDefaultMs)) return KeepAwake::Lock{};
        int p[2];
        if (::pipe2(p, O_CLOEXEC) != 0) return KeepAwake::Lock{};
        readEnds->push_back(p[0]);
        return KeepAwake::Lock{p[1], {}};
    };
    o.battery = [] { return BatteryInfo{}; };
    KeepAwake k(o);
    k.start(KeepAwake::Condition::untilStopped());
    k.startFor(600); // asked again meanwhile: one lock, the last condition
    EXPECT_FALSE(k.active());
    answer->release();
    ASSERT_TRUE(Wait::until([&] { return k.active(); }));
    EXPECT_NE(askedOn->load(), QCoreApplication::instance()->thread());
    EXPECT_EQ(k.condition().kind, KeepAwake::Condition::Kind::until);
    EXPECT_EQ(readEnds->size(), 1u);
    k.stop();

    k.start(KeepAwake::Condition::untilStopped());
    k.stop();
    answer->release();
    ASSERT_TRUE(Wait::until([&] { return readEnds->size() == 2; }));
    EXPECT_TRUE(Wait::until([&] { return hungUp(readEnds->back()); })) << "a lock nobody wanted was kept";
    EXPECT_FALSE(k.active());
    EXPECT_FALSE(k.holdsInhibitor());
    for (int fd : *readEnds)
        ::close(fd);
}
