/*
 * Feeds AlertEngine made-up readings and app groups and checks which events it records, in what
 * words and in what order. A test builds a fixture, leaves on just the rules it is about, calls
 * evaluate or evaluateApps and moves the fixture's clock in between, so hours pass at once. The
 * engine keeps its history, cool-downs and running counts from call to call, so a scenario that
 * needs a clean start builds another fixture. Events are listed newest first. The Bluetooth tests
 * also wait on the event loop, because their events need not be there yet when evaluate returns.
 */
#include "Tests/Alerts/AlertFixture.h"

#include "Core/Bluetooth/DevicesPageRules.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Processes/ProcessTypes.h"
#include "Tests/Support/Wait.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(AlertEvaluate, MemoryPressureAndStrainOrder) {
    AlertFixture f;
    f.onlyRules({"memoryPressure", "lowDisk", "cpuHot", "ssdHealth"});
    AlertEngine::Readings r = calm();
    // Level 2 neither strains the engine nor posts anything; it takes the 4 set further down.
    r.pressure = 2;
    f.engine->evaluate(r);
    EXPECT_FALSE(f.engine->strained());
    EXPECT_TRUE(f.engine->events().isEmpty());

    r.pressure = 4;
    r.rootFree = 1e9;
    // The reading has to hold a drive before a field of it can be set through the arrow.
    r.firstSsd = SSDInfo{};
    r.firstSsd->mediaErrors = 3;
    f.engine->evaluate(r);
    EXPECT_EQ(f.engine->strained(), QString("Memory pressure is critical"));
    // Three rules fire in one call. The list is newest first, so memory pressure, which was judged
    // first, stands last. The same order ranks the strain: memory, then disk, then SSD.
    EXPECT_EQ(f.titles(), (QStringList{"SSD health warning", "Startup disk almost full",
                                       "Your computer is out of memory"}));
    f.advance(2);
    f.engine->evaluate(r); // the strain stays while the notification waits out its cool-down
    EXPECT_EQ(f.engine->strained(), QString("Memory pressure is critical"));
    EXPECT_EQ(f.engine->events().size(), 3);

    // The strain is worked out again at each evaluate from the rules that are on, not from the
    // recorded events. Switching off the top rule therefore uncovers the next condition that still
    // holds.
    f.settings.set("alert.memoryPressure.on", false);
    f.engine->evaluate(r);
    EXPECT_EQ(f.engine->strained(), QString("Startup disk is almost full"));
    f.settings.set("alert.lowDisk.on", false);
    f.engine->evaluate(r);
    EXPECT_EQ(f.engine->strained(), QString("SSD reports a problem"));
    f.engine->evaluate(calm());
    EXPECT_FALSE(f.engine->strained());
}

TEST(AlertEvaluate, DiskSpaceAndForecast) {
    AlertFixture f;
    f.onlyRules({"lowDisk", "diskForecast"});
    AlertEngine::Readings r;
    r.rootFree = 10'000'000'000.0; // exactly the default 10 GB: not below it
    f.engine->evaluate(r);
    EXPECT_TRUE(f.engine->events().isEmpty());
    // One byte under the limit is enough to fire, although the text rounds 9.999999999 to "10.0
    // GB". Sizes here are decimal gigabytes. The forecast rule is on as well but stays silent,
    // since this fixture has no trend.
    r.rootFree = 9'999'999'999.0;
    f.engine->evaluate(r);
    ASSERT_EQ(f.engine->events().size(), 1);
    EXPECT_EQ(f.engine->events().first().body,
              "Only 10.0 GB left. Open Rurodida → Storage to see what's using space.");

    AlertFixture g;
    g.onlyRules({"diskForecast"});
    AlertEngine::Readings big;
    big.rootFree = 100e9;
    g.trend = -50'000'000.0; // exactly the limit: no forecast
    g.engine->evaluate(big);
    EXPECT_TRUE(g.engine->events().isEmpty());
    // 100e9 bytes free at 10e9 lost per day gives 10 days. With a threshold of 10 that is not
    // below the limit, so nothing is posted; under the default of 14 the same reading fires.
    g.trend = -10e9; // 10 days left
    g.settings.set("alert.diskForecast.threshold", 10);
    g.engine->evaluate(big);
    EXPECT_TRUE(g.engine->events().isEmpty());
    // Removing the key brings back the default that the fixture registered, so the rule is judged
    // against 14 days again.
    g.settings.remove("alert.diskForecast.threshold"); // 14
    g.engine->evaluate(big);
    ASSERT_EQ(g.engine->events().size(), 1);
    EXPECT_EQ(g.engine->events().first().body, "Filling. Open Rurodida → Storage to see what grew.");

    // Once a day: the day key decides, not the half-hour cool-down.
    g.advance(3600);
    g.engine->evaluate(big);
    EXPECT_EQ(g.engine->events().size(), 1);
    // Ten past midnight on the next date. The clock is set outright rather than advanced, and the
    // new date alone allows a second forecast.
    g.clock = QDateTime(QDate(2024, 5, 7), QTime(0, 10), Qt::UTC);
    g.engine->evaluate(big);
    EXPECT_EQ(g.engine->events().size(), 2);
}

TEST(AlertEvaluate, Battery) {
    AlertFixture f;
    f.onlyRules({"batteryLow", "batteryCharged"});
    AlertEngine::Readings r = calm();
    r.battery.present = true;
    // The charge is a fraction, so 0.2 is 20 %, which is already low enough to fire. The time left
    // is in minutes: 95 becomes 1h 35m.
    r.battery.percent = 0.2;
    r.battery.timeRemaining = 95;
    f.engine->evaluate(r);
    ASSERT_EQ(f.engine->events().size(), 1);
    EXPECT_EQ(f.engine->events().first().title, "Battery at 20%");
    EXPECT_EQ(f.engine->events().first().body, "About 1h 35m left. Plug in soon.");

    AlertFixture g;
    g.onlyRules({"batteryLow"});
    // A negative time means there is no estimate. The sentence about the time is then left out and
    // the advice stands alone.
    r.battery.timeRemaining = -1;
    g.engine->evaluate(r);
    ASSERT_EQ(g.engine->events().size(), 1);
    EXPECT_EQ(g.engine->events().first().body, "Plug in soon.");

    AlertFixture h;
    h.onlyRules({"batteryLow", "batteryCharged"});
    // The reading is carried over from above with a new charge and the charger connected. Both
    // battery rules are on, yet just the charged one answers at 80 %.
    r.battery.percent = 0.8;
    r.battery.isPluggedIn = true;
    h.engine->evaluate(r);
    ASSERT_EQ(h.engine->events().size(), 1);
    EXPECT_EQ(h.engine->events().first().title, "Battery at 80% — you can unplug");
    // Charge and charger still match the charged rule, but without a battery present they must not
    // count, however much time has gone by.
    r.battery.present = false;
    h.advance(4000);
    h.engine->evaluate(r);
    EXPECT_EQ(h.engine->events().size(), 1);
}

TEST(AlertEvaluate, HeatHoldsForTwoMinutes) {
    AlertFixture f;
    f.onlyRules({"cpuHot"});
    AlertEngine::Readings r = calm();
    r.cpuTemp = 95.7;
    for (int i = 0; i <= 60; ++i) { // 0 … 120 s
        f.engine->evaluate(r);
        // The last round does not move the clock, so the loop ends on a look at exactly 120 s (60
        // steps of 2 s). That is not yet longer than two minutes, so neither the event nor the
        // strain appears.
        if (i < 60) f.advance(2);
    }
    EXPECT_TRUE(f.engine->events().isEmpty());
    EXPECT_FALSE(f.engine->strained());
    // At 121 s the heat has lasted long enough. The title cuts 95.7 down to 95 instead of rounding
    // it up to 96.
    f.advance(1);
    f.engine->evaluate(r);
    ASSERT_EQ(f.engine->events().size(), 1);
    EXPECT_EQ(f.engine->events().first().title, "Your computer is running hot (95°C)");
    EXPECT_EQ(f.engine->strained(), QString("CPU is very hot"));

    AlertFixture g;
    g.onlyRules({"cpuHot"});
    // Timeline in seconds: hot at 0, 94 degrees at 100, hot again at 102. The look at 202 is just
    // 100 s into the new spell, and the one at 223 is 121 s into it and fires. Had the dip been
    // ignored, 202 would have fired already.
    g.engine->evaluate(r);
    g.advance(100);
    r.cpuTemp = 94;
    g.engine->evaluate(r); // restarts the two minutes
    r.cpuTemp = 96;
    g.advance(2);
    g.engine->evaluate(r);
    g.advance(100);
    g.engine->evaluate(r);
    EXPECT_TRUE(g.engine->events().isEmpty());
    g.advance(21);
    g.engine->evaluate(r);
    EXPECT_EQ(g.engine->events().size(), 1);
}

TEST(AlertEvaluate, OnlyTheFirstDriveIsExamined) {
    SSDInfo cool, hot;
    cool.temperature = 40;
    hot.temperature = 80;
    SystemMonitor monitor;
    monitor.setSsds({cool, hot});
    AlertFixture f;
    f.onlyRules({"ssdHot"});
    // The hot drive is second in the list, so its 80 degrees go unnoticed.
    f.engine->evaluate(AlertEngine::readingsOf(monitor));
    EXPECT_TRUE(f.engine->events().isEmpty());
    monitor.setSsds({[] {
        SSDInfo d;
        d.temperature = 70;
        return d;
    }()});
    // The readings are taken from the monitor anew after its drives were replaced. A first drive
    // at exactly 70 degrees fires, so the limit itself counts as hot.
    f.engine->evaluate(AlertEngine::readingsOf(monitor));
    ASSERT_EQ(f.engine->events().size(), 1);
    EXPECT_EQ(f.engine->events().first().title, "SSD is hot (70°C)");
}

TEST(AlertEvaluate, BluetoothBatteries) {
    AlertFixture f;
    f.onlyRules({"btLow"});
    // Of these, Left at 12 and Pad at 15 are low. Right at 40 is above the general level, a charge
    // of 0 counts as no reading, and a device that is not connected is passed over.
    f.devices = {{"Buds", "AA-BB", true, {{"Left", 12}, {"Right", 40}}},
                 {"Mouse", "", true, {{"Battery", 0}}},   // not read
                 {"Keys", "CC", false, {{"Battery", 3}}}, // not connected
                 {"Pad", "", true, {{"Battery", 15}}}};
    f.engine->evaluate(calm());
    Wait::until([&] { return f.engine->events().size() >= 2; });
    f.advance(1);
    // Lets queued work run once more, so that an unwanted third event would show up in the exact
    // comparison below.
    QCoreApplication::processEvents();
    ASSERT_EQ(f.titles(), (QStringList{"Pad battery at 15%", "Buds battery at 12%"}));
    // A device with named parts says which one is low. Pad's single "Battery" entry is not worth
    // naming, so its body holds the advice alone.
    EXPECT_EQ(f.engine->events()[1].body, "Left is running low. Charge it soon.");
    EXPECT_EQ(f.engine->events()[0].body, "Charge it soon.");

    // Not again before 600 s; then an own level of 50 lets both earbuds fire under their keys.
    f.settings.set("bt.low.aa-bb", 50);
    // With the second added above, this look comes 301 s after the first, too early to read the
    // devices again. The next one comes at 602 s. The own level is stored under the address in
    // lower case, and Right at 40 is below its 50.
    f.advance(300);
    f.engine->evaluate(calm());
    f.advance(301);
    f.engine->evaluate(calm());
    Wait::until([&] { return f.engine->events().size() >= 3; });
    EXPECT_EQ(f.titles().first(), "Buds battery at 40%");
    EXPECT_EQ(f.engine->events().size(), 3); // Left and Pad wait out their cool-downs
}

TEST(AlertEvaluate, AHugeBluetoothLevelIsAPercentage) {
    // As an imported or hand-edited file holds it: kept as stored, it reads as 100 % when
    // compared with a level, and a level below any device's as 0 %.
    AlertFixture f;
    f.onlyRules({"btLow"});
    f.settings.set("alert.btLow.threshold", 1e300);
    f.devices = {{"Pad", "", true, {{"Battery", 30}}}, {"Pen", "", true, {{"Battery", 100}}}};
    f.engine->evaluate(calm());
    // Taken as 100 %, the level catches both devices: Pad at 30 and also Pen at exactly 100.
    ASSERT_TRUE(Wait::until([&] { return f.engine->events().size() == 2; }));
    EXPECT_DOUBLE_EQ(f.engine->generalBluetoothLevel(), 1e300);
    // With 0 as the first argument the general level applies, as the label says too. Neither 1e300
    // nor NaN fits an int, and a plain cast of them would be undefined in C++, so the value has to
    // be brought into 0 to 100 first; NaN ends at 0.
    EXPECT_EQ(DevicesPageRules::threshold(0, 1e300), 100);
    EXPECT_EQ(DevicesPageRules::threshold(0, -1e300), 0);
    EXPECT_EQ(DevicesPageRules::threshold(0, std::nan("")), 0);
    EXPECT_EQ(DevicesPageRules::thresholdLabel(0, 1e300), "Alert: general (100%)");
}

TEST(AlertEvaluate, BackgroundSamplesOnlyWithAnAppRuleOn) {
    AlertFixture f;
    f.onlyRules({});
    int samples = 0;
    auto sample = [&] { ++samples; };
    f.engine->evaluate(calm(), sample);
    EXPECT_EQ(samples, 0);
    f.settings.set("alert.appMemoryGrowth.on", true);
    // The first look after an app rule is switched on samples at once. After that a sample needs
    // more than 30 s since the last one: none at 30, one at 31.
    f.engine->evaluate(calm(), sample);
    EXPECT_EQ(samples, 1);
    f.advance(30);
    f.engine->evaluate(calm(), sample);
    EXPECT_EQ(samples, 1);
    f.advance(1);
    f.engine->evaluate(calm(), sample);
    EXPECT_EQ(samples, 2);
}

namespace {
// Takes the load as a percentage of one core, as the alert text shows it, and stores it as a share
// of the whole machine: 100 becomes 12.5. Without an icon the group is "bare", which the engine
// judges more strictly at the threshold. The name equals the id.
AppGroup app(const QString& id, double percentOfOneCore, bool icon = true, double memory = 0) {
    AppGroup g;
    g.id = id;
    g.name = id;
    g.cpu = percentOfOneCore / 8; // the fixture's 8 cores
    g.memory = memory;
    if (icon) g.iconPath = "/usr/share/applications/" + id + ".desktop";
    return g;
}
} // namespace

TEST(AlertApps, SustainedLoad) {
    AlertFixture f;
    f.onlyRules({"appCPU"});
    // Five minutes at 2 s per sample are 150 samples. The loop gives 149, and the call after it
    // supplies the last.
    for (int i = 1; i < 150; ++i) {
        f.engine->evaluateApps({app("busy", 100)}, 2);
        f.advance(2);
    }
    EXPECT_TRUE(f.engine->events().isEmpty());
    f.engine->evaluateApps({app("busy", 100)}, 2);
    ASSERT_EQ(f.engine->events().size(), 1);
    EXPECT_EQ(f.engine->events().first().title, "busy is keeping the CPU busy");
    EXPECT_EQ(f.engine->events().first().body,
              "100% of one CPU core for over 5 minutes. Open Rurodida → Processes to quit it.");

    // One sample below the threshold starts the count again.
    AlertFixture g;
    g.onlyRules({"appCPU"});
    for (int i = 0; i < 149; ++i)
        g.engine->evaluateApps({app("busy", 100)}, 2);
    // The clock stands still here: samples are counted, not elapsed time. Without the reset at 79
    // the two calls after the loop would have reached 151 and fired.
    g.engine->evaluateApps({app("busy", 79)}, 2);
    g.engine->evaluateApps({app("busy", 100)}, 2);
    EXPECT_TRUE(g.engine->events().isEmpty());
}

TEST(AlertApps, SamplesNeededFollowTheInterval) {
    // Samples needed are 300 s divided by the interval. Intervals under one second count as one
    // second, which also keeps 0 from dividing, and an interval longer than five minutes still
    // needs one sample.
    const std::pair<double, int> table[] = {{0.5, 300}, {0, 300}, {30, 10}, {400, 1}};
    for (const auto& [interval, needed] : table) {
        AlertFixture f;
        f.onlyRules({"appCPU"});
        for (int i = 1; i < needed; ++i)
            f.engine->evaluateApps({app("busy", 200)}, interval);
        EXPECT_TRUE(f.engine->events().isEmpty()) << interval;
        f.engine->evaluateApps({app("busy", 200)}, interval);
        EXPECT_EQ(f.engine->events().size(), 1) << interval;
    }
}

TEST(AlertApps, ExactlyAtTheThreshold) {
    AlertFixture f;
    f.onlyRules({"appCPU"});
    // At an interval of 400 s one sample decides. At exactly 80 the group with an icon fires and
    // the bare one does not.
    f.engine->evaluateApps({app("icon", 80, true), app("bare", 80, false)}, 400);
    ASSERT_EQ(f.engine->events().size(), 1);
    EXPECT_EQ(f.engine->events().first().title, "icon is keeping the CPU busy");
    // A bare group counts while above; at the threshold it is dropped, so it starts again at 1.
    AlertFixture g;
    g.onlyRules({"appCPU"});
    // Ten samples are needed at 30 s. If the drop to 80 had kept the first count, the nine that
    // follow would make ten and fire; since it starts over, one more is needed.
    g.engine->evaluateApps({app("bare", 90, false)}, 30);
    g.engine->evaluateApps({app("bare", 80, false)}, 30);
    for (int i = 0; i < 9; ++i)
        g.engine->evaluateApps({app("bare", 90, false)}, 30);
    EXPECT_TRUE(g.engine->events().isEmpty());
    g.engine->evaluateApps({app("bare", 90, false)}, 30);
    EXPECT_EQ(g.engine->events().size(), 1);
}

// Two processes of one name (two copies of a script) each get their alert, and each says which.
TEST(AlertApps, SameNamedAppsAreToldApart) {
    AlertFixture f;
    f.onlyRules({"appCPU", "appMemoryGrowth"});
    // The id carries the PID, so the engine tracks the copies apart although they share a name.
    auto script = [](qint32 pid, double load, double memory) {
        AppGroup g = app("pid:" + QString::number(pid), load, false, memory);
        g.name = "backup.py";
        g.mainPid = pid;
        return g;
    };
    // The 400 s interval lets the CPU rule fire on this one sample, while the memory figures
    // become the starting point for growth. In the next call the load is 0 and memory is up 2.0e9
    // bytes, so just the growth rule adds events.
    f.engine->evaluateApps({script(40, 200, 1.0e9), script(41, 200, 1.0e9), app("alone", 0, true, 1.0e9)},
                           400);
    f.advance(26);
    f.engine->evaluateApps({script(40, 0, 3.0e9), script(41, 0, 3.0e9), app("alone", 0, true, 3.0e9)}, 2);
    QStringList titles;
    for (const auto& e : f.engine->events())
        titles << e.title;
    // Sorted because the order of the events is not what is tested. "alone" shares its name with
    // no other group, so its title has no PID.
    titles.sort();
    EXPECT_EQ(titles,
              QStringList({"alone keeps using more memory", "backup.py (PID 40) is keeping the CPU busy",
                           "backup.py (PID 40) keeps using more memory",
                           "backup.py (PID 41) is keeping the CPU busy",
                           "backup.py (PID 41) keeps using more memory"}));
}

TEST(AlertApps, MemoryGrowth) {
    AlertFixture f;
    f.onlyRules({"appMemoryGrowth"});
    f.engine->evaluateApps({app("leak", 0, true, 1.0e9)}, 2);
    f.advance(26);
    f.engine->evaluateApps({app("leak", 0, true, 2.6e9)}, 2); // 1.6e9 is not above 1.5 GiB
    EXPECT_TRUE(f.engine->events().isEmpty());
    f.advance(26);
    // 1.5 GiB is 1,610,612,736 bytes. Growth is now 1.7e9, shown as 1.58 because this text divides
    // by 1024 three times; 2.7e9 likewise reads 2.51.
    f.engine->evaluateApps({app("leak", 0, true, 2.7e9)}, 2);
    ASSERT_EQ(f.engine->events().size(), 1);
    EXPECT_EQ(f.engine->events().first().title, "leak keeps using more memory");
    EXPECT_EQ(f.engine->events().first().body,
              "Up 1.58 GB in the last hour, now 2.51 GB. Restarting it will free the memory.");

    // Grown but below its peak: no alert until a new high.
    AlertFixture g;
    g.onlyRules({"appMemoryGrowth"});
    g.engine->evaluateApps({app("leak", 0, true, 1.0e9)}, 2);
    g.advance(26);
    g.engine->evaluateApps({app("leak", 0, true, 3.0e9)}, 2);
    ASSERT_EQ(g.engine->events().size(), 1);
    // 1900 s outlasts the half-hour cool-down, and the first sample is still less than an hour
    // old. Growth of 1.9e9 would be enough, so it is the earlier peak of 3.0e9 that holds the
    // alert back until 3.1e9.
    g.advance(1900);
    g.engine->evaluateApps({app("leak", 0, true, 2.9e9)}, 2);
    EXPECT_EQ(g.engine->events().size(), 1);
    g.advance(26);
    g.engine->evaluateApps({app("leak", 0, true, 3.1e9)}, 2);
    EXPECT_EQ(g.engine->events().size(), 2);

    // Under 500 MB nothing is tracked, however it grows.
    AlertFixture h;
    h.onlyRules({"appMemoryGrowth"});
    // With the limit this low, the growth of 0.3e9 bytes would fire were it not for the size
    // floor.
    h.settings.set("alert.appMemoryGrowth.threshold", 0.1);
    h.engine->evaluateApps({app("small", 0, true, 0.1e9)}, 2);
    h.advance(30);
    h.engine->evaluateApps({app("small", 0, true, 0.4e9)}, 2);
    EXPECT_TRUE(h.engine->events().isEmpty());
}
