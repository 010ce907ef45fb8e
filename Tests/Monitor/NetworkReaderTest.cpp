/*
 * Checks three stages of network monitoring: turning byte counters into rates, choosing which
 * interfaces count, and parsing the kernel's interface table. The rate cases hand sampleAt()
 * made-up totals and times, so no clock or real interface is involved. The second test points the
 * platform roots at fixture machines for the length of a scope, and the third feeds the parser its
 * text directly.
 */
#include "Core/Monitor/NetworkReader.h"
#include "Tests/Support/MonitorFixtures.h"
#include "Platform/Kernel/LinuxNet.h"

#include <gtest/gtest.h>

using Rates = NetworkReader::Rates;
using Totals = NetworkReader::Totals;

TEST(NetworkReader, RatesFromCounterGrowth) {
    struct Step {
        std::optional<Totals> totals;
        double at;
        Rates expected;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"first call only takes the baseline", {{Totals{5000, 5000}, 10, {0, 0}}}},
        {"1,000,000 bytes in 2 s", {{Totals{0, 0}, 0, {0, 0}}, {Totals{1000000, 4000}, 2, {500000, 2000}}}},
        {"received grows while sent falls: no partial rate",
         {{Totals{100, 100}, 0, {0, 0}}, {Totals{300, 50}, 1, {0, 0}}, {Totals{400, 150}, 2, {100, 100}}}},
        {"same instant gives zeros and moves the baseline",
         {{Totals{0, 0}, 5, {0, 0}}, {Totals{100, 0}, 5, {0, 0}}, {Totals{300, 0}, 7, {100, 0}}}},
        // An unreadable table is not taken as a fall to zero: the next good reading would then
        // report every byte since boot as one interval's traffic.
        {"a failed read only re-baselines",
         {{Totals{1000, 1000}, 0, {0, 0}},
          {std::nullopt, 2, {0, 0}},
          {Totals{9000000000ull, 9000000000ull}, 4, {0, 0}},
          {Totals{9000002000ull, 9000000000ull}, 6, {1000, 0}}}},
    };
    for (const Case& c : cases) {
        // The reader carries its baseline from call to call, so each case gets a fresh one and its
        // steps must run in order.
        NetworkReader r;
        int i = 0;
        for (const Step& s : c.steps) {
            const Rates got = r.sampleAt(s.totals, s.at);
            EXPECT_DOUBLE_EQ(got.first, s.expected.first) << c.name << " step " << i;
            EXPECT_DOUBLE_EQ(got.second, s.expected.second) << c.name << " step " << i;
            ++i;
        }
    }
}

TEST(NetworkReader, CountsDeviceBackedInterfacesOnce) {
    ScopedRoots roots(monitorFixture("desktop4"));
    // eth0, wlan0 and enp9 have a device; loopback, the bridge, the veth pair and the tunnels
    // carry traffic that is already counted on them.
    EXPECT_EQ(NetworkReader::counters(), Totals(1000000000ull + 3000000, 200000000ull + 1000000));
    ScopedRoots bare(monitorFixture("bare"));
    // counters() flattens an unreadable table to zeros, while readCounters() keeps the difference,
    // which sampleAt() needs to tell a failed read from a fall.
    EXPECT_EQ(NetworkReader::counters(), Totals(0, 0));
    EXPECT_FALSE(NetworkReader::readCounters().has_value());
}

TEST(NetworkReader, ParsesWideCountersRunningIntoTheName) {
    QList<Platform::InterfaceRecord> out;
    // The first count is 2^64 - 1, the largest unsigned 64-bit value, with no space after the
    // colon. Sent bytes are the ninth number, here 42. The row below has too few numbers and is
    // dropped without failing the parse.
    const QByteArray text = "Inter-|   Receive |  Transmit\n"
                            " face |bytes    packets|bytes\n"
                            "  eth0:18446744073709551615 1 0 0 0 0 0 0 42 1 0 0 0 0 0 0\n"
                            "broken: 1 2 3\n";
    ASSERT_TRUE(Platform::parseNetDev(text, out));
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].name, "eth0");
    EXPECT_EQ(out[0].inBytes, 18446744073709551615ull);
    EXPECT_EQ(out[0].outBytes, 42u);
    EXPECT_FALSE(Platform::parseNetDev("not the table\n", out));
}
