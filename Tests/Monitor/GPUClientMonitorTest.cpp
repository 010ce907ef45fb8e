// Per-process GPU use: the creator text, merging clients by process and GPU, the DRM fdinfo
// fixture, shares between samples, and observer counting.
#include "Core/Monitor/GPUClientMonitor.h"
#include "Platform/Kernel/Accelerators.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSignalSpy>
#include <algorithm>

namespace {

// A default QVariant is invalid and stands for a property the client doesn't publish, which is
// different from publishing zero.
Platform::AcceleratorUserClient child(QVariant creator, QVariant time = {}, QVariant api = {},
                                      QVariant usage = {}) {
    Platform::AcceleratorUserClient c;
    c.creator = creator;
    c.accumulatedGPUTime = time;
    c.api = api;
    c.appUsage = usage;
    return c;
}

// Keys have the form "pid|GPU name". A miss records a failure but returns an empty client, so the
// calling test runs on and reports its other mismatches too.
GPUClient clientAt(const QList<GPUClient>& list, const QString& key) {
    for (const GPUClient& c : list)
        if (c.key() == key) return c;
    ADD_FAILURE() << "no client " << key.toStdString();
    return {};
}

TEST(GPUClientMonitorTest, ParsesTheCreatorText) {
    // An empty pid means that the text must be refused. The name is then not compared.
    struct Case {
        QVariant text;
        std::optional<int> pid;
        const char* name;
    };
    const Case cases[] = {
        {QString("pid 312, Safari"), 312, "Safari"},
        {QString("pid 312,\t Final Cut Pro \t"), 312, "Final Cut Pro"},
        {QString("pid 9,"), 9, ""},
        {QString("pid -4, odd"), -4, "odd"},
        {QString("pid 312 Safari"), std::nullopt, ""},  // no comma
        {QString("pid abc, Safari"), std::nullopt, ""}, // not a number
        {QString("pid 31 2, Safari"), std::nullopt, ""},
        {QString("pid  312, Safari"), std::nullopt, ""},
        {QString("pid 99999999999, Big"), std::nullopt, ""}, // beyond 32 bits
        {QString("pid , Safari"), std::nullopt, ""},
        {QString("pid "), std::nullopt, ""},
        {QString("PID 312, Safari"), std::nullopt, ""},
        {QByteArray("pid 312, Safari"), std::nullopt, ""}, // not text
    };
    for (const Case& c : cases) {
        const auto got = GPUClientReader::parseCreator(c.text);
        // Asserted first because the pid is dereferenced below whenever a result came back.
        ASSERT_EQ(got.has_value(), c.pid.has_value()) << c.text.toString().toStdString();
        if (got) {
            EXPECT_EQ(got->pid, *c.pid);
            EXPECT_EQ(got->name, c.name);
        }
    }
}

TEST(GPUClientMonitorTest, MergesClientsByProcessAndGPU) {
    const QList<GPUClientReader::AcceleratorClients> accs{
        {"Radeon",
         {child(QString("pid 312, Blender"), quint64(4'000'000'000)),
          child(QString("pid 312, Blender"), quint64(6'000'000'000), QString("Metal")),
          child(QString("pid 77, Finder"), {}, QString("OpenGL")),
          child(QString("pid 77, Finder"), {}, QString("Metal")),
          child(QString("pid 88, Usage"), 5, {},
                QVariantList{QVariantMap{{Platform::kAppUsageGPUTime, 100}}, QVariantMap{{"other", 1}},
                             QVariantMap{{Platform::kAppUsageGPUTime, 23.0}}}),
          child(QString("pid 89, EmptyUsage"), 5, {}, QVariantList{}), child(QString("bogus"), 5)}},
        {"Iris", {child(QString("pid 312, Blender"), 250)}},
    };
    // Eight clients become five: two pairs merge under Radeon, the text without a pid is dropped,
    // and pid 312 on Iris stays apart from pid 312 on Radeon.
    const QList<GPUClient> list = GPUClientReader::read(accs);
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(clientAt(list, "312|Radeon").gpuTimeNs, quint64(10'000'000'000));
    EXPECT_EQ(clientAt(list, "312|Radeon").api, QString("Metal")) << "takes the first API it sees";
    EXPECT_EQ(clientAt(list, "312|Iris").gpuTimeNs, quint64(250)) << "one process on two GPUs is two clients";
    // Neither of this process's clients has a time, so the merged time stays unknown instead of
    // becoming zero.
    EXPECT_EQ(clientAt(list, "77|Radeon").gpuTimeNs, std::nullopt);
    EXPECT_EQ(clientAt(list, "77|Radeon").api, QString("OpenGL"));
    // The sum is 100 + 23.0 = 123. The entry without a GPU time adds nothing, and the client's own
    // figure of 5 is ignored.
    EXPECT_EQ(clientAt(list, "88|Radeon").gpuTimeNs, quint64(123)) << "AppUsage wins over the own property";
    // An empty usage list still counts as published, so the result is 0 and not the client's own
    // 5.
    EXPECT_EQ(clientAt(list, "89|Radeon").gpuTimeNs, quint64(0));
}

TEST(GPUClientMonitorTest, ReadsDRMClientsFromFdinfo) {
    qputenv("RURODIDA_SYSFS", fixture("gpu/sys").toUtf8());
    qputenv("RURODIDA_PROCFS", fixture("gpu/proc").toUtf8());
    qputenv("RURODIDA_PCI_IDS", fixture("gpu/pci.ids").toUtf8());
    const QList<GPUClient> list = GPUClientReader::read();
    // Unset before the first assertion, since a failed ASSERT returns at once and would leave
    // later tests reading the fixture tree.
    qunsetenv("RURODIDA_SYSFS");
    qunsetenv("RURODIDA_PROCFS");
    qunsetenv("RURODIDA_PCI_IDS");
    ASSERT_EQ(list.size(), 3);
    const GPUClient blender = clientAt(list, "312|AMD Radeon RX 6800 XT");
    EXPECT_EQ(blender.name, "Blender");
    EXPECT_EQ(blender.gpuTimeNs, quint64(10'000'000'000))
        << "clients 5 and 6; the duplicated descriptor counts once";
    EXPECT_EQ(clientAt(list, "312|Intel Corporation Alder Lake-P GT2 [Iris Xe Graphics]").gpuTimeNs,
              quint64(250'000'000));
    // A client without a GPU time is still listed, with its time unknown.
    EXPECT_EQ(clientAt(list, "400|AMD Radeon RX 6800 XT").gpuTimeNs, std::nullopt);
}

TEST(GPUClientMonitorTest, SharesComeFromTheGrowthBetweenSamples) {
    GPUClientMonitor m;
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'000'000, Qt::UTC);
    // Only pid and GPU time vary. With the GPU fixed as "G", the keys are "1|G", "2|G" and so on.
    auto c = [](int pid, std::optional<quint64> ns) { return GPUClient{pid, "p", "G", std::nullopt, ns}; };
    EXPECT_TRUE(
        m.shares({c(1, 1'000'000'000), c(2, 5'000'000'000), c(3, std::nullopt), c(4, 0)}, t0).isEmpty())
        << "the first sample has no baseline";
    // A share is the growth in GPU time over elapsed time. Client 1 grew by 1 s in 2 s, giving
    // 0.5; client 2 grew by 3 s, which would be 1.5 without the cap.
    const auto s =
        m.shares({c(1, 2'000'000'000), c(2, 8'000'000'000), c(3, 9), c(4, 0), c(5, 7)}, t0.addSecs(2));
    EXPECT_EQ(s.value("1|G"), 0.5);
    EXPECT_EQ(s.value("2|G"), 1.0) << "3 s of GPU time over 2 s is capped at one GPU";
    EXPECT_FALSE(s.contains("3|G")) << "no time at the previous sample";
    // The default of -1 tells a client that was present but idle from one missing from the map.
    EXPECT_EQ(s.value("4|G", -1), 0.0);
    EXPECT_FALSE(s.contains("5|G")) << "new client";
    // The baseline is now the second sample, where client 1 stood at 2 s, so 1 s is a step back
    // and yields no share.
    const auto back = m.shares({c(1, 1'000'000'000)}, t0.addSecs(4));
    EXPECT_FALSE(back.contains("1|G")) << "a counter that went backwards";
    EXPECT_TRUE(m.shares({c(1, 2'000'000'000)}, t0.addSecs(4)).isEmpty()) << "no time elapsed";
}

TEST(GPUClientMonitorTest, SamplesOnlyWhileObserved) {
    // The lambdas capture now, ns and samples by reference, so the test moves the clock and the
    // counter by plain assignment, without waiting.
    QDateTime now = QDateTime::fromSecsSinceEpoch(2'000'000, Qt::UTC);
    std::optional<quint64> ns = 0;
    int samples = 0;
    GPUClientMonitor::Options o;
    o.clock = [&] { return now; };
    o.clients = [&] {
        ++samples;
        return QList<GPUClient>{GPUClient{7, "x", "G", std::nullopt, ns}};
    };
    o.gpus = [] { return QList<GPUInfo>{GPUInfo{"G", 0.5, std::nullopt}}; };
    GPUClientMonitor m(o);
    EXPECT_FALSE(m.reportsUsage());
    // Before any sample the time is a valid date in year 1; an invalid QDate would give year 0.
    EXPECT_EQ(m.lastUpdate().date().year(), 1);

    QSignalSpy gpus(&m, &GPUClientMonitor::gpusChanged), percent(&m, &GPUClientMonitor::percentChanged);
    // The first observer triggers a sample inside the call itself, so the results can be checked
    // without running an event loop.
    m.retain();
    EXPECT_EQ(samples, 1);
    EXPECT_EQ(m.clients().size(), 1);
    EXPECT_TRUE(m.percent().isEmpty());
    EXPECT_EQ(m.gpus().size(), 1);
    EXPECT_EQ(m.lastUpdate(), now);
    // A GPU time of 0 is a reported time, so usage counts as reported even though no share exists
    // yet.
    EXPECT_TRUE(m.reportsUsage());
    EXPECT_EQ(gpus.count(), 1);
    // The signal is emitted even though the first sample leaves the map of shares empty.
    EXPECT_EQ(percent.count(), 1);

    m.retain();
    EXPECT_EQ(samples, 1) << "a second observer does not sample again";
    m.release();
    EXPECT_EQ(m.observers(), 1);
    m.release();
    // One release more than there were retains: the count stops at zero and doesn't go negative.
    m.release();
    EXPECT_EQ(m.observers(), 0);
    EXPECT_EQ(m.clients().size(), 1) << "the last figures stay published";

    // Against the old baseline this would be 1 s of GPU time over 2 s, a share of 0.5. The empty
    // map below shows that the sample after a pause starts afresh.
    now = now.addSecs(2);
    ns = 1'000'000'000;
    m.retain();
    EXPECT_EQ(samples, 2);
    EXPECT_TRUE(m.percent().isEmpty()) << "the baseline was forgotten at the last release";
    m.release();

    // The client stays in the list but loses its time, which alone turns reportsUsage off.
    ns.reset();
    m.retain();
    EXPECT_FALSE(m.reportsUsage()) << "clients, but none reports GPU time";
    EXPECT_EQ(m.clients().size(), 1);
    m.release();
}

} // namespace
