// The stress test: its tables, the throttling detector, the verdicts, and runs of the engine on
// injected clocks and readings with tiny real workloads.
#include "Core/StressTest/StressTestEngine.h"
#include "Core/Base/Settings.h"
#include "Core/StressTest/StressCPUWorkers.h"
#include "Core/StressTest/StressGPUWorkers.h"
#include "Core/StressTest/StressSeries.h"
#include "Tests/Support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(StressTypesTest, LoadsLabelsAndThreadNames) {
    // The arguments are the logical and then the physical count. When they are equal the label
    // speaks of cores; when they differ it names threads and puts the cores in brackets.
    EXPECT_EQ(Stress::label(StressCPULoad::all, 8, 8), "All 8 cores");
    EXPECT_EQ(Stress::label(StressCPULoad::all, 8, 4), "All 8 threads (4 cores)");
    EXPECT_EQ(Stress::label(StressCPULoad::half, 8, 4), "Half the cores");
    EXPECT_EQ(Stress::label(StressCPULoad::single, 8, 4), "Single core");
    // Half rounds down, so 15 gives 7, and the result does not fall below one: zero logical
    // processors still give one thread, and so does half of one.
    const std::tuple<StressCPULoad, int, int> threads[] = {{StressCPULoad::all, 15, 15},
                                                           {StressCPULoad::all, 0, 1},
                                                           {StressCPULoad::half, 15, 7},
                                                           {StressCPULoad::half, 1, 1},
                                                           {StressCPULoad::single, 15, 1}};
    for (auto [load, logical, n] : threads)
        EXPECT_EQ(Stress::threads(load, logical), n) << logical;
    // Linux limits a thread name to 15 characters and a final zero byte. The prefix is shortened
    // and the number kept, so names stay distinct: 10 costs one letter, 123 two.
    const std::pair<int, const char*> names[] = {
        {0, "RurodidaStress0"}, {9, "RurodidaStress9"}, {10, "RurodidaStres10"}, {123, "RurodidaStre123"}};
    for (auto [i, name] : names)
        EXPECT_EQ(StressCPUWorkers::threadName(i), name);
    EXPECT_EQ(int(*Stress::duration(1800)), 1800);
    // A length that is not on offer, such as two minutes, gives no value and is not rounded to a
    // neighbour.
    EXPECT_FALSE(Stress::duration(120).has_value());
}

// The rows feed one detector in order, and each depends on the state left by those before it.
// Inserting or moving a row changes what the later ones should expect.
TEST(ThrottleDetectorTest, WarmupHysteresisAndTheGapBetweenEvents) {
    struct Step {
        double at, score, temp;
        bool kernel, event, on;
    };
    // Limit 95: near from 92 °C.
    const Step steps[] = {
        {10, 2000, 99, false, false, false}, // warm-up: not even the best score counts
        {15, 1000, 80, false, false, false}, // best 1000
        {16, 800, 91, false, false, false},  // 20 % down but not near the limit
        {17, 800, 92, false, true, true},    // near: an event
        {18, 700, 95, false, false, true},   // still on: no second event
        {19, 900, 95, false, false, true},   // 10 % down: between the thresholds, stays on
        {20, 960, 95, false, false, false},  // within 5 %: off, whatever the temperature
        {25, 800, 94, false, false, true},   // on again within 30 s of the event: no event
        {30, 1000, 70, false, false, false},
        {48, 800, 0, true, true, true},  // the kernel's word without a temperature, 31 s later
        {49, 0, 99, false, false, true}, // no work counted: nothing changes
    };
    ThrottleDetector d;
    // With the start at 0 the times in the table are seconds into the run. The 30 seconds between
    // events count from the last event and not from the last switch-on: at 48 the event at 17 is
    // 31 s back, though throttling began again at 25.
    d.startedAt = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(d.update(s.score, s.temp, 95, s.at, s.kernel), s.event) << s.at;
        EXPECT_EQ(d.isThrottling, s.on) << s.at;
    }
    // The 2000 of the warm-up is left out. If it counted, the later scores of about 1000 would
    // look like a drop to half.
    EXPECT_EQ(d.bestScore, 1000);
}

TEST(ThrottleDetectorTest, KernelClocks) {
    Platform::CpuClocks c;
    c.currentKHz = {1800000, 3000000, 1000000};
    c.baseKHz = 2000000;
    EXPECT_FALSE(Stress::clocksThrottled(c, std::nullopt, {1, 1, 0})); // mean 2.4 GHz of the loaded two
    // Now only the first processor counts as loaded, and its 1.8 GHz lies below the 2.0 GHz base
    // clock. A load of 0.2 is too small to bring in the 3 GHz of the second.
    EXPECT_TRUE(Stress::clocksThrottled(c, std::nullopt, {1, 0.2, 0}));
    c.baseKHz.reset();
    // Without a base clock there is nothing to compare with, so slow clocks alone prove nothing.
    EXPECT_FALSE(Stress::clocksThrottled(c, std::nullopt, {1, 0.2, 0}));
    c.throttleEvents = 5;
    EXPECT_FALSE(Stress::clocksThrottled(c, 5, {}));
    // A counter that has grown since the last reading is enough by itself, even with no loads
    // given; an equal count is old news.
    EXPECT_TRUE(Stress::clocksThrottled(c, 4, {}));
}

// The kernel's files as a processor with two cores exposes them.
TEST(ThrottleDetectorTest, ReadsTheKernelCountersAndClocksUnderItsRoot) {
    QTemporaryDir sys;
    auto put = [&](const QString& rel, const QByteArray& text) { writeFixture(sys.filePath(rel), text); };
    put("devices/system/cpu/cpu0/cpufreq/base_frequency", "2400000\n");
    put("devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "4800000\n");
    put("devices/system/cpu/cpu0/cpufreq/scaling_cur_freq", "3900000\n");
    put("devices/system/cpu/cpu1/cpufreq/scaling_cur_freq", "garbage\n");
    put("devices/system/cpu/cpu0/thermal_throttle/core_throttle_count", "3\n");
    put("devices/system/cpu/cpu0/thermal_throttle/package_throttle_count", "4\n");
    put("devices/system/cpu/cpu1/thermal_throttle/core_throttle_count", "1\n");
    // The variable points the reader at the temporary folder and is removed right after the one
    // call, so later tests see the real system again.
    qputenv("RURODIDA_SYSFS", sys.path().toUtf8());
    const Platform::CpuClocks c = Platform::readCpuClocks();
    qunsetenv("RURODIDA_SYSFS");
    EXPECT_EQ(c.baseKHz.value_or(0), 2400000); // the base clock, not the boost ceiling
    // An unreadable clock becomes 0 and keeps its place, so that positions in the list still match
    // the processors.
    EXPECT_EQ(c.currentKHz, (QList<double>{3900000, 0}));
    // The core and package counters of both processors are added up: 3 + 4 + 1.
    EXPECT_EQ(c.throttleEvents.value_or(0), 8u);
}

TEST(StressGPUWorkersTest, TuningKeepsDispatchesBetweenFiveMillisecondsAndHalfASecond) {
    // Over half a second the size is quartered, but not below 64: 1024 becomes 256, and 65 would
    // be 16 and becomes 64. Under 5 ms it is doubled up to 65536. Exactly 5 ms, like 0.1 s,
    // changes nothing.
    const std::tuple<uint32_t, double, uint32_t> cases[] = {
        {1024, 0.6, 256},      {64, 0.9, 64},       {65, 0.6, 64},
        {259, 0.6, 64},        {1024, 0.001, 2048}, {65535, 0.001, 65536},
        {65536, 0.001, 65536}, {1024, 0.1, 1024},   {1024, 0.005, 1024}};
    for (auto [before, seconds, after] : cases)
        EXPECT_EQ(StressGPUWorkers::tune(before, seconds), after) << before << " " << seconds;
}

struct Timing {
    double seconds;
    const char* clock;
    const char* phrase;
};

TEST(StressTimingTest, ClockAndPhrase) {
    // The clock rounds to whole seconds and shows hours only from 3600 on, so 3599.5 becomes
    // 1:00:00. The phrase goes over to minutes at 60 unrounded seconds: 59.5 is still "60
    // seconds", while 89 is 1.48 minutes and rounds to one.
    const Timing cases[] = {{-3, "0:00", "-3 seconds"},      {59.5, "1:00", "60 seconds"},
                            {59.4, "0:59", "59 seconds"},    {89, "1:29", "1 minute"},
                            {90, "1:30", "2 minutes"},       {245, "4:05", "4 minutes"},
                            {3599.4, "59:59", "60 minutes"}, {3599.5, "1:00:00", "60 minutes"}};
    for (const Timing& t : cases) {
        EXPECT_EQ(StressTiming::clock(t.seconds), t.clock) << t.seconds;
        if (t.seconds >= 0) EXPECT_EQ(StressTestTiming::phrase(t.seconds), t.phrase) << t.seconds;
    }
}

// The average is set to the last score. The temperature and fan speed have fractions on purpose:
// the texts round 88.5 up to 89 °C but cut 5400.7 down to 5400 RPM.
StressResult resultOf(StressStopReason reason, double best, double last, double seconds = 300) {
    StressResult r;
    r.reason = reason;
    r.bestScore = best;
    r.lastScore = last;
    r.averageScore = last;
    r.actualDuration = seconds;
    r.maxCPUTemp = 88.5;
    r.maxFanRPM = 5400.7;
    return r;
}

TEST(StressVerdictTest, TitlesVerdictsAndAdvice) {
    ThrottleDetector calm, hot;
    hot.isThrottling = true;
    struct Case {
        StressResult r;
        ThrottleDetector d;
        const char* title;
        const char* verdictStart;
    };
    // A finish counts as slowed when the last score is more than 10 % below the best, so 890 of
    // 1000 is and 900 is not. A detector that is still throttling gives the same title even at 0
    // %. A full-speed finish after 20 seconds is still named as one minute.
    const Case cases[] = {
        {resultOf(StressStopReason::finished, 1000, 890), calm,
         "Finished — your computer slowed down to stay cool",
         "It reached 89 °C with the fans at 5400 RPM and finished about 11 % slower"},
        {resultOf(StressStopReason::finished, 1000, 900, 60), calm,
         "Finished — your computer held full speed for 1 minute",
         "It reached 89 °C with the fans at 5400 RPM and kept the same speed"},
        {resultOf(StressStopReason::finished, 1000, 1000, 20), calm,
         "Finished — your computer held full speed for 1 minute", "It reached"},
        {resultOf(StressStopReason::finished, 1000, 1000), hot,
         "Finished — your computer slowed down to stay cool",
         "It reached 89 °C with the fans at 5400 RPM and finished about 0 % slower"},
        {resultOf(StressStopReason::stoppedByUser, 1000, 1000, 59.6), calm, "Stopped after 60 seconds",
         "You stopped the test early. It reached 89 °C with the fans at 5400 RPM."},
        {resultOf(StressStopReason::stoppedByUser, 1000, 1000, 120), calm, "Stopped after 2 minutes",
         "You stopped"},
        {resultOf(StressStopReason::tooHot, 1000, 1000), calm, "Stopped early — it got too hot",
         "The test reached 89 °C and stopped itself"},
        {resultOf(StressStopReason::batteryLow, 1000, 1000), calm, "Stopped to protect your battery",
         "The battery dropped below 20 % while unplugged"},
        {resultOf(StressStopReason::appQuit, 1000, 1000), calm, "Stopped because Rurodida quit",
         "All load was released"},
        {resultOf(StressStopReason::failed, 0, 0), calm, "The test couldn't run",
         "Something stopped the workers"},
    };
    for (const Case& c : cases) {
        const StressVerdictText t = StressVerdict::make(c.r, c.d);
        EXPECT_EQ(t.title, c.title);
        EXPECT_TRUE(t.verdict.startsWith(c.verdictStart)) << t.verdict.toStdString();
    }
    EXPECT_TRUE(StressVerdict::make(resultOf(StressStopReason::appQuit, 1, 1), calm).advice.isEmpty());
    // A highest temperature of 0 means that no reading was had, and the text then says "unknown"
    // instead of 0 °C.
    StressResult bare = resultOf(StressStopReason::tooHot, 0, 0);
    bare.maxCPUTemp = 0;
    bare.maxFanRPM = 0;
    EXPECT_TRUE(StressVerdict::make(bare, calm).verdict.startsWith("The test reached unknown and stopped"));
}

// Without a temperature sensor a falling score is not called a slowdown to stay cool; the
// throttle detector alone still is.
TEST(StressVerdictTest, NoSensorNamesNoHeat) {
    ThrottleDetector calm, hot;
    hot.isThrottling = true;
    // 830 against a best of 1000 is a fall of 17 %, well past the border for a slowdown, so only
    // the missing temperature keeps heat out of the title.
    StressResult r = resultOf(StressStopReason::finished, 1000, 830);
    r.maxCPUTemp = 0;
    const StressVerdictText t = StressVerdict::make(r, calm);
    EXPECT_EQ(t.title, "Finished — the speed fell, cause unknown");
    EXPECT_TRUE(t.verdict.startsWith("It finished about 17 % slower than it started, but this computer "
                                     "reports no processor temperature"))
        << t.verdict.toStdString();
    EXPECT_FALSE(t.title.contains("cool") || t.verdict.contains("unknown") ||
                 t.advice.contains("slows the chip"));
    EXPECT_EQ(StressVerdict::make(r, hot).title, "Finished — your computer slowed down to stay cool");
    // A single reading, even a mild 71 °C, is enough for the same fall to be put down to heat
    // again.
    r.maxCPUTemp = 71;
    EXPECT_EQ(StressVerdict::make(r, calm).title, "Finished — your computer slowed down to stay cool");
}

TEST(StressVerdictTest, TheSingleCoreNoteOnlyForACalmFinishOrUserStop) {
    const QString note =
        "Remember this was a single-core test: use “All cores” to test the cooling properly.";
    ThrottleDetector calm;
    const std::tuple<StressStopReason, StressWorkload, double, bool> cases[] = {
        {StressStopReason::finished, StressWorkload::cpu, 1000, true},
        {StressStopReason::stoppedByUser, StressWorkload::both, 1000, true},
        {StressStopReason::finished, StressWorkload::cpu, 800, false}, // slowed
        {StressStopReason::finished, StressWorkload::gpu, 1000, false},
        {StressStopReason::tooHot, StressWorkload::cpu, 1000, false},
        {StressStopReason::batteryLow, StressWorkload::cpu, 1000, false},
        {StressStopReason::appQuit, StressWorkload::cpu, 1000, false}};
    // The advice is compared with the note as a whole, so the expected value also says whether
    // some other advice, or none, takes its place. In the row with 800 the 20 % fall brings advice
    // of its own.
    for (auto [reason, workload, last, noted] : cases) {
        StressResult r = resultOf(reason, 1000, last);
        r.load = StressCPULoad::single;
        r.workload = workload;
        EXPECT_EQ(StressVerdict::make(r, calm).advice == note, noted)
            << Stress::rawValue(reason).toStdString();
    }
}

// The samples lie one second apart from a fixed start, so each has a time of its own and a peak
// can be traced back to the sample it came from.
StressSample sampleAt(int i, double temp, double score, double gpuScore = 0) {
    StressSample s;
    s.time = QDateTime::fromSecsSinceEpoch(1'800'000'000 + i);
    s.cpuTemp = temp;
    s.score = score;
    s.gpuScore = gpuScore;
    return s;
}

TEST(StressSeriesTest, ThinningKeepsPeaksForTemperatureAndEveryStepForScores) {
    QList<StressSample> samples;
    // One more than the 240 points a line may have, so the step becomes 2 and 121 points remain,
    // the last standing for a single sample.
    for (int i = 0; i < 241; ++i)
        samples << sampleAt(i, i == 7 ? 99 : 50, 10);
    QList<LineSample> t = StressSeries::temperature(samples);
    EXPECT_EQ(t.size(), 121);
    // Samples 6 and 7 form the fourth group. Its hottest value is kept together with that sample's
    // own time, so the peak is not moved to the start of the group.
    EXPECT_EQ(t[3].value, 99);
    EXPECT_EQ(t[3].date, samples[7].time);
    for (int i = 241; i < 2000; ++i)
        samples << sampleAt(i, 50, 10);
    // 2000 samples need a step of 9, as 8 would give 250 points; 2000 / 9 rounds up to 223.
    // Exactly 240 samples are not thinned at all.
    EXPECT_EQ(StressSeries::temperature(samples).size(), 223);
    EXPECT_EQ(StressSeries::temperature(samples.mid(0, 240)).size(), 240);
    EXPECT_TRUE(StressSeries::temperature({sampleAt(0, 0, 10), sampleAt(1, 0, 10)}).isEmpty()); // no sensor

    QList<StressSample> scores;
    // The last 20 processor scores are 0 and are dropped before the step is chosen. That leaves
    // 480 and a step of 2, so the points are 1, 3, 5 up to 479; with all 500 the step would be 3.
    for (int i = 0; i < 500; ++i)
        scores << sampleAt(i, 50, i < 480 ? i + 1 : 0, 3);
    const QList<LineSample> s = StressSeries::score(scores, StressWorkload::cpu);
    ASSERT_EQ(s.size(), 240);
    EXPECT_EQ(s[1].value, 3); // position 2
    EXPECT_EQ(s.last().value, 479);
    EXPECT_EQ(StressSeries::score(scores, StressWorkload::gpu).size(), 167); // 500 in steps of 3
}

TEST(StressSeriesTest, ReportLines) {
    StressResult r = resultOf(StressStopReason::finished, 1500, 1234.4);
    r.workers = 1;
    r.averageScore = 1234.4;
    r.actualDuration = 60;
    r.verdictTitle = "Title";
    r.verdict = "Verdict";
    r.advice = "Advice";
    // The average is rounded and grouped to 1,234, and one worker gives the singular "thread". The
    // advice is set but does not appear in the report.
    EXPECT_EQ(StressSeries::report(r, false, "27 Dec 2026, 20:00"),
              "Rurodida stress test — 27 Dec 2026, 20:00\nTitle\nVerdict\n"
              "Load: Processor (CPU), 1 thread, 1 minute\nScore: 1,234 passes/s (best second: 1,500)\n"
              "Hottest CPU sensor: 89 °C\nFans reached 5400 RPM\nSlowed down while hot: no");
    r.maxCPUTemp = 0;
    r.maxFanRPM = 0;
    r.maxGPUTemp = 70;
    r.workload = StressWorkload::gpu;
    r.gpuAverageScore = 12;
    r.workers = 0;
    // The first three lines, heading, title and verdict, are skipped. With no processor
    // temperature the graphics sensor takes the line, a fan speed of 0 drops the fans' line, and a
    // missing best score shows as a dash.
    EXPECT_EQ(StressSeries::report(r, true, "now").split('\n').mid(3),
              (QStringList{"Load: Graphics (GPU), 0 threads, 1 minute", "Score: 12 loads/s (best second: —)",
                           "Hottest GPU sensor: 70 °C", "Slowed down while hot: yes"}));
}

// A graphics device that takes a millisecond per dispatch.
class FakeDevice : public Platform::ComputeDevice {
public:
    explicit FakeDevice(std::shared_ptr<std::atomic<int>> calls) : calls(std::move(calls)) {}
    // The size is ignored: each dispatch takes about a millisecond whatever is asked. It reports
    // success until the shared counter reaches a million, which puts an end to a loop nobody
    // stops.
    bool dispatch(quint32, int) override {
        QThread::msleep(1);
        return ++*calls < 1'000'000;
    }
    std::shared_ptr<std::atomic<int>> calls;
};

std::shared_ptr<StressGPUWorkers> fakeGpu(bool works) {
    // The counter is made outside the opening function, so that each device opened by it goes on
    // with the same count.
    auto calls = std::make_shared<std::atomic<int>>(0);
    return std::make_shared<StressGPUWorkers>([works, calls] {
        Platform::ComputeOpening o;
        if (works) {
            o.device = std::make_unique<FakeDevice>(calls);
            o.name = "Fake GPU";
        } else {
            o.error = "This computer has no OpenGL-capable GPU.";
        }
        return o;
    });
}

class StressEngineRun : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Settings settings{dir.filePath("settings.json")};
    double clock = 100;
    StressTestEngine::Readings readings;
    bool kernel = false;
    QList<double> waits; // the limit of every wait, in order
    std::shared_ptr<StressGPUWorkers> gpu = fakeGpu(true);

    // The functions read the fixture's members at each call, so a test can change the clock or the
    // readings in the middle of a run. The graphics workers are copied in here instead, so a test
    // that replaces gpu must do so before calling this.
    std::unique_ptr<StressTestEngine> engine() {
        StressTestEngine::Options o;
        o.settings = &settings;
        o.readings = [this] { return readings; };
        o.clock = [this] { return clock; };
        o.now = [this] { return QDateTime::fromSecsSinceEpoch(qint64(clock)); };
        o.kernelThrottled = [this](const QList<double>&) { return kernel; };
        o.logicalCount = [] { return 2; };
        o.physicalCount = [] { return 2; };
        o.gpu = gpu;
        // No timer runs, so a sample is taken only when a test calls tickAt.
        o.timer = false;
        // The requested limit is noted for the tests but not used: the wait is on real time, up to
        // 200 steps of 10 ms, because the workers are real threads while the clock stands still.
        o.waitUntil = [this](const std::function<bool()>& done, double seconds) {
            waits << seconds;
            for (int i = 0; i < 200 && !done(); ++i)
                QThread::msleep(10);
        };
        return std::make_unique<StressTestEngine>(o);
    }

    // Seconds count from 100, the value the clock must have when start() is called; a test that
    // starts several runs has to set it back first.
    void tickAt(StressTestEngine& e, double seconds) {
        clock = 100 + seconds;
        e.tick();
    }
    // The charge is a fraction from 0 to 1, so 0.1 is the 10 % of the status text.
    static BatteryInfo battery(double percent, bool pluggedIn) {
        BatteryInfo b;
        b.present = true;
        b.percent = percent;
        b.isPluggedIn = pluggedIn;
        return b;
    }
};

TEST_F(StressEngineRun, StopRulesTakeHeatThenBatteryThenTime) {
    struct Case {
        double temp;
        BatteryInfo battery;
        double at;
        std::optional<StressStopReason> reason;
        const char* status;
    };
    // In the first two rows heat, battery and time would each end the run, and heat wins. A
    // battery at exactly 0.2 goes on, as does a low one that is plugged in. 94.9 is not rounded up
    // to the limit.
    const Case cases[] = {
        {95, battery(0.1, false), 60, StressStopReason::tooHot,
         "Stopped at 95 °C — your computer's limit is 95 °C."},
        {95.4, battery(0.1, false), 60, StressStopReason::tooHot,
         "Stopped at 95 °C — your computer's limit is 95 °C."},
        {94.9, battery(0.5, false), 30, std::nullopt, ""},
        {90, battery(0.1, false), 60, StressStopReason::batteryLow,
         "Stopped with 10% battery left, to make sure your computer doesn't switch off."},
        {90, battery(0.2, false), 30, std::nullopt, ""},
        {90, battery(0.1, true), 59.9, std::nullopt, ""},
        {0, battery(0.5, false), 60, StressStopReason::finished, "Finished — 1 minute at full load."},
    };
    for (const Case& c : cases) {
        auto e = engine();
        readings.sensors.cpuTemp = c.temp;
        readings.battery = c.battery;
        clock = 100;
        e->start(StressWorkload::cpu, StressCPULoad::single, 60);
        tickAt(*e, c.at);
        EXPECT_EQ(e->stopReason(), c.reason) << c.temp;
        if (c.reason) EXPECT_EQ(e->statusText(), c.status);
        // Rows without a stop reason leave the run going, so it is ended here before the next
        // engine starts.
        e->stop(StressStopReason::stoppedByUser);
    }
}

TEST_F(StressEngineRun, AGraphicsTemperatureAloneStopsTheRunAndTheLimitComesFromTheSetting) {
    settings.set("stressTest.maxTemp", 85.0);
    auto e = engine();
    readings.sensors.gpuTemp = 85.2;
    e->start(StressWorkload::cpu, StressCPULoad::single, 1800);
    EXPECT_EQ(e->temperatureLimit(), 85);
    tickAt(*e, 1);
    EXPECT_EQ(e->stopReason(), StressStopReason::tooHot);
    // Values out of range on either side, and a text, fall back to 95; the upper end, 100, is
    // itself accepted below. Each check builds a new engine, which reads the setting again.
    for (const QVariant& stored : {QVariant(59.9), QVariant(100.5), QVariant("hot")}) {
        settings.set("stressTest.maxTemp", stored);
        EXPECT_EQ(engine()->storedLimit(), 95) << stored.toString().toStdString();
    }
    settings.set("stressTest.maxTemp", 100);
    EXPECT_EQ(engine()->storedLimit(), 100);
}

TEST_F(StressEngineRun, AProcessorRunCountsRealPassesAndNeverWaitsForTheGraphicsSide) {
    auto e = engine();
    e->start(StressWorkload::cpu, StressCPULoad::all, 1800);
    EXPECT_EQ(e->workers(), 2);
    EXPECT_EQ(e->statusText(), "Every one of this computer's 2 threads is running flat out…");
    // The passes are real and need real time, while the engine's clock stays at one second. The
    // loop can therefore tick as often as needed without nearing the time limit.
    while (e->cpuScore() == 0) {
        QThread::msleep(5);
        tickAt(*e, 1);
    }
    e->stop(StressStopReason::stoppedByUser);
    // One wait with a limit of one second, for the processor threads alone; the graphics run below
    // asks for two seconds.
    EXPECT_EQ(waits, QList<double>{1.0});
    ASSERT_TRUE(e->result().has_value());
    EXPECT_GT(e->result()->bestScore, 0);
    EXPECT_EQ(e->result()->reason, StressStopReason::stoppedByUser);
    EXPECT_EQ(e->samples().last().gpuScore, 0);
    EXPECT_EQ(e->statusText(), e->result()->verdictTitle);
}

TEST_F(StressEngineRun, AGraphicsRunScoresDispatchesAndWaitsForItsLoop) {
    auto e = engine();
    e->start(StressWorkload::gpu, StressCPULoad::all, 1800);
    EXPECT_EQ(e->workers(), 0);
    EXPECT_EQ(e->statusText(), "The graphics processor is running flat out on an OpenGL compute job…");
    while (e->gpuScore() == 0) {
        QThread::msleep(5);
        tickAt(*e, 1);
    }
    // The two scores are kept apart, so a graphics run leaves the processor score at 0.
    EXPECT_EQ(e->samples().last().score, 0);
    e->stop(StressStopReason::stoppedByUser);
    EXPECT_EQ(waits, QList<double>{2.0});
    EXPECT_TRUE(gpu->finished());
    EXPECT_GT(e->result()->gpuAverageScore, 0);
    EXPECT_EQ(e->result()->reason, StressStopReason::stoppedByUser);
}

TEST_F(StressEngineRun, AGraphicsRunWithoutAGraphicsProcessorFails) {
    gpu = fakeGpu(false);
    auto e = engine();
    e->start(StressWorkload::gpu, StressCPULoad::all, 60);
    // The failure is known as soon as start() returns, with no tick needed: opening the device
    // gave an error and no processor threads were asked for.
    EXPECT_FALSE(e->running());
    EXPECT_EQ(e->stopReason(), StressStopReason::failed);
    EXPECT_EQ(e->statusText(), "The test couldn't run");
    EXPECT_EQ(gpu->errorText().value_or(""), "This computer has no OpenGL-capable GPU.");
    // Both at once goes on with the processor alone.
    e->start(StressWorkload::both, StressCPULoad::single, 60);
    EXPECT_TRUE(e->running());
    EXPECT_EQ(e->statusText(), "1 processor thread and the graphics processor are running flat out…");
    e->stop(StressStopReason::stoppedByUser);
    EXPECT_EQ(e->stopReason(), StressStopReason::stoppedByUser);
}

TEST_F(StressEngineRun, SamplesAreCappedAndANewStartClearsTheLastRun) {
    auto e = engine();
    readings.sensors.fans = {Fan{0, 2000, 1000, 6000}, Fan{1, 2500, 1000, 5000}};
    readings.sensors.cpuTemp = 70;
    kernel = true;
    // A length of a million seconds keeps the 2001 ticks below from ending the run on time, and 70
    // °C stays under the limit.
    e->start(StressWorkload::cpu, StressCPULoad::single, 1e6);
    for (int i = 1; i <= 2001; ++i)
        tickAt(*e, i);
    EXPECT_EQ(e->samples().size(), 2000);
    // The sample of the first tick, at clock 101, is the one dropped when the 2001st arrives, so
    // the list now starts at 102.
    EXPECT_EQ(e->samples().first().time, QDateTime::fromSecsSinceEpoch(102));
    // A sample takes the faster fan, 2500. The highest possible speed is looked up separately and
    // comes from the other fan, 6000.
    EXPECT_EQ(e->samples().last().fanRPM, 2500);
    e->stop(StressStopReason::stoppedByUser);
    EXPECT_EQ(e->result()->fanMax, 6000);
    EXPECT_EQ(e->result()->maxCPUTemp, 70);
    e->start(StressWorkload::cpu, StressCPULoad::all, 60);
    EXPECT_TRUE(e->samples().isEmpty());
    EXPECT_FALSE(e->result().has_value());
    EXPECT_FALSE(e->throttling());
    EXPECT_EQ(e->cpuScore(), 0);
    EXPECT_EQ(e->workers(), 2);
    e->stop(StressStopReason::appQuit);
    EXPECT_EQ(e->result()->verdictTitle, "Stopped because Rurodida quit");
    e->stop(StressStopReason::appQuit); // no run: nothing
    EXPECT_EQ(e->stopReason(), StressStopReason::appQuit);
}

TEST(StressCPUWorkersTest, TwoThreadsCountPassesAndEndOnStop) {
    StressCPUWorkers w;
    w.start(2);
    while (w.passes() < 8)
        QThread::msleep(1);
    // The workers add their passes in fours, so a total read while they run is still a multiple of
    // four.
    EXPECT_EQ(w.passes() % 4, 0u);
    w.requestStop();
    // The count is read only after both threads have ended, since a thread may finish its current
    // batch after being asked to stop.
    while (!w.allFinished())
        QThread::msleep(1);
    const uint64_t after = w.passes();
    QThread::msleep(5);
    EXPECT_EQ(w.passes(), after);
}

// The software renderer stands in for a graphics processor when asked for by name.
TEST(StressGPUWorkersTest, TheSoftwareRendererDispatchesWhenAskedFor) {
    // Set before prepare(), which is where the device is chosen. A machine that lacks the renderer
    // skips the test with the reason given and does not fail it.
    qputenv("RURODIDA_STRESS_GPU", "software");
    StressGPUWorkers gpu;
    if (!gpu.prepare()) GTEST_SKIP() << gpu.errorText().value_or("").toStdString();
    EXPECT_TRUE(gpu.deviceName()->endsWith(" (software renderer — runs on the processor)"));
    ASSERT_TRUE(gpu.start());
    // Start-up takes an unknown time, so the first dispatch is given up to two seconds, and so is
    // the end of the loop after the stop request.
    for (int i = 0; i < 200 && gpu.dispatches() == 0; ++i)
        QThread::msleep(10);
    EXPECT_GT(gpu.dispatches(), 0u);
    gpu.requestStop();
    for (int i = 0; i < 200 && !gpu.finished(); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(gpu.finished());
    qunsetenv("RURODIDA_STRESS_GPU");
    // A new object is needed because the first has already opened its device. Either outcome is
    // accepted, as the machine may or may not have a graphics processor.
    StressGPUWorkers hardwareOnly;
    // Without the variable only a graphics processor of its own counts.
    if (!hardwareOnly.prepare())
        EXPECT_EQ(hardwareOnly.errorText().value_or(""), "This computer has no OpenGL-capable GPU.");
    else
        EXPECT_FALSE(hardwareOnly.deviceName()->contains("software renderer"));
}

} // namespace
