/*
 * Follows readings through the system monitor, from a numbered tick to the properties, series and
 * consumers that show them. readTick() gathers what is due for a tick number and publish() stores
 * and announces it; several tests call these directly, which makes the schedule exact without a
 * timer. The interval tests use the real timer and queue, where results arrive only through the
 * main thread's event loop, so they have to wait. Fixture roots and a replaceable volume reader
 * keep the input known.
 */
#include "Core/Monitor/SystemMonitor.h"
#include "Tests/Support/MonitorFixtures.h"
#include "Tests/Support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <cmath>
#include <future>

namespace {
// Every change notice of the monitor, by property name, in the order they arrive.
QStringList* recordNotices(SystemMonitor& m) {
    // The caller owns the list, and the connections keep a plain pointer to it, so the monitor
    // must send no notice once the list is gone.
    auto* log = new QStringList;
    auto note = [&](auto signal, const char* name) {
        // The inner lambda copies the pointer and the name because it outlives this helper, whose
        // own variables are gone when a signal arrives.
        QObject::connect(&m, signal, &m, [log, name] { log->append(QString::fromLatin1(name)); });
    };
    note(&SystemMonitor::cpuChanged, "cpu");
    note(&SystemMonitor::memoryChanged, "memory");
    note(&SystemMonitor::netDownChanged, "netDown");
    note(&SystemMonitor::netUpChanged, "netUp");
    note(&SystemMonitor::diskReadChanged, "diskRead");
    note(&SystemMonitor::diskWriteChanged, "diskWrite");
    note(&SystemMonitor::batteryChanged, "battery");
    note(&SystemMonitor::volumesChanged, "volumes");
    note(&SystemMonitor::ssdsChanged, "ssds");
    note(&SystemMonitor::sensorsChanged, "sensors");
    note(&SystemMonitor::gpusChanged, "gpus");
    note(&SystemMonitor::cpuTempHistoryChanged, "cpuTempHistory");
    note(&SystemMonitor::gpuHistoryChanged, "gpuHistory");
    note(&SystemMonitor::hasSampledChanged, "hasSampled");
    note(&SystemMonitor::cpuHistoryChanged, "cpuHistory");
    note(&SystemMonitor::memHistoryChanged, "memHistory");
    note(&SystemMonitor::downHistoryChanged, "downHistory");
    note(&SystemMonitor::upHistoryChanged, "upHistory");
    note(&SystemMonitor::readHistoryChanged, "readHistory");
    note(&SystemMonitor::writeHistoryChanged, "writeHistory");
    note(&SystemMonitor::powerHistoryChanged, "powerHistory");
    note(&SystemMonitor::published, "published");
    return log;
}

SystemMonitor::Readings readings() {
    SystemMonitor::Readings r;
    // An empty list that is present means the volumes were read and there are none, which is
    // announced. A default Readings has no list at all, which means they were not read.
    r.volumes = QList<VolumeInfo>{};
    return r;
}
} // namespace

TEST(SystemMonitor, PublishesInTheFixedOrderThenFeedsItsConsumers) {
    SystemMonitor m;
    std::unique_ptr<QStringList> log(recordNotices(m));
    // The three consumers write into the same log as the signals, so their place in the sequence
    // can be checked. The alerts entry also records hasSampled, which has to be true by then, and
    // the history entry the interval in seconds, 2 by default.
    m.setConsumers(
        {[&](SystemMonitor& mon) { log->append(QString("alerts:%1").arg(mon.hasSampled())); },
         [&](SystemMonitor&, double interval) { log->append(QString("history:%1").arg(interval)); },
         [&](const QList<InterfaceCounter>& c) { log->append(QString("interfaces:%1").arg(c.size())); }});
    SystemMonitor::Readings r = readings();
    // Volumes come from readings(); the drives need a list here as well, or their notice would be
    // missing from the sequence.
    r.ssds = QList<SSDInfo>{};
    r.counters = {{"eth0", 1, 2}, {"wlan0", 3, 4}};
    r.battery.present = true;
    m.publish(r);
    EXPECT_EQ(*log,
              QStringList({"cpu",          "memory",      "netDown",        "netUp",        "hasSampled",
                           "diskRead",     "diskWrite",   "battery",        "volumes",      "ssds",
                           "sensors",      "gpus",        "cpuTempHistory", "gpuHistory",   "cpuHistory",
                           "memHistory",   "downHistory", "upHistory",      "readHistory",  "writeHistory",
                           "powerHistory", "alerts:1",    "history:2",      "interfaces:2", "published"}));
    EXPECT_EQ(m.batteryHistory().points().size(), 1); // fed before the alerts

    // A tick that read neither volumes nor drives leaves both as they were, unannounced.
    log->clear();
    r.volumes.reset();
    r.ssds.reset();
    m.publish(r);
    EXPECT_FALSE(log->contains("volumes"));
    EXPECT_FALSE(log->contains("ssds"));
    // The first tick made 25 entries, and without volumes and drives 23 remain. The other
    // properties are therefore announced again although their values did not change.
    EXPECT_EQ(log->size(), 23);
    EXPECT_EQ(log->count("published"), 1);
}

// Each case fills in one part of the readings, publishes once and looks at the newest value of a
// series. Power has no sign: -12.5 W gives 12.5, and 12 V at -1.5 A gives 18. Several GPUs give
// the highest load, 0.7, not the mean. A missing source gives 0, so the series still gets its
// point, and memory without a total gives 0 instead of a division by zero.
TEST(SystemMonitor, SeriesValues) {
    struct Case {
        const char* name;
        std::function<void(SystemMonitor::Readings&)> set;
        std::function<double(const SystemMonitor&)> series;
        double expected;
    } cases[] = {
        {"power from the gauge", [](auto& r) { r.battery.gaugeWatts = -12.5; },
         [](const SystemMonitor& m) { return m.powerHistory().values.last(); }, 12.5},
        {"power from voltage and current",
         [](auto& r) {
             r.battery.voltage = 12;
             r.battery.amperage = -1.5;
         },
         [](const SystemMonitor& m) { return m.powerHistory().values.last(); }, 18},
        {"memory of no total", [](auto& r) { r.memory.used = 5; },
         [](const SystemMonitor& m) { return m.memHistory().values.last(); }, 0},
        {"memory share",
         [](auto& r) {
             r.memory.total = 8;
             r.memory.used = 2;
         },
         [](const SystemMonitor& m) { return m.memHistory().values.last(); }, 0.25},
        {"no GPU", [](auto&) {}, [](const SystemMonitor& m) { return m.gpuHistory().values.last(); }, 0},
        {"busiest GPU",
         [](auto& r) {
             r.gpus = {GPUInfo{"a", 0.2, {}}, GPUInfo{"b", 0.7, {}}, GPUInfo{"c", 0.1, {}}};
         },
         [](const SystemMonitor& m) { return m.gpuHistory().values.last(); }, 0.7},
        {"no processor temperature", [](auto&) {},
         [](const SystemMonitor& m) { return m.cpuTempHistory().values.last(); }, 0},
        {"processor temperature", [](auto& r) { r.sensors.cpuTemp = 61.5; },
         [](const SystemMonitor& m) { return m.cpuTempHistory().values.last(); }, 61.5},
        {"rates",
         [](auto& r) {
             r.down = 1;
             r.up = 2;
             r.read = 3;
             r.write = 4;
         },
         [](const SystemMonitor& m) {
             // Each series has its own decimal place, 1 + 20 + 300 + 4000 = 4321, so two series
             // swapped by mistake would change the sum.
             return m.downHistory().values.last() + 10 * m.upHistory().values.last() +
                    100 * m.readHistory().values.last() + 1000 * m.writeHistory().values.last();
         },
         4321},
    };
    for (const Case& c : cases) {
        // A new monitor for each case keeps values of an earlier case out of the series.
        SystemMonitor m;
        SystemMonitor::Readings r = readings();
        c.set(r);
        m.publish(r);
        EXPECT_DOUBLE_EQ(c.series(m), c.expected) << c.name;
    }
}

TEST(SystemMonitor, SeriesKeepTheNewest90) {
    SystemMonitor m;
    // The totals run from 0 to 90, one more than fits. The oldest, 0, is pushed out, which leaves
    // 1 first and 90 last.
    for (int i = 0; i < 91; ++i) {
        SystemMonitor::Readings r;
        r.cpu.total = i;
        m.publish(r);
    }
    // All nine series are fed on each publish, even where the readings hold nothing for them, so
    // their points stay in step.
    for (const History* h :
         {&m.cpuTempHistory(), &m.gpuHistory(), &m.cpuHistory(), &m.memHistory(), &m.downHistory(),
          &m.upHistory(), &m.readHistory(), &m.writeHistory(), &m.powerHistory()})
        EXPECT_EQ(h->values.size(), 90);
    EXPECT_EQ(m.cpuHistory().values.first(), 1);
    EXPECT_EQ(m.cpuHistory().values.last(), 90);
    EXPECT_EQ(m.cpuHistoryValues(), m.cpuHistory().values);
}

TEST(SystemMonitor, FirstTickOnTheFourProcessorMachine) {
    ScopedRoots roots(monitorFixture("desktop4"));
    SystemMonitor m;
    EXPECT_FALSE(m.hasSampled());
    EXPECT_FALSE(m.rootVolume().has_value());
    // Tick 0 is a multiple of each reading period, so the volumes are read as well and
    // rootVolume() has something to return.
    m.publish(m.readTick(0));
    EXPECT_TRUE(m.hasSampled());
    // Processor load and the rates come from the growth between two readings, so a first tick
    // gives zeros, though already one for each of the four processors. The load averages need no
    // earlier reading and appear at once.
    EXPECT_EQ(m.cpu().perCore, QList<double>({0, 0, 0, 0}));
    EXPECT_EQ(m.cpu().total, 0);
    EXPECT_EQ(m.cpu().loadList(), QList<double>({0.52, 0.71, 0.93}));
    EXPECT_EQ(m.netDown(), 0);
    EXPECT_EQ(m.netUp(), 0);
    EXPECT_EQ(m.diskRead(), 0);
    EXPECT_EQ(m.diskWrite(), 0);
    EXPECT_TRUE(m.memory().measured);
    EXPECT_FALSE(m.battery().present);
    ASSERT_TRUE(m.rootVolume().has_value());
    EXPECT_EQ(m.rootVolume()->url.path(), "/");
    EXPECT_EQ(m.volumes().size(), 3);
    // The untyped forms that QML uses have to carry the same data as the typed ones.
    EXPECT_EQ(m.rootVolumeValue().value<VolumeInfo>(), *m.rootVolume());
    EXPECT_EQ(m.volumesList().size(), 3);
    // QML reads the readings through their gadgets.
    EXPECT_EQ(m.property("cpu").value<CPUSample>().perCore.size(), 4);
    EXPECT_EQ(m.property("volumes").toList().size(), 3);
    EXPECT_EQ(m.property("memHistory").value<QList<double>>().size(), 1);
}

TEST(SystemMonitor, VolumesEvery15thTickAndDrivesEvery30th) {
    ScopedRoots roots(monitorFixture("laptop"));
    SystemMonitor m;
    QList<qint64> volumeTicks, driveTicks;
    qint64 current = 0;
    // The handlers read the loop variable by reference. publish() sends its signals before it
    // returns, so the number they note is that of the tick being published.
    QObject::connect(&m, &SystemMonitor::volumesChanged, [&] { volumeTicks << current; });
    QObject::connect(&m, &SystemMonitor::ssdsChanged, [&] { driveTicks << current; });
    for (current = 0; current <= 61; ++current)
        m.publish(m.readTick(current));
    EXPECT_EQ(volumeTicks, QList<qint64>({0, 15, 30, 45, 60}));
    EXPECT_EQ(driveTicks, QList<qint64>({0, 30, 60}));
    // The laptop's battery reached the stores.
    EXPECT_TRUE(m.battery().present);
    // The 62 publishes follow each other within moments and leave one point in each store, not 62.
    EXPECT_EQ(m.batteryHistory().points().size(), 1);
    EXPECT_EQ(m.batteryHealthLog().points().size(), 1);
}

TEST(SystemMonitor, AVolumeReadThatHangsHoldsUpNoTick) {
    ScopedRoots roots(monitorFixture("desktop4"));
    // The second read hangs, as statvfs does on a hard network mount whose server has gone.
    std::promise<void> serverBack;
    // The volume reader runs on another thread while the test compares this count, so it has to be
    // atomic.
    std::atomic<int> reads{0};
    SystemMonitor::Options o;
    // A shared future can be copied, unlike a plain one, which keeps the lambda copyable. Each
    // read returns one volume named after its number, so the name shows which read was published.
    o.volumes = [back = serverBack.get_future().share(), &reads] {
        const int n = ++reads;
        if (n == 2) back.wait();
        VolumeInfo v;
        v.name = QString("read %1").arg(n);
        return QList<VolumeInfo>{v};
    };
    SystemMonitor m(o);
    // Declared after the monitor, so the hanging read is let go before the monitor waits for it.
    struct Release {
        std::promise<void>& promise;
        bool done = false;
        void operator()() {
            if (!done) promise.set_value();
            done = true;
        }
        ~Release() { (*this)(); }
    } release{serverBack};
    auto names = [&] {
        QStringList out;
        for (const VolumeInfo& v : m.volumes())
            out << v.name;
        return out.join(", ").toStdString();
    };

    qint64 t = 0;
    // Ticks 0, 15 and 30 are volume ticks. Tick 0 makes read 1, tick 15 starts read 2, which
    // hangs, and tick 30 finds it still out. That makes 31 publishes and two reads.
    for (; t <= 30; ++t)
        m.publish(m.readTick(t));
    EXPECT_EQ(reads, 2) << "tick 30 asks for nothing while the read of tick 15 is still out";
    EXPECT_EQ(names(), "read 1") << "the last volumes stay";
    EXPECT_EQ(m.cpuHistory().values.size(), 31) << "every tick published its other readings";

    // The late read is published by the first tick after it came back; the next volume tick
    // reads again.
    release();
    EXPECT_TRUE(Wait::until([&] {
        // Steps over multiples of 15 so that the polling itself does not start read 3 before read
        // 2 has been seen.
        if (t % 15 == 0) ++t;
        m.publish(m.readTick(t++));
        return names() == "read 2";
    }));
    // The tick number alone decides what is due, so 45 can be given whatever the loop above
    // reached. A read that returns promptly is published by the same tick that asked for it.
    m.publish(m.readTick(45));
    EXPECT_EQ(names(), "read 3");
}

TEST(SystemMonitor, IntervalIsClampedAndRestartsOnlyOnChange) {
    struct Case {
        double in, out;
    } cases[] = {{NAN, 2}, {0, 2},       {-5, 2},      {0.1, 0.5},      {0.5, 0.5},
                 {5, 5},   {3600, 3600}, {1e12, 3600}, {INFINITY, 3600}};
    // What is not a positive number falls back to the default of 2 s. Other values are held
    // between 0.5 and 3600, so 0.1 is raised and infinity is cut.
    for (const Case& c : cases)
        EXPECT_EQ(SystemMonitor::saneInterval(c.in), c.out) << c.in;

    ScopedRoots roots(monitorFixture("bare"));
    SystemMonitor m;
    // This signal is sent once for each publish, so its count is the number of ticks that arrived.
    QSignalSpy published(&m, &SystemMonitor::powerHistoryChanged);
    m.setInterval(2);
    EXPECT_EQ(m.requestedTicks(), 0); // the same value neither samples nor schedules
    EXPECT_EQ(m.timerPeriodMs(), 0);
    m.setInterval(5);
    EXPECT_EQ(m.requestedTicks(), 1); // one sample at once, then every 5 s
    EXPECT_EQ(m.timerPeriodMs(), 5000);
    m.setInterval(5);
    EXPECT_EQ(m.requestedTicks(), 1);
    // Not a number turns into 2, which differs from the current 5, so this counts as a change and
    // asks for the second tick.
    m.setInterval(NAN);
    EXPECT_EQ(m.interval(), 2);
    EXPECT_EQ(m.timerPeriodMs(), 2000);
    m.restart();
    EXPECT_EQ(m.requestedTicks(), 3); // consecutive tick numbers
    // Ticks are counted when asked for, but their readings reach the monitor only while the event
    // loop runs, hence the wait.
    EXPECT_TRUE(Wait::until([&] { return published.count() == 3; }));
    EXPECT_EQ(m.cpuHistory().values.size(), 3);
}

TEST(SystemMonitor, TimedTicksKeepComingWhileTheMainThreadIsBusy) {
    // The ticks are timed on the monitor's queue: a main thread held up still finds the readings
    // of that while waiting, in order.
    ScopedRoots roots(monitorFixture("desktop4"));
    SystemMonitor m;
    QList<qint64> ticks;
    // Notes how many ticks had been asked for when each publish arrived; the length of the list is
    // the number of publishes.
    QObject::connect(&m, &SystemMonitor::published, [&] { ticks << m.requestedTicks(); });
    m.setInterval(0.5);
    ASSERT_TRUE(Wait::until([&] { return ticks.size() >= 1; }));
    // The main thread runs no event until two more ticks were asked for (or the time is up).
    QElapsedTimer held;
    held.start();
    // Sleeping, unlike Wait::until, handles no events, so a rise in the count can only come from
    // another thread. The time limit ends the loop if it does not rise.
    while (m.requestedTicks() < 3 && held.elapsed() < Wait::kDefaultMs)
        QThread::msleep(10);
    EXPECT_GE(m.requestedTicks(), 3) << "no tick was asked for while the main thread was held";
    // Publishing needs the main thread, so nothing beyond the first tick can have arrived yet,
    // though more were asked for.
    EXPECT_EQ(ticks.size(), 1);
    ASSERT_TRUE(Wait::until([&] { return ticks.size() >= 4; }));
    EXPECT_EQ(m.timerPeriodMs(), 500);
}

TEST(SystemMonitor, TicksRunOnTheMonitorQueueAndPublishOnTheMainThread) {
    ScopedRoots roots(monitorFixture("desktop4"));
    SystemMonitor m;
    QThread* publishedOn = nullptr;
    // Connected without a receiver object, the lambda runs directly on the thread that sends the
    // signal, so it records where publishing really happens.
    QObject::connect(&m, &SystemMonitor::hasSampledChanged, [&] { publishedOn = QThread::currentThread(); });
    m.restart();
    ASSERT_TRUE(Wait::until([&] { return m.hasSampled(); }));
    EXPECT_EQ(publishedOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(m.cpu().perCore.size(), 4);
}

TEST(SystemMonitor, SsdPageReadingAndRootVolumeChoice) {
    SystemMonitor m;
    QSignalSpy ssds(&m, &SystemMonitor::ssdsChanged);
    QSignalSpy published(&m, &SystemMonitor::published);
    SSDInfo d;
    d.model = "Fixture SSD";
    // Drives read outside a tick go in directly, with one notice for the drives and one for the
    // whole.
    m.setSsds({d});
    EXPECT_EQ(ssds.count(), 1);
    EXPECT_EQ(published.count(), 1) << "the status item redraws with the page's reading too";
    EXPECT_EQ(m.ssds().first().model, "Fixture SSD");

    SystemMonitor::Readings r;
    VolumeInfo a, b;
    a.name = "a";
    b.name = "b";
    r.volumes = QList<VolumeInfo>{a, b};
    m.publish(r);
    EXPECT_EQ(m.rootVolume()->name, "a"); // no root: the first
    b.isRoot = true;
    // The list holds copies, so it has to be built again for the changed flag to take effect. The
    // volume marked as root then wins over the first in the list.
    r.volumes = QList<VolumeInfo>{a, b};
    m.publish(r);
    EXPECT_EQ(m.rootVolume()->name, "b");
}
