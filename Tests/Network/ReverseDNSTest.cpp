// Reverse names: one lookup per address however often it is asked, failures kept, link-local
// and multicast never asked, at most six at once; the real lookup only on loopback.
#include "Core/Network/ReverseDNS.h"
#include "Platform/Tools/Offline.h"
#include "Tests/Support/Wait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {
// A lookup that holds every caller until the test opens the gate.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    std::atomic<int> running{0}, peak{0}, calls{0};
    QStringList asked;
    std::optional<QString> operator()(const QString& host) {
        {
            std::lock_guard lock(m);
            asked << host;
        }
        ++calls;
        const int now = ++running;
        int p = peak;
        while (now > p && !peak.compare_exchange_weak(p, now)) {
        }
        {
            std::unique_lock lock(m);
            cv.wait_for(lock, std::chrono::seconds(10), [&] { return open; });
        }
        --running;
        if (host.startsWith("203.")) return "host-" + host.section('.', 3) + ".example";
        if (host == "198.51.100.1") return host; // the address itself is no name
        return std::nullopt;
    }
    void release() {
        {
            std::lock_guard lock(m);
            open = true;
        }
        cv.notify_all();
    }
};
} // namespace

TEST(ReverseDNS, LooksUpEachAddressOnceAtMostSixAtATime) {
    Gate gate;
    ReverseDNS rdns({[&](const QString& h) { return gate(h); }});
    QStringList hosts;
    for (int i = 1; i <= 20; ++i)
        hosts << "203.0.113." + QString::number(i);
    hosts << "203.0.113.1"
          << "fe80::1"
          << "ff02::fb"
          << "224.0.0.251"
          << "239.255.255.250"
          << "198.51.100.1"
          << "192.0.2.77"
          << "225.1.2.3";
    rdns.request(hosts);
    rdns.request({"203.0.113.1", "192.0.2.77"}); // still pending: not asked again
    EXPECT_TRUE(rdns.isPending("203.0.113.1"));
    ASSERT_TRUE(Wait::until([&] { return gate.running.load() == ReverseDNS::limit; }));
    QTest::qWait(30);
    EXPECT_EQ(gate.peak.load(), ReverseDNS::limit);
    gate.release();
    ASSERT_TRUE(Wait::until([&] { return rdns.count() == 20; })) << rdns.count() << " " << gate.calls.load();
    ASSERT_TRUE(Wait::until([&] { return rdns.hasFailed("192.0.2.77"); }));
    EXPECT_EQ(gate.calls.load(), 23); // 20 + 198.51.100.1 + 192.0.2.77 + 225.1.2.3
    EXPECT_EQ(rdns.name("203.0.113.7"), "host-7.example");
    EXPECT_TRUE(rdns.hasFailed("198.51.100.1"));
    EXPECT_FALSE(rdns.name("198.51.100.1"));
    for (const char* skipped : {"fe80::1", "ff02::fb", "224.0.0.251", "239.255.255.250"}) {
        EXPECT_FALSE(gate.asked.contains(skipped)) << skipped;
        EXPECT_FALSE(rdns.hasFailed(skipped));
    }
    // Known names and failures are never asked again.
    rdns.request({"203.0.113.7", "192.0.2.77"});
    ASSERT_TRUE(Wait::idle());
    EXPECT_EQ(gate.calls.load(), 23);
    EXPECT_EQ(rdns.namesMap().value("203.0.113.3").toString(), "host-3.example");
}

TEST(ReverseDNS, RealLookupOnlyOnLoopback) {
    ASSERT_TRUE(Platform::offline());
    // The hosts file names 127.0.0.1 on every system; ::1 only where it lists it.
    EXPECT_TRUE(ReverseDNS::lookup("127.0.0.1"));
    QFile hosts("/etc/hosts");
    ASSERT_TRUE(hosts.open(QIODevice::ReadOnly));
    const bool listsV6 = QString::fromUtf8(hosts.readAll()).contains(QRegularExpression("(^|\\n)\\s*::1\\s"));
    EXPECT_EQ(ReverseDNS::lookup("::1").has_value(), listsV6);
    EXPECT_EQ(Platform::mayResolve("::1"), listsV6);
    // Offline nothing else is asked: no packet reaches a name server.
    for (const char* host : {"192.0.2.1", "1.1.1.1", "fd00::1", "not-an-address"})
        EXPECT_FALSE(ReverseDNS::lookup(host)) << host;
    EXPECT_FALSE(Platform::mayResolve("8.8.8.8"));
}
