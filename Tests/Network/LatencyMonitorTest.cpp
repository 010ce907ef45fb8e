// Latency: one ping's text and what may be pinged, the statistics and verdict tables, and the
// monitor's loop with its router read every tenth cycle and its capped histories.
#include "Core/Network/LatencyMonitor.h"
#include "Platform/Kernel/LatencyProbe.h"
#include "Platform/Tools/Offline.h"
#include "Tests/Support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <mutex>

namespace {
using Tone = LinkQuality::Tone;

// Builds a history one second apart, starting at 0; an empty value is a ping that got no reply.
QList<PingSample> samples(std::initializer_list<std::optional<double>> ms) {
    QList<PingSample> out;
    double t = 0;
    for (const auto& m : ms)
        out << PingSample{t++, m};
    return out;
}

// Takes the place of the ping tool and the probe and notes what each was asked to do. The
// callbacks hold a pointer to this object, so it must outlive the tools it hands out.
struct Recorder {
    QStringList ran;
    QStringList probed;
    QString output;
    LatencyMonitor::PingTools tools(const QString& tool) {
        return {tool,
                [this](const QString& t, const QStringList& args) {
                    ran << t + ' ' + args.join(' ');
                    return output;
                },
                [this](const QString& host) {
                    probed << host;
                    // Differs from the 0.04 the tool's text gives, so the result shows which of
                    // the two answered.
                    return std::optional(1.5);
                }};
    }
};
} // namespace

TEST(LatencyMonitor, ReadsTheToolsReplyAndLoss) {
    const QString reply = "PING 127.0.0.1 (127.0.0.1) 56(84) bytes of data.\n"
                          "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=3.512 ms\n\n"
                          "--- 127.0.0.1 ping statistics ---\n"
                          "1 packets transmitted, 1 received, 0% packet loss, time 0ms\n"
                          "rtt min/avg/max/mdev = 3.512/3.512/3.512/0.000 ms\n";
    // Its summary contains "time 0ms", which must not be read as a reply; only "time=" followed by
    // a number counts.
    const QString loss = "PING 192.0.2.9 (192.0.2.9) 56(84) bytes of data.\n\n"
                         "--- 192.0.2.9 ping statistics ---\n"
                         "1 packets transmitted, 0 received, 100% packet loss, time 0ms\n";
    EXPECT_EQ(LatencyMonitor::parsePingOutput(reply), 3.512);
    EXPECT_EQ(LatencyMonitor::parsePingOutput(loss), std::nullopt);
    EXPECT_EQ(LatencyMonitor::parsePingOutput("time=abc"), std::nullopt);
    EXPECT_EQ(LatencyMonitor::parsePingOutput("time=12 ms"), 12.0);
}

TEST(LatencyMonitor, OnlyNumericHostsArePingedAndOfflineStaysOnLoopback) {
    // The expected targets below hold only in offline mode, where other addresses are swapped for
    // loopback.
    ASSERT_TRUE(Platform::offline());
    const QString tool = "/bin/sh"; // any executable: the recorder runs nothing
    Recorder r;
    // Only a bare numeric address is accepted. Names, options, an empty string and addresses with
    // anything before or after them are refused before the tool or the probe is called, as the two
    // empty lists show.
    for (const char* hostile : {"-c", "1.2.3.4; x", "", "--help", "localhost", "1.2.3.4 -f", "-1.2.3.4"})
        EXPECT_EQ(LatencyMonitor::ping(hostile, r.tools(tool)), std::nullopt) << hostile;
    EXPECT_TRUE(r.ran.isEmpty());
    EXPECT_TRUE(r.probed.isEmpty());

    r.output = "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.040 ms\n";
    EXPECT_EQ(LatencyMonitor::ping("1.1.1.1", r.tools(tool)), 0.04);
    EXPECT_EQ(LatencyMonitor::ping("::1", r.tools(tool)), 0.04);
    EXPECT_EQ(LatencyMonitor::ping("127.0.0.9", r.tools(tool)), 0.04);
    EXPECT_EQ(r.ran, (QStringList{"/bin/sh -n -c 1 -W 1 -- 127.0.0.1", "/bin/sh -n -c 1 -W 1 -- ::1",
                                  "/bin/sh -n -c 1 -W 1 -- 127.0.0.9"}));
    // Without the tool, the probe gets the same target.
    EXPECT_EQ(LatencyMonitor::ping("fd00::1", r.tools("/nonexistent/ping")), 1.5);
    // An IPv6 address outside loopback is also swapped for 127.0.0.1. The single entry shows that
    // the earlier calls, which had the tool, didn't use the probe.
    EXPECT_EQ(r.probed, QStringList{"127.0.0.1"});

    EXPECT_TRUE(Platform::isLoopbackAddress("::ffff:127.0.0.1"));
    EXPECT_FALSE(Platform::isLoopbackAddress("128.0.0.1"));
    EXPECT_FALSE(Platform::isLoopbackAddress("localhost"));
}

TEST(LatencyMonitor, ProbesOnLoopbackAnswer) {
    // The text is a lowest and a highest group, both included. "1 0" is therefore an empty range
    // that admits nobody, not even group 0.
    EXPECT_FALSE(Platform::pingGroupAdmits("1\t0\n", {0, 1000}));
    EXPECT_TRUE(Platform::pingGroupAdmits("0\t2147483647\n", {1000}));
    EXPECT_FALSE(Platform::pingGroupAdmits("100 200", {99, 201}));
    EXPECT_FALSE(Platform::pingGroupAdmits("", {0}));
    // Nothing listens on port 1 of loopback: the refusal is the answer.
    EXPECT_TRUE(Platform::tcpProbe("127.0.0.1", 1, 900));
    EXPECT_TRUE(LatencyMonitor::ping("127.0.0.1"));
}

TEST(LatencyMonitor, StatsAndVerdicts) {
    // The lost ping counts as sent but not as received, and it breaks the chain for jitter: 10 and
    // 12 aren't neighbours, so only the step from 12 to 14 is measured.
    const LinkStats gap("r", samples({10, std::nullopt, 12, 14}));
    EXPECT_EQ(gap.sent, 4);
    EXPECT_EQ(gap.received, 3);
    EXPECT_EQ(gap.median, 12);
    EXPECT_EQ(gap.jitter, 2); // only 12 → 14 counts
    // With an even number of replies the median is the upper of the middle two, not their mean.
    const LinkStats even("r", samples({5, 7}));
    EXPECT_EQ(even.median, 7);
    EXPECT_EQ(even.jitter, 2);
    const LinkStats none("r", samples({std::nullopt, std::nullopt}));
    EXPECT_FALSE(none.median);
    EXPECT_FALSE(none.jitter);

    struct Case {
        QList<PingSample> s;
        bool gateway;
        QString title;
        Tone tone;
    };
    // One loss in 50 is 2 percent, which reads as occasional dropouts; the case with one in five
    // is already "Losing packets".
    QList<PingSample> oneLost = samples({});
    for (int i = 0; i < 50; ++i)
        oneLost << PingSample{double(i), i == 0 ? std::nullopt : std::optional(20.0)};
    // Two samples are too few for a verdict, and loss is judged before speed. Speed then needs
    // both a low median and low jitter: 10, 30, 10 has a median of 10 but a jitter of 20, which
    // costs it "Great".
    const Case cases[] = {
        {samples({5, 7}), true, "Measuring\u2026", Tone::info},
        {samples({std::nullopt, std::nullopt, std::nullopt}), true, "No replies", Tone::warn},
        {samples({std::nullopt, std::nullopt, std::nullopt}), false, "No network to test", Tone::info},
        {samples({std::nullopt, 10, std::nullopt, 10}), false, "No network to test",
         Tone::info}, // exactly 0.5
        {samples({std::nullopt, 10, 10, 10, 10}), true, "Losing packets", Tone::bad},
        {oneLost, true, "Occasional dropouts", Tone::warn},
        {samples({10, 12, 11}), true, "Great for video calls", Tone::good},
        {samples({30, 30, 30}), true, "Good for video calls", Tone::good}, // 30 is not below 30
        {samples({10, 30, 10}), true, "Good for video calls", Tone::good}, // jitter 20
        {samples({50, 90, 50}), true, "Fine for browsing", Tone::warn},
        {samples({200, 200, 200}), true, "Sluggish", Tone::bad},
        {samples({250, 250, 250}), true, "Very slow", Tone::bad},
    };
    for (const auto& c : cases) {
        const auto v = LinkQuality::verdict(LinkStats("1.1.1.1", c.s), c.gateway);
        EXPECT_EQ(v.title, c.title);
        EXPECT_EQ(v.tone, c.tone) << c.title.toStdString();
    }
    // Offline the replies came from this computer: fast, and no reading of the connection.
    for (const auto& c : cases)
        EXPECT_EQ(LinkQuality::verdict(LinkStats("1.1.1.1", c.s), c.gateway, false).title, "Not measured");
    EXPECT_EQ(LinkQuality::verdict(LinkStats("x", samples({std::nullopt, std::nullopt, std::nullopt})), false)
                  .detail,
              "This computer isn't answering pings on any connection right now.");
}

TEST(LatencyMonitor, LoopPingsRouterAndResolverAndKeepsTheLast100) {
    // Guards the list of pinged hosts, which the loop appends to and the test reads.
    std::mutex m;
    QStringList pinged;
    std::atomic<int> routerReads{0};
    std::atomic<int> cycles{0};
    std::atomic<bool> routerGone{false};
    LatencyMonitor::Options o;
    // Only the first router ever replies. The resolver's pings all fail, and its history must
    // still fill up, since losses are samples too.
    o.ping = [&](const QString& host) -> std::optional<double> {
        std::lock_guard lock(m);
        pinged << host;
        return host == "10.0.0.1" ? std::optional(2.0) : std::nullopt;
    };
    o.router = [&]() -> std::optional<QString> {
        ++routerReads;
        if (routerGone) return std::nullopt;
        return routerReads == 1 ? "10.0.0.1" : "10.0.0.2";
    };
    // The clock stands still, so the histories can only be trimmed by their number of entries, not
    // by age.
    o.now = [] { return 100.0; };
    o.sleep = [&](double s) {
        EXPECT_EQ(s, 3.0);
        ++cycles;
        QThread::usleep(200);
    };
    LatencyMonitor mon(o);
    EXPECT_EQ(mon.gatewayStats().host, "your router");
    mon.retain();
    mon.retain();
    // The second holder joins the loop that is already running instead of starting another, and
    // both must let go before it ends.
    EXPECT_EQ(mon.generation(), 1);
    // 105 cycles are enough to overflow a history of 100 and to read the router again.
    ASSERT_TRUE(Wait::until([&] { return cycles >= 105; }, 10000));
    mon.release();
    mon.release();
    EXPECT_EQ(mon.observers(), 0);
    // The loop ends with its token: once its last cycle is through, the count stays put. A loaded
    // machine may take a while to run that last cycle.
    // The count must hold over a quarter second, longer than a busy machine stalls a thread.
    int done = cycles;
    // Gives up after 40 rounds of 250 milliseconds, about ten seconds; the check below then fails
    // if the loop is still running.
    for (int i = 0; i < 40; ++i) {
        QTest::qWait(250);
        const int now = cycles;
        if (now == done) break;
        done = now;
    }
    QTest::qWait(250);
    EXPECT_EQ(cycles, done);
    EXPECT_EQ(mon.internet().size(), 100);
    EXPECT_EQ(mon.gateway().size(), 100);
    EXPECT_EQ(mon.gatewayHost(), "10.0.0.2");
    {
        std::lock_guard lock(m);
        // Cycles 0–9 ping the first router, cycle 10 reads the new one; the resolver every cycle.
        EXPECT_EQ(pinged.mid(0, 4), (QStringList{"10.0.0.1", LatencyMonitor::publicResolver, "10.0.0.1",
                                                 LatencyMonitor::publicResolver}));
        // Each cycle pings the router and then the resolver, so entry 18 is the router's ping in
        // cycle 9 and entry 20 the one in cycle 10.
        EXPECT_EQ(pinged[18], "10.0.0.1");
        EXPECT_EQ(pinged[20], "10.0.0.2");
    }
    // The router is read in cycles 0, 10, 20 and so on, which is a tenth rounded up: 105 cycles
    // give 11 reads.
    EXPECT_EQ(routerReads, (done + 9) / 10);
    const LinkStats g = mon.gatewayStats();
    EXPECT_EQ(g.host, "10.0.0.2");
    EXPECT_EQ(g.sent, 100);

    // No router: no gateway samples, and the host reads empty.
    routerGone = true;
    // Only three cycles are awaited, so this relies on a restarted loop reading the router at once
    // and not at its tenth cycle.
    mon.retain();
    ASSERT_TRUE(Wait::until([&] { return cycles >= done + 3; }, 5000));
    mon.release();
    ASSERT_TRUE(Wait::until([&] { return mon.gatewayHost() == QString(); }));
    // The earlier samples are kept when the router disappears; only its address is cleared.
    EXPECT_EQ(mon.gateway().size(), 100);
    EXPECT_EQ(mon.gatewayStats().host, "your router");
}
