// The health assessment fed plain readings: each check's boundaries, the score, the headline
// texts and the coverage line, and the thermal state read from a sysfs tree.
#include "Core/Monitor/HealthAssessment.h"
#include "CSMC/SMCConnection.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Platform/Kernel/ThermalState.h"
#include "Platform/SMC/SMCDrivers.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/MonitorFixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

namespace {

// A laptop with nothing wrong: battery at 96 %, fresh SSD, 30 % free, normal pressure, no swap.
HealthInput healthy() {
    // Most tests change a field or two of this input and read off the difference, so it has to
    // stay at exactly 100 points. It also fills ssds and rootVolume, which later tests reach
    // through ssds[0] and rootVolume-> without checking; leaving either empty would be undefined
    // behaviour there.
    HealthInput in;
    in.hasSampled = true;
    in.battery.present = true;
    in.battery.designCapacity = 5000;
    in.battery.maxCapacity = 4800;
    in.battery.cycleCount = 120;
    SSDInfo ssd;
    ssd.availableSpare = 100;
    ssd.spareThreshold = 10;
    in.ssds = {ssd};
    VolumeInfo root;
    root.total = 500e9;
    root.availableImportant = 150e9;
    root.isRoot = true;
    in.rootVolume = root;
    in.memory.measured = true;
    in.memory.pressureKnown = true;
    in.memory.swapKnown = true;
    // Pressure comes in the levels 1, 2 and 4, shown as Normal, Warning and Critical. The two
    // flags above act differently: without pressureKnown the whole memory check is unavailable,
    // without swapKnown it only lists swap as a missing part.
    in.memory.pressure = 1;
    in.sensors.cpuTemp = 55;
    return in;
}

// The result refers into the assessment passed in. When that is a temporary, as in
// check(HealthAssessment{in}, "disk"), it must be used within the same expression or copied into a
// HealthCheck; bound to a reference it would dangle.
const HealthCheck& check(const HealthAssessment& a, const QString& id) {
    for (const HealthCheck& c : a.checks)
        if (c.id == id) return c;
    // A missing id is recorded as a failure without ending the test, so the caller still needs
    // something to read. It is static because a local would be gone once the reference is used.
    static HealthCheck none;
    ADD_FAILURE() << "no check " << id.toStdString();
    return none;
}

TEST(HealthAssessmentTest, BeforeTheFirstSample) {
    // While hasSampled is false there are no checks, no score and no coverage line. Pending means
    // nothing has been read yet; a check whose value is missing after sampling is unavailable
    // instead.
    const HealthAssessment a{HealthInput{}};
    EXPECT_FALSE(a.ready);
    EXPECT_TRUE(a.checks.isEmpty());
    EXPECT_FALSE(a.score.has_value());
    EXPECT_EQ(a.worst(), ReadingHealth::pending);
    EXPECT_EQ(a.headline(), QString::fromUtf8("Checking your computer\u2026"));
    EXPECT_EQ(a.headlineDetail(), "The first readings arrive within a second or two.");
    EXPECT_FALSE(a.coverageLine().has_value());
}

TEST(HealthAssessmentTest, AHealthyLaptop) {
    const HealthAssessment a{healthy()};
    ASSERT_EQ(a.checks.size(), 6);
    QStringList ids;
    for (const HealthCheck& c : a.checks)
        ids.append(c.id);
    EXPECT_EQ(ids, (QStringList{"battery", "ssd", "disk", "memory", "thermal", "cputemp"}));
    // score is an optional, and comparing it with a number also fails when it is empty, so this
    // checks presence and value together. At 96 % the battery costs nothing, because points start
    // below 95 %.
    EXPECT_EQ(a.score, 100);
    EXPECT_EQ(a.headline(), "Your computer looks healthy");
    EXPECT_EQ(a.headlineDetail(), "Nothing Rurodida could measure is outside its normal range.");
    EXPECT_EQ(a.coverageLine(), QString("Score based on 4 of 4 score checks."));
    EXPECT_EQ(check(a, "battery").reading, QString::fromUtf8("96% of original capacity \u00B7 120 cycles"));
    EXPECT_EQ(check(a, "ssd").reading, QString::fromUtf8("100% life left \u00B7 0 B written"));
    EXPECT_EQ(check(a, "disk").reading, "150 GB free of 500 GB");
    EXPECT_EQ(check(a, "memory").reading, "Pressure: Normal");
    EXPECT_EQ(check(a, "thermal").reading, "System: Normal");
    EXPECT_EQ(check(a, "cputemp").reading, QString::fromUtf8("55 °C"));
    EXPECT_EQ(a.normal().size(), 6);
}

TEST(HealthAssessmentTest, ADesktopScoresFromThreeOfFour) {
    HealthInput in = healthy();
    // An empty BatteryInfo makes the check unavailable. It then drops out of the score instead of
    // costing points, so the score stays at 100 with 3 of 4 counted, while the headline becomes
    // more careful.
    in.battery = BatteryInfo{};
    HealthAssessment a{in};
    EXPECT_EQ(check(a, "battery").status, ReadingHealth::unavailable);
    EXPECT_EQ(check(a, "battery").reading, "No battery reported");
    EXPECT_EQ(a.score, 100);
    EXPECT_EQ(a.scoredCount(), 3);
    EXPECT_EQ(a.scoredTotal(), 4);
    EXPECT_EQ(a.headline(), "No concerns in measured readings");
    EXPECT_EQ(a.coverageLine(),
              QString::fromUtf8("Score based on 3 of 4 score checks \u00B7 1 of 6 readings couldn't "
                                "be fully measured on this computer."));
    in.sensors.cpuTemp.reset();
    a = HealthAssessment{in};
    EXPECT_EQ(check(a, "cputemp").reading, "No sensor exposed");
    EXPECT_EQ(a.coverageLine(),
              QString::fromUtf8("Score based on 3 of 4 score checks \u00B7 2 of 6 readings couldn't "
                                "be fully measured on this computer."));
}

// The battery costs 0.6 points for each percent below 95: at 80 % that is (95 − 80) × 0.6 = 9, at
// 69 % it is 15.6. The status has limits of its own, with 80 % still normal and 70 % still
// notable, so a normal battery can cost points.
TEST(HealthAssessmentTest, BatteryBoundaries) {
    struct Case {
        int max;
        ReadingHealth status;
        double points;
    };
    const Case cases[] = {
        {1000, ReadingHealth::normal, 0},   {1100, ReadingHealth::normal, 0}, // above design counts as 100 %
        {950, ReadingHealth::normal, 0},    {800, ReadingHealth::normal, 9},
        {790, ReadingHealth::notable, 9.6}, {700, ReadingHealth::notable, 15},
        {690, ReadingHealth::action, 15.6},
    };
    for (const Case& c : cases) {
        HealthInput in = healthy();
        in.battery.designCapacity = 1000;
        in.battery.maxCapacity = c.max;
        const HealthCheck b = check(HealthAssessment{in}, "battery");
        EXPECT_EQ(b.status, c.status) << c.max;
        EXPECT_NEAR(b.pointsLost, c.points, 1e-9) << c.max;
    }
    HealthInput in = healthy();
    in.battery.designCapacity = 1000;
    in.battery.maxCapacity = 650;
    // The maker's service rule is named only on its own hardware.
    EXPECT_EQ(
        check(HealthAssessment{in}, "battery").explanation,
        QString::fromUtf8("Your battery holds 65% of the charge it did when new. A battery below 80% is "
                          "usually due for service. It still works \u2014 it just runs for less time "
                          "between charges."));
    in.appleHardware = true;
    EXPECT_EQ(check(HealthAssessment{in}, "battery").explanation,
              QString::fromUtf8(
                  "Your battery holds 65% of the charge it did when new. Apple recommends service below "
                  "80%. It still works \u2014 it just runs for less time between charges."));
    in.battery.maxCapacity = 750;
    EXPECT_EQ(
        check(HealthAssessment{in}, "battery").explanation,
        "Your battery has lost some capacity over time, which is normal for lithium batteries. Apple "
        "recommends service below 80%. Nothing to do today; expect a little less time between charges.");
    in.appleHardware = false;
    EXPECT_EQ(
        check(HealthAssessment{in}, "battery").explanation,
        "Your battery has lost some capacity over time, which is normal for lithium batteries. A battery "
        "below 80% is usually due for service. Nothing to do today; expect a little less time between "
        "charges.");
    // A design capacity of 0 leaves nothing to divide by, so the check is unavailable although the
    // battery is present and reports a maximum of 750. The reading sets this apart from a machine
    // without a battery.
    in.battery.designCapacity = 0;
    const HealthCheck unknown = check(HealthAssessment{in}, "battery");
    EXPECT_EQ(unknown.status, ReadingHealth::unavailable);
    EXPECT_EQ(unknown.reading, "Capacity not reported");
}

TEST(HealthAssessmentTest, SSDPointsAndExplanations) {
    HealthInput in = healthy();
    // A critical warning costs 40 points and wear 0.3 for each percent used: 40 + 10 × 0.3 = 43,
    // which leaves 57.
    in.ssds[0].criticalWarning = 1;
    in.ssds[0].percentageUsed = 10;
    HealthAssessment a{in};
    EXPECT_EQ(check(a, "ssd").status, ReadingHealth::action);
    EXPECT_NEAR(check(a, "ssd").pointsLost, 43, 1e-9);
    EXPECT_EQ(check(a, "ssd").explanation, in.ssds[0].verdict().detail);
    EXPECT_EQ(a.score, 57);
    EXPECT_EQ(a.headline(), "Your computer needs attention");
    EXPECT_EQ(a.headlineDetail(), "SSD health needs attention.");

    in = healthy();
    in.ssds[0].percentageUsed = 40;
    a = HealthAssessment{in};
    EXPECT_EQ(check(a, "ssd").status, ReadingHealth::normal);
    EXPECT_EQ(a.score, 88) << "wear costs points even when normal";

    in.ssds[0].percentageUsed = 70;
    // Sizes are printed in decimal units, so 1.5e12 bytes reads as 1.5 TB; binary units would give
    // about 1.36.
    in.ssds[0].bytesWritten = 1.5e12;
    a = HealthAssessment{in};
    EXPECT_EQ(check(a, "ssd").status, ReadingHealth::notable);
    EXPECT_EQ(check(a, "ssd").reading, QString::fromUtf8("30% life left \u00B7 1.5 TB written"));

    // percentageUsed can pass 100 on a drive worn beyond its rated life. Life left stops at 0
    // instead of showing −30 %.
    in.ssds[0].percentageUsed = 130;
    EXPECT_TRUE(check(HealthAssessment{in}, "ssd").reading.startsWith("0% life left"));

    in.ssds[0].percentageUsed = 0;
    // Wear is 0 and no critical warning is set, so the spare alone decides here. Reaching the
    // threshold is enough for action; it need not fall below it.
    in.ssds[0].availableSpare = 10; // at the threshold
    EXPECT_EQ(check(HealthAssessment{in}, "ssd").status, ReadingHealth::action);

    in.ssds.clear();
    const HealthCheck none = check(HealthAssessment{in}, "ssd");
    EXPECT_EQ(none.status, ReadingHealth::unavailable);
    EXPECT_EQ(none.source, "The drive's own SMART data");
}

TEST(HealthAssessmentTest, StartupDiskRatios) {
    HealthInput in = healthy();
    // The limit for action is a tenth of the volume: 49e9 of 500e9 is 9.8 % and falls under it,
    // 50e9 is exactly 10 % and is only notable. The points are fixed steps, 15 and 6, not a slope
    // as for the battery.
    in.rootVolume->total = 500e9;
    in.rootVolume->availableImportant = 49e9;
    HealthCheck d = check(HealthAssessment{in}, "disk");
    EXPECT_EQ(d.status, ReadingHealth::action);
    EXPECT_EQ(d.pointsLost, 15);
    EXPECT_EQ(
        d.explanation,
        "Only 49.0 GB is free. The system needs room for updates, swap and snapshots; free some space soon.");
    in.rootVolume->availableImportant = 50e9;
    d = check(HealthAssessment{in}, "disk");
    EXPECT_EQ(d.status, ReadingHealth::notable);
    EXPECT_EQ(d.pointsLost, 6);
    in.rootVolume.reset();
    EXPECT_EQ(check(HealthAssessment{in}, "disk").reading, "Not read");
}

// Pressure costs 0, 6 or 15 points at levels 1, 2 and 4, and swap above 4e9 bytes adds 5, so level
// 2 with 5e9 costs 11. Such swap also lifts normal pressure to notable, while exactly 4e9 is still
// free. Swap that isn't known is left out whatever its value: level 4 with 5e9 then costs 15, not
// 20.
TEST(HealthAssessmentTest, MemoryPressureAndSwap) {
    struct Case {
        int pressure;
        bool swapKnown;
        double swap;
        ReadingHealth status;
        double points;
        const char* reading;
    };
    const Case cases[] = {
        {1, true, 5e9, ReadingHealth::notable, 5, "Pressure: Normal · 5.0 GB swapped"},
        {1, true, 4e9, ReadingHealth::normal, 0, "Pressure: Normal · 4.0 GB swapped"},
        {1, true, 0, ReadingHealth::normal, 0, "Pressure: Normal"},
        {2, true, 1.2e9, ReadingHealth::notable, 6, "Pressure: Warning · 1.2 GB swapped"},
        {2, true, 5e9, ReadingHealth::notable, 11, "Pressure: Warning · 5.0 GB swapped"},
        {4, true, 5e9, ReadingHealth::action, 20, "Pressure: Critical · 5.0 GB swapped"},
        {4, false, 5e9, ReadingHealth::action, 15, "Pressure: Critical · swap not read"},
        {1, false, 0, ReadingHealth::normal, 0, "Pressure: Normal · swap not read"},
    };
    for (const Case& c : cases) {
        HealthInput in = healthy();
        in.memory.pressure = c.pressure;
        in.memory.swapKnown = c.swapKnown;
        in.memory.swapUsed = c.swap;
        const HealthCheck m = check(HealthAssessment{in}, "memory");
        EXPECT_EQ(m.status, c.status) << c.reading;
        EXPECT_EQ(m.pointsLost, c.points) << c.reading;
        EXPECT_EQ(m.reading, QString::fromUtf8(c.reading));
        EXPECT_EQ(m.missingParts, c.swapKnown ? QStringList{} : QStringList{"swap"});
    }
    HealthInput in = healthy();
    in.memory.swapUsed = 5e9;
    EXPECT_TRUE(check(HealthAssessment{in}, "memory")
                    .explanation->startsWith("Your computer is using 5.0 GB of swap"));
    // swapUsed is still 5e9 but no longer counts as known. The check now has a status from its
    // pressure and a gap in its parts, so it stands in both lists at once; being a concern and
    // being incomplete don't exclude each other.
    in.memory.pressure = 4;
    in.memory.swapKnown = false;
    const HealthAssessment a{in};
    auto ids = [](const QList<HealthCheck>& l) {
        QStringList out;
        for (const HealthCheck& c : l)
            out.append(c.id);
        return out;
    };
    EXPECT_EQ(ids(a.concerns()), QStringList{"memory"});
    EXPECT_EQ(ids(a.incompletelyMeasured()), QStringList{"memory"});
    EXPECT_EQ(a.headlineDetail(), "Memory needs attention.");
    // Pressure is the part the check can't do without: once it is unknown, the level of 4 left in
    // the input is disregarded.
    in.memory.pressureKnown = false;
    EXPECT_EQ(check(HealthAssessment{in}, "memory").status, ReadingHealth::unavailable);
}

TEST(HealthAssessmentTest, TemperaturesChangeTheHeadlineNotTheScore) {
    HealthInput in = healthy();
    // 97.9 and 98 lie on either side of the action limit, which includes 98 itself. The score
    // leaves this check out, but the headline takes in unscored checks too, so "needs attention"
    // can stand beside a score of 100.
    in.sensors.cpuTemp = 97.9;
    HealthAssessment a{in};
    EXPECT_EQ(check(a, "cputemp").status, ReadingHealth::notable);
    EXPECT_EQ(a.score, 100);
    EXPECT_EQ(a.headline(), "One thing is worth a look");
    EXPECT_EQ(a.headlineDetail(), "CPU temperature is worth a look.");
    in.sensors.cpuTemp = 98;
    a = HealthAssessment{in};
    EXPECT_EQ(check(a, "cputemp").status, ReadingHealth::action);
    EXPECT_EQ(a.score, 100);
    EXPECT_EQ(a.headline(), "Your computer needs attention");

    // Three checks turn notable together: 3900 of 5000 is 78 %, below the battery's 80 %, and
    // neither 91 °C nor serious reaches action. From two concerns on, the headline counts them and
    // the detail needs the plural "are".
    in.sensors.cpuTemp = 91;
    in.thermal = ThermalState::serious;
    in.battery.maxCapacity = 3900; // 78 %
    a = HealthAssessment{in};
    EXPECT_EQ(a.headline(), "3 things are worth a look");
    EXPECT_EQ(a.headlineDetail(), "Battery, Cooling and CPU temperature are worth a look.");

    struct Case {
        ThermalState state;
        ReadingHealth status;
        const char* reading;
    };
    // Fair is still normal, so slight warmth raises no concern. The last row casts a number that
    // matches none of the states above it; such a value must read as Unknown and stay normal
    // instead of raising a false alarm.
    const Case cases[] = {
        {ThermalState::nominal, ReadingHealth::normal, "System: Normal"},
        {ThermalState::fair, ReadingHealth::normal, "System: Slightly warm"},
        {ThermalState::serious, ReadingHealth::notable, "System: Managing heat"},
        {ThermalState::critical, ReadingHealth::action, "System: Reducing performance"},
        {ThermalState(9), ReadingHealth::normal, "System: Unknown"},
    };
    for (const Case& c : cases) {
        HealthInput t = healthy();
        t.thermal = c.state;
        const HealthCheck h = check(HealthAssessment{t}, "thermal");
        EXPECT_EQ(h.status, c.status) << c.reading;
        EXPECT_EQ(h.reading, c.reading);
    }
}

TEST(HealthAssessmentTest, OnlyCoolingMeasuredAndNotable) {
    // Starting from an empty input leaves cooling as the one check with a value. It isn't scored,
    // so the score is an empty optional, not 100. The headline still names it, because a concern
    // goes before the lack of a score.
    HealthInput in;
    in.hasSampled = true;
    in.thermal = ThermalState::serious;
    const HealthAssessment a{in};
    EXPECT_FALSE(a.score.has_value());
    EXPECT_EQ(a.headline(), "One thing is worth a look");
    EXPECT_EQ(a.headlineDetail(), "Cooling is worth a look.");
    EXPECT_EQ(a.coverageLine(), QString("No score checks could be measured on this computer."));

    // What this bare machine gives: nothing at all measured.
    in.thermal = ThermalState::nominal;
    // With no concern left, the missing score takes over the headline. worst() is still normal,
    // since the five unavailable checks don't outrank the one normal reading.
    const HealthAssessment bare{in};
    EXPECT_EQ(bare.headline(), "Not enough readings to assess");
    EXPECT_EQ(
        bare.headlineDetail(),
        "Rurodida couldn't measure any of the score checks on this computer, so there is no score to show.");
    EXPECT_EQ(bare.worst(), ReadingHealth::normal);
    EXPECT_EQ(bare.incompletelyMeasured().size(), 5);
}

TEST(HealthAssessmentTest, TextsNameThisComputerNotAnotherPlatform) {
    // Every branch that writes a text: each check at each of its levels, every headline.
    using Change = std::function<void(HealthInput&)>;
    // The first entry keeps the healthy input; the others push a check to another level or empty
    // it. For example, 3900 and 3000 of 5000 put the battery at 78 % and 60 %, and 75e9 and 25e9
    // of 500e9 put the disk at 15 % and 5 %. A new branch with its own text needs an entry here,
    // or the search below won't see it.
    const Change changes[] = {
        [](HealthInput&) {},
        [](HealthInput& in) { in.battery.present = false; },
        [](HealthInput& in) { in.battery.designCapacity = 0; },
        [](HealthInput& in) { in.battery.maxCapacity = 3900; },
        [](HealthInput& in) { in.battery.maxCapacity = 3000; },
        [](HealthInput& in) { in.ssds.clear(); },
        [](HealthInput& in) { in.ssds[0].percentageUsed = 75; },
        [](HealthInput& in) { in.ssds[0].criticalWarning = 1; },
        [](HealthInput& in) { in.rootVolume.reset(); },
        [](HealthInput& in) { in.rootVolume->availableImportant = 75e9; },
        [](HealthInput& in) { in.rootVolume->availableImportant = 25e9; },
        [](HealthInput& in) { in.memory.pressureKnown = false; },
        [](HealthInput& in) { in.memory.swapUsed = 5e9; },
        [](HealthInput& in) { in.memory.pressure = 2; },
        [](HealthInput& in) { in.memory.pressure = 4; },
        [](HealthInput& in) { in.memory.swapKnown = false; },
        [](HealthInput& in) { in.thermal = ThermalState::fair; },
        [](HealthInput& in) { in.thermal = ThermalState::serious; },
        [](HealthInput& in) { in.thermal = ThermalState::critical; },
        [](HealthInput& in) { in.thermal = ThermalState(9); },
        [](HealthInput& in) { in.sensors.cpuTemp.reset(); },
        [](HealthInput& in) { in.sensors.cpuTemp = 92; },
        [](HealthInput& in) { in.sensors.cpuTemp = 99; },
        [](HealthInput& in) { in = HealthInput{}; },
        [](HealthInput& in) {
            in = HealthInput{};
            in.hasSampled = true;
        },
    };
    const QRegularExpression platform(QStringLiteral("\\bMac\\b|macOS"));
    for (const Change& change : changes) {
        // Each change gets a fresh input. Otherwise changes would add up, and ssds.clear() would
        // leave nothing for the later entries that use ssds[0].
        HealthInput in = healthy();
        change(in);
        const HealthAssessment a{in};
        QStringList texts = {a.headline(), a.headlineDetail(), a.coverageLine().value_or(QString())};
        for (const HealthCheck& c : a.checks)
            texts << c.title << c.reading << c.explanation.value_or(QString()) << c.source;
        for (const QString& t : texts)
            EXPECT_FALSE(platform.match(t).hasMatch()) << t.toStdString();
    }
}

TEST(HealthAssessmentTest, ScoreRoundsTheSumOfLostPoints) {
    HealthInput in = healthy();
    // 90 % costs (95 − 90) × 0.6 = 3 points and the wear 20 × 0.3 = 6, so 100 − 9 = 91. If the sum
    // came out a hair above 9, cutting off the fraction would give 90, which is why the score is
    // rounded.
    in.battery.designCapacity = 1000;
    in.battery.maxCapacity = 900;   // 3 points, give or take the last bit
    in.ssds[0].percentageUsed = 20; // 6 points
    EXPECT_EQ(HealthAssessment{in}.score, 91);

    HealthInput half = healthy();
    // Rounding the lost points first would turn 1.5 into 2 and give 98, and so would rounding 98.5
    // to its even neighbour.
    half.ssds[0].percentageUsed = 5; // 1.5 points: 98.5 rounds away from zero
    EXPECT_EQ(HealthAssessment{half}.score, 99);

    in.ssds[0].criticalWarning = 1; // 46 more
    // SSD, disk and memory now cost 46 + 15 + 20 = 81 points, and the battery at 10 % has to use
    // up the rest.
    in.rootVolume->availableImportant = 1e9;
    in.memory.pressure = 4;
    in.memory.swapUsed = 9e9;
    in.battery.maxCapacity = 100;
    EXPECT_EQ(HealthAssessment{in}.score, 0) << "clamped at 0";
}

TEST(HealthAssessmentTest, ListsNamesAsProse) {
    EXPECT_EQ(HealthAssessment::list({}), "");
    EXPECT_EQ(HealthAssessment::list({"Battery"}), "Battery");
    EXPECT_EQ(HealthAssessment::list({"Battery", "Memory"}), "Battery and Memory");
    EXPECT_EQ(HealthAssessment::list({"Battery", "SSD health", "Memory"}), "Battery, SSD health and Memory");
}

TEST(HealthAssessmentTest, ThermalStateFromTheHottestSensorNearItsLimit) {
    EXPECT_EQ(Platform::thermalStateFor(60, 100), ThermalState::nominal);
    EXPECT_EQ(Platform::thermalStateFor(80, 100), ThermalState::fair);
    EXPECT_EQ(Platform::thermalStateFor(90, 100), ThermalState::serious);
    EXPECT_EQ(Platform::thermalStateFor(95, 100), ThermalState::critical);

    // The variable is looked up again on each call, which lets the test move from tree to tree. It
    // must not leave before the variable is cleared at the end, or later tests would read this
    // tree, so the checks from here on are EXPECT, which carries on after a failure.
    qputenv("RURODIDA_SYSFS", fixture("hwmon/laptop").toUtf8());
    EXPECT_EQ(Platform::thermalState(), ThermalState::nominal);
    qputenv("RURODIDA_SYSFS", fixture("none").toUtf8());
    EXPECT_EQ(Platform::thermalState(), ThermalState::nominal) << "nothing to compare reads as nominal";

    QTemporaryDir dir;
    auto put = [&](const QString& rel, const QByteArray& text) {
        writeFixture(dir.filePath(rel), text + "\n");
    };
    qputenv("RURODIDA_SYSFS", dir.path().toUtf8());
    put("class/thermal/thermal_zone0/temp", "70000");
    put("class/thermal/thermal_zone0/trip_point_0_type", "passive");
    put("class/thermal/thermal_zone0/trip_point_0_temp", "75000"); // not a critical point
    put("class/thermal/thermal_zone0/trip_point_1_type", "critical");
    put("class/thermal/thermal_zone0/trip_point_1_temp", "88000");
    // 70 °C is 18 degrees short of the critical point at 88 °C, closer than the 80 of 100 that
    // already counts as fair. Measured against the passive point at 75 °C the gap would be 5
    // degrees, the same as 95 of 100, and the state would be critical.
    EXPECT_EQ(Platform::thermalState(), ThermalState::fair);
    put("class/hwmon/hwmon0/temp1_input", "93000");
    put("class/hwmon/hwmon0/temp1_crit", "100000");
    put("class/hwmon/hwmon0/temp2_input", "-273000"); // a broken sensor says nothing
    put("class/hwmon/hwmon0/temp2_crit", "100000");
    // The hwmon sensor at 93 of 100 lies between the serious row at 90 and the critical one at 95.
    // The thermal zone still gives only fair, so the worse of the two must win.
    EXPECT_EQ(Platform::thermalState(), ThermalState::serious) << "the sensor nearest its limit decides";
    qunsetenv("RURODIDA_SYSFS");
}

// The assessment as screens build it, from the monitor's published values: a machine that offers
// nothing says what it could not measure; the laptop key table brings the processor check in.
TEST(HealthAssessmentTest, FromTheMonitorsPublishedValues) {
    // A test has no running event loop, so this one turns it by hand, up to 20 ms at a time, until
    // the first sample is in. After 5 seconds it gives up and returns false, and the caller's
    // ASSERT_TRUE ends the test instead of letting it hang.
    auto firstSample = [](SystemMonitor& m) {
        m.restart();
        QElapsedTimer t;
        t.start();
        while (!m.hasSampled() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return m.hasSampled();
    };
    ScopedRoots roots(monitorFixture("bare"));
    qunsetenv("RURODIDA_NVME_FIXTURES");
    // Each monitor reads the SMC through a connection of its own on the given driver.
    auto smcOf = [](const QString& table) {
        Platform::SMCDriverOptions o;
        o.table = table;
        // The options are captured by copy because the function handed to the connection can be
        // called after smcOf has returned, when a reference to o would dangle.
        return std::make_unique<SMCConnection>([o] { return Platform::smcDriver(o); });
    };
    auto onSmc = [](const std::unique_ptr<SMCConnection>& smc) {
        SystemMonitor::Options o;
        o.sensors.smc = smc.get();
        return o;
    };
    // The monitors get only the raw pointer from smc.get(). Both connections are therefore
    // declared outside the blocks below, so that they outlive the monitors using them.
    const auto bareSmc = smcOf({});
    const auto laptopSmc = smcOf(fixture("smc/laptop.json"));

    EXPECT_EQ(HealthAssessment::fromMonitor(SystemMonitor{}).headline(),
              QString::fromUtf8("Checking your computer\u2026"));
    {
        SystemMonitor m(onSmc(bareSmc));
        ASSERT_TRUE(firstSample(m));
        // Cooling has a reading even here, since thermalState() falls back to nominal when it
        // finds no sensor. It isn't a score check, so the score stays empty all the same.
        const HealthAssessment a = HealthAssessment::fromMonitor(m);
        ASSERT_TRUE(a.ready);
        EXPECT_EQ(check(a, "battery").reading, "No battery reported");
        EXPECT_EQ(check(a, "ssd").reading, "SMART not reported");
        EXPECT_EQ(check(a, "memory").status, ReadingHealth::unavailable);
        EXPECT_EQ(check(a, "thermal").reading, "System: Normal");
        EXPECT_EQ(check(a, "cputemp").reading, "No sensor exposed");
        EXPECT_FALSE(a.score.has_value());
        EXPECT_EQ(a.headline(), "Not enough readings to assess");
    }

    {
        // Only the SMC connection differs from the block above, so the temperature that appears
        // now has to come from the laptop key table.
        SystemMonitor m(onSmc(laptopSmc));
        ASSERT_TRUE(firstSample(m));
        const HealthCheck t = check(HealthAssessment::fromMonitor(m), "cputemp");
        EXPECT_EQ(t.status, ReadingHealth::normal);
        EXPECT_EQ(t.reading, QString::fromUtf8("62 \u00B0C"));
    }
}

} // namespace
