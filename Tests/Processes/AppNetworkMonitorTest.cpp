// Per-process traffic: the statistics tool's lines into per-app rates and totals, the run's
// priming, and the kernel's socket listing folded into counters that only grow.
#include "Core/Processes/AppNetworkMonitor.h"
#include "Core/Processes/SocketTraffic.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {
struct Feed {
    std::optional<QString> text;
    double mono = 0;
    AppNetworkMonitor::Options options() {
        return {[this] { return text; }, [this] { return mono; }, {}};
    }
    void step(AppNetworkMonitor& m, double seconds, std::optional<QString> next) {
        mono += seconds;
        text = std::move(next);
        m.sample();
        QCoreApplication::processEvents();
    }
};

const AppTraffic* app(const AppNetworkMonitor& m, const QString& name) {
    for (const auto& a : m.apps())
        if (a.name == name) return &a;
    return nullptr;
}
} // namespace

TEST(AppNetworkMonitorTest, TurnsCountersIntoRatesPerApp) {
    Feed feed;
    AppNetworkMonitor m(feed.options());
    feed.step(m, 0, ",bytes_in,bytes_out,\nmDNSResponder.123,500,700,\nweb.7,100,0\nweb.8,0,0\nbad\n");
    EXPECT_TRUE(m.apps().isEmpty()); // the first sample primes

    feed.step(m, 2, "mDNSResponder.123,900,700\nweb.7,300,0\nweb.8,50,10\nkernel_task,40,0\nnew.9,60,0\n");
    const AppTraffic* dns = app(m, "mDNSResponder (DNS)");
    ASSERT_TRUE(dns);
    EXPECT_EQ(dns->downRate, 200);
    EXPECT_EQ(dns->upRate, 0);
    EXPECT_EQ(dns->pids, QList<qint32>{123});
    EXPECT_EQ(m.byPid().value(123), (PidRates{200, 0}));
    const AppTraffic* web = app(m, "web");
    ASSERT_TRUE(web);
    EXPECT_EQ(web->pids, (QList<qint32>{7, 8})); // one name, one entry
    EXPECT_EQ(web->totalDown, 250);
    const AppTraffic* kernel = app(m, "kernel_task");
    ASSERT_TRUE(kernel);
    EXPECT_EQ(kernel->pids, QList<qint32>{0});
    EXPECT_FALSE(m.byPid().contains(0));
    EXPECT_EQ(app(m, "new")->totalDown, 60);                 // new since the last sample: all of it counts
    EXPECT_EQ(m.apps().first().name, "mDNSResponder (DNS)"); // highest rate first

    // A counter that went down moves nothing; a quiet app stays with its totals; a failed read
    // changes nothing.
    feed.step(m, 2, "mDNSResponder.123,100,700\n");
    EXPECT_EQ(app(m, "mDNSResponder (DNS)")->downRate, 0);
    EXPECT_TRUE(app(m, "web")->pids.isEmpty());
    EXPECT_EQ(app(m, "web")->totalDown, 250);
    EXPECT_TRUE(m.byPid().isEmpty());
    const auto before = m.apps();
    feed.step(m, 2, std::nullopt);
    EXPECT_EQ(m.apps(), before);

    // Equal rates: the larger total first; nothing with a zero total is listed.
    m.resetRun();
    feed.step(m, 0, "a.1,0,0\nb.2,0,0\nz.3,0,0\n");
    feed.step(m, 1, "a.1,10,0\nb.2,20,0\nz.3,0,0\n");
    feed.step(m, 1, "a.1,20,0\nb.2,30,0\nz.3,0,0\n");
    ASSERT_EQ(m.apps().size(), 2);
    EXPECT_EQ(m.apps()[0].name, "b");
    EXPECT_EQ(AppNetworkMonitor::prettyName("com.apple.WebKi"), "Safari (Web Content)");
}

TEST(AppNetworkMonitorTest, ReadsTheSocketListing) {
    const QString text =
        "ESTAB 0 0 127.0.0.1:37780 127.0.0.1:48281 "
        "users:((\"python3\",pid=3388,fd=4),(\"fork\",pid=3390,fd=4)) "
        "ino:202148 sk:1 cgroup:/ <->\n"
        "\t ts sack bbr wscale:10,10 rto:204 bytes_sent:100000 bytes_acked:100001 bytes_received:12 "
        "segs_out:5\n"
        "ESTAB 0 0 127.0.0.1:48281 127.0.0.1:37780 users:((\"we \\\"ird\",pid=3391,fd=5)) ino:202149 sk:2 "
        "<->\n"
        "\t ts sack bytes_received:100000 segs_out:2\n"
        "SYN-SENT 0 1 10.0.0.2:5000 10.0.0.9:80 ino:5 sk:3 <->\n" // no holder known: not counted
        "\t rto:1000\n";
    const auto sockets = SocketTraffic::parse(text);
    ASSERT_EQ(sockets.size(), 2);
    EXPECT_EQ(sockets[0], (SsSocket{202148, {3388, 3390}, 12, 100000}));
    EXPECT_EQ(sockets[1], (SsSocket{202149, {3391}, 100000, 0})); // no bytes_sent: 0
    EXPECT_TRUE(SocketTraffic::parse("").isEmpty());
}

// A multipath connection: its first subflow is held by the process, a second one the kernel
// opened itself is held by none and counts for the connection's holder; the connection's own line
// carries no bytes of its own and is not counted again.
TEST(AppNetworkMonitorTest, CountsEverySubflowOfAMultipathConnection) {
    const QString text =
        "ESTAB 0 0 10.0.0.2:60734 10.0.0.9:443 users:((\"sync\",pid=711,fd=4)) ino:65867 sk:4001 <->\n"
        "\t subflows:1 subflows_max:2 remote_key token:6f79b7ed write_seq:1bd9 snd_una:1bd9 rcv_nxt:fb54\n"
        "ESTAB 0 0 10.0.0.2:60734 10.0.0.9:443 users:((\"sync\",pid=711,fd=4)) ino:65867 sk:5001 <->\n"
        "\t ts sack bbr wscale:10,10 rto:204 bytes_sent:1000 bytes_received:4000 tcp-ulp-mptcp flags:Mmec "
        "token:0000(id:0)/6f79b7ed(id:0) seq:fb54 sfseq:1\n"
        "ESTAB 0 0 10.0.1.2:41000 10.0.0.9:443 ino:0 sk:5003 <->\n"
        "\t ts sack rto:210 bytes_sent:300 bytes_received:9000 tcp-ulp-mptcp flags:Jec "
        "token:1a2b(id:1)/6f79b7ed(id:2) seq:fb60 sfseq:2\n"
        "ESTAB 0 0 10.0.1.2:41002 10.0.0.8:443 ino:0 sk:5004 <->\n" // another connection's, unknown
        "\t ts sack rto:210 bytes_sent:1 bytes_received:1 tcp-ulp-mptcp token:1(id:1)/abc(id:2)\n";
    const auto sockets = SocketTraffic::parse(text);
    ASSERT_EQ(sockets.size(), 2);
    EXPECT_EQ(sockets[0], (SsSocket{65867, {711}, 4000, 1000}));
    EXPECT_EQ(sockets[1], (SsSocket{(quint64(1) << 63) | 0x5003, {711}, 9000, 300}));
}

TEST(AppNetworkMonitorTest, SocketCountersOnlyGrow) {
    QHash<qint32, QString> comm = {{10, "server"}, {11, "client"}, {12, "child"}};
    SocketTraffic t({{}, [&](qint32 pid) { return comm.value(pid); }});
    EXPECT_EQ(t.step({{1, {10}, 100, 5}, {2, {11, 12}, 5, 100}}), "server.10,100,5\nclient.11,5,100\n");
    // Socket 1 grows, 2 closes (its bytes stay), 3 opens for the server.
    EXPECT_EQ(t.step({{1, {10}, 150, 5}, {3, {10}, 7, 0}}), "server.10,157,5\nclient.11,5,100\n");
    // The client ends: it leaves the listing.
    comm.remove(11);
    EXPECT_EQ(t.step({{1, {10}, 150, 5}}), "server.10,157,5\n");
    // An inode seen again with smaller counters is a new socket.
    EXPECT_EQ(t.step({{1, {10}, 20, 0}}), "server.10,177,5\n");
}

// An idle machine: the second reading lists nothing, which is a measurement, not a wait.
TEST(AppNetworkMonitorTest, AnEmptyListAfterTwoReadingsIsMeasured) {
    Feed feed;
    AppNetworkMonitor m(feed.options());
    feed.step(m, 0, "");
    EXPECT_FALSE(m.measured());
    feed.step(m, 2, "");
    EXPECT_TRUE(m.measured());
    EXPECT_TRUE(m.apps().isEmpty());
}
