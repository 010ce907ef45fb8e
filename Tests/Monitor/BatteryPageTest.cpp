// The battery page's sentences, colours and cuts for one reading, with the clock, the time zone
// (UTC, set by the test entry) and the locale pinned.
#include "Core/Monitor/BatteryPage.h"

#include "Core/Base/ChartRecords.h"
#include "Core/Monitor/BatteryHistoryStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace BatteryPage;

namespace {
// Clock times in the expected sentences count from here: 135 minutes on is 11:15, and 45 minutes
// on is 09:45.
const QDateTime kNow(QDate(2025, 3, 3), QTime(9, 0), Qt::UTC);

// A consistent baseline for the tests to vary: 4500 of 5000 mAh is 90 % health, 2250 of 4500 mAh
// is the 50 % charge, and 100 of 1000 cycles are used. Current, power, temperature and times keep
// their defaults, so a test that needs them must set them.
BatteryInfo battery() {
    BatteryInfo b;
    b.present = true;
    b.percent = 0.5;
    b.macOSPercent = 0.5;
    b.designCapacity = 5000;
    b.maxCapacity = 4500;
    b.currentCapacity = 2250;
    b.cycleCount = 100;
    b.designCycleCount = 1000;
    b.voltage = 12.5;
    return b;
}

// percent is the battery's own charge and macOSPercent the one the system shows. They are separate
// arguments because topping up is recognised by the difference between them. Both are fractions
// from 0 to 1.
BatteryInfo state(bool plugged, bool charging, double percent, double macOSPercent) {
    BatteryInfo b = battery();
    b.isPluggedIn = plugged;
    b.isCharging = charging;
    b.percent = percent;
    b.macOSPercent = macOSPercent;
    return b;
}
} // namespace

TEST(BatteryPage, CaptionsAndLabelsFollowPlugChargeAndTopUp) {
    // Topping up needs four things together: the charger, charging, a system figure of 100 %, and
    // a battery whose own charge is high enough. 0.93 is enough and 0.89 is not. The rows after
    // the "topping up" one each take away one of the four, and the caption and the label must
    // change together.
    struct Case {
        bool plugged, charging;
        double percent, macOS;
        const char* caption;
        const char* label;
    };
    const Case cases[] = {
        {false, false, 0.5, 0.5, "on battery", "Time left"},
        {false, true, 0.5, 0.5, "charging", "Full in"},
        {true, true, 0.93, 1.0, "topping up", "Topping up"},
        {true, true, 0.93, 0.99, "charging", "Full in"}, // the system does not show 100 % yet
        {true, true, 0.89, 1.0, "charging", "Full in"},  // the battery itself is too low
        {false, true, 0.95, 1.0, "charging", "Full in"}, // topping up needs the charger
        {true, false, 0.95, 1.0, "plugged in", "Status"},
    };
    for (const Case& c : cases) {
        const BatteryInfo b = state(c.plugged, c.charging, c.percent, c.macOS);
        SCOPED_TRACE(testing::Message() << c.plugged << c.charging << c.percent << c.macOS);
        EXPECT_EQ(chargeCaption(b), c.caption);
        EXPECT_EQ(statusLabel(b), c.label);
    }
    BatteryInfo b = state(true, true, 0.93, 1.0);
    b.timeToFull = 20;
    EXPECT_EQ(statusValue(b), "about 20m to full");
    EXPECT_EQ(
        timeLine(b, kNow, QLocale::c()),
        "The system shows 100% once the battery is nearly full; it's really at 93% and charging slowly to "
        "protect it.");
    // The bolt follows charging, not the plug: the next line has the charger connected without
    // charging and gets a battery symbol.
    EXPECT_EQ(chargeSymbol(b), "bolt.fill");
    EXPECT_EQ(chargeSymbol(state(true, false, 1, 1)), "battery.75");
}

TEST(BatteryPage, StatusValueAndTimeLine) {
    BatteryInfo onBattery = state(false, false, 0.5, 0.5);
    onBattery.timeRemaining = 135;
    EXPECT_EQ(statusValue(onBattery), "2h 15m");
    EXPECT_EQ(timeLine(onBattery, kNow, QLocale(QLocale::English, QLocale::UnitedKingdom)),
              "At this rate your battery lasts until about 11:15.");
    // Only the parts of the American time are checked, because the space before AM depends on the
    // locale data and may be a narrow no-break one.
    const auto us = timeLine(onBattery, kNow, QLocale(QLocale::English, QLocale::UnitedStates));
    // The sentence is optional. Without this stop, the lines below would dereference an empty
    // value.
    ASSERT_TRUE(us);
    EXPECT_TRUE(us->startsWith("At this rate your battery lasts until about 11:15")) << us->toStdString();
    EXPECT_TRUE(us->contains("AM")) << us->toStdString();
    // The C locale's own short format would add seconds.
    EXPECT_EQ(timeLine(onBattery, kNow, QLocale::c()), "At this rate your battery lasts until about 11:15.");

    onBattery.timeRemaining = 0; // below one minute: no estimate
    EXPECT_EQ(statusValue(onBattery), "Calculating…");
    EXPECT_FALSE(timeLine(onBattery, kNow, QLocale::c()));

    BatteryInfo charging = state(true, true, 0.5, 0.5);
    charging.timeToFull = 45;
    EXPECT_EQ(statusValue(charging), "45m");
    EXPECT_EQ(timeLine(charging, kNow, QLocale(QLocale::English, QLocale::UnitedKingdom)),
              "Full at about 09:45 if you keep it plugged in.");
    // −1 stands for an unknown time. It gives the same placeholder as a time below one minute, and
    // no sentence.
    charging.timeToFull = -1;
    EXPECT_EQ(statusValue(charging), "Calculating…");
    EXPECT_FALSE(timeLine(charging, kNow, QLocale::c()));

    // Plugged in but not charging, 99.6 % already reads as fully charged.
    BatteryInfo full = state(true, false, 0.996, 1.0);
    EXPECT_EQ(statusValue(full), "Fully charged");
    EXPECT_EQ(timeLine(full, kNow, QLocale::c()),
              "Your computer is running on the charger and leaving the battery alone.");
    full.percent = 0.6;
    EXPECT_EQ(statusValue(full), "Not charging");
    // The battery's own full flag outweighs the charge figure: still at 60 %, the text changes
    // from "Not charging" to "Fully charged".
    full.isFullyCharged = true;
    EXPECT_EQ(statusValue(full), "Fully charged");
}

TEST(BatteryPage, FlowFromVoltageAndCurrentAndTheIdleBand) {
    BatteryInfo b = state(false, false, 0.5, 0.5);
    // Without a gauge figure the power comes from voltage times current: 12.5 V × 0.8 A = 10.0 W.
    // The negative current gives the direction, and the texts show the amount without its sign.
    b.gaugeWatts = 0;
    b.voltage = 12.5;
    b.amperage = -0.8;
    EXPECT_EQ(flowMetric(b), (Metric{"From the battery", "10.0 W", Tone::primary}));
    EXPECT_EQ(currentText(b), "0.80 A out of the battery");
    EXPECT_EQ(rightNowText(b), "10.0 W");

    // The gauge now has a figure, and it decides the direction. The current is still −0.8 A, yet
    // it is reported as idle.
    b.gaugeWatts = 0.05; // exactly at the edge: neither in nor out
    EXPECT_EQ(flowMetric(b).label, "Battery");
    EXPECT_EQ(currentText(b), "0.80 A (idle)");

    b.gaugeWatts = 15;
    b.amperage = 1.2;
    EXPECT_EQ(flowMetric(b), (Metric{"Into the battery", "15.0 W", Tone::primary}));
    EXPECT_EQ(currentText(b), "1.20 A into the battery");
    // No charger entry appears until the adapter's rating is known. A name is added behind the
    // rating only when there is one.
    EXPECT_FALSE(chargerMetric(b));
    b.adapterWatts = 65;
    EXPECT_EQ(chargerMetric(b)->value, "65 W");
    b.adapterName = "USB-C";
    EXPECT_EQ(chargerMetric(b)->value, "65 W · USB-C");
}

TEST(BatteryPage, HealthColourRingAndPill) {
    // The tone follows the worn share of the design capacity: 0.25 is a warning and 0.3 is bad.
    // Health above the design capacity is shown as 100 %. Without a design capacity there is no
    // ratio, so the ring shows a dash, the bar stays at 0, and neither the pill nor the wear tip
    // appears.
    struct Case {
        int max, design;
        Tone tone;
        const char* ring;
        double shown;
    };
    const Case cases[] = {
        {700, 1000, Tone::bad, "70%", 0.7},
        {800, 1000, Tone::good, "80%", 0.8}, // wear comes out just under 0.2
        {750, 1000, Tone::warn, "75%", 0.75},
        {1040, 1000, Tone::good, "100%", 1.0},
        {4500, 0, Tone::secondary, "—", 0.0}, // nothing to measure against
    };
    for (const Case& c : cases) {
        BatteryInfo b = battery();
        b.maxCapacity = c.max;
        b.designCapacity = c.design;
        SCOPED_TRACE(c.ring);
        EXPECT_EQ(healthTone(b), c.tone);
        EXPECT_EQ(healthText(b), c.ring);
        EXPECT_DOUBLE_EQ(shownHealth(b), c.shown);
        EXPECT_EQ(healthPill(b).has_value(), c.design > 0);
        // The tip starts strictly below 80 %: 750 of 1000 gets it and 800 of 1000 does not. An
        // unknown design capacity must not count as worn.
        EXPECT_EQ(tips(b).join('\n').contains("Capacity is below 80%"), c.design > 0 && c.max < 800);
    }
    BatteryInfo b = battery();
    EXPECT_EQ(healthPill(b), "Excellent");
    EXPECT_EQ(holdsLine(b), "Holds 4,500 mAh of its original 5,000 mAh.");
    EXPECT_EQ(todayText(b), "90% · 4,500 mAh");
}

TEST(BatteryPage, CycleBar) {
    // The bar shows cycles divided by the rated count and stops at 1.0, so 1200 of 1000 fills it
    // while the text keeps the real number. With no rated count the bar stays at 0 and the text
    // leaves out the "of" part, which also avoids a division by zero.
    struct Case {
        int cycles, rated;
        Bar bar;
        const char* line;
    };
    const Case cases[] = {
        {920, 1000, {0.92, Tone::bad}, "Cycles: 920 of ~1000 rated"},
        {1200, 1000, {1.0, Tone::bad}, "Cycles: 1200 of ~1000 rated"},
        {700, 1000, {0.7, Tone::warn}, "Cycles: 700 of ~1000 rated"},
        {312, 1000, {0.312, Tone::good}, "Cycles: 312 of ~1000 rated"},
        {5, 0, {0, Tone::good}, "Cycles: 5"},
    };
    for (const Case& c : cases) {
        BatteryInfo b = battery();
        b.cycleCount = c.cycles;
        b.designCycleCount = c.rated;
        SCOPED_TRACE(c.line);
        EXPECT_DOUBLE_EQ(cycleBar(b).value, c.bar.value);
        EXPECT_EQ(cycleBar(b).tone, c.bar.tone);
        EXPECT_EQ(cyclesLine(b), c.line);
    }
}

TEST(BatteryPage, TemperatureRowAndWarmTip) {
    // Two separate limits are at work: at 36 °C the tip already appears while the row keeps its
    // normal colour, and at 41 °C the row is coloured too. 0 means no reading, so there is neither
    // a tip nor a row.
    struct Case {
        double celsius;
        bool warmTip;
        std::optional<Tone> row;
    };
    const Case cases[] = {{36, true, Tone::primary}, {41, true, Tone::warn}, {0, false, std::nullopt}};
    for (const Case& c : cases) {
        BatteryInfo b = battery();
        b.temperature = c.celsius;
        SCOPED_TRACE(c.celsius);
        // The warm tip must come first. Calling first() needs a list that is not empty, which the
        // two standing tips checked further down provide.
        EXPECT_EQ(tips(b).first().startsWith("Your battery is warm."), c.warmTip);
        std::optional<Row> row;
        for (const Row& r : details(b, kNow))
            if (r.key == "Temperature") row = r;
        EXPECT_EQ(row.has_value(), c.row.has_value());
        // Both sides are tested before they are dereferenced, so a row that is missing fails the
        // check above instead of reading an empty optional.
        if (row && c.row) {
            EXPECT_EQ(row->tone, *c.row);
        }
    }
    BatteryInfo b = battery();
    b.temperature = 30.5;
    b.serial = "FX12345";
    // The twelfth month would be complete on 14 March 2025, eleven days after the pinned clock, so
    // the age is 11 months.
    b.manufactureDate = QDateTime(QDate(2024, 3, 14), QTime(0, 0), Qt::UTC);
    QStringList keys;
    for (const Row& r : details(b, kNow))
        keys << r.key + "=" + r.value;
    // Compares the whole list, so the order of the rows counts as well as their text. The current
    // reads as idle because the baseline sets neither a current nor a gauge power.
    EXPECT_EQ(keys,
              (QStringList{"Condition=Normal", "Current charge=2,250 mAh", "Full charge capacity=4,500 mAh",
                           "Design capacity=5,000 mAh", "Voltage=12.50 V", "Current=0.00 A (idle)",
                           "Temperature=30.5 °C", "Battery age=11 months", "Serial=FX12345"}));
    // A cool, healthy battery still gets these two standing tips and no others.
    EXPECT_EQ(
        tips(b),
        (QStringList{"Turn on the charge limit in the desktop's power settings to reduce time spent at 100%.",
                     "Lower screen brightness and quit apps listed above to extend battery life."}));
}

TEST(BatteryPage, PowerCardAndPlugLine) {
    BatteryInfo b = state(true, true, 0.6, 0.6);
    b.chargerWatts = 45;
    b.adapterWatts = 96;
    b.gaugeWatts = 30;
    // The computer's share is what remains of the delivered power: 45 − 30 = 15 W. The 96 W rating
    // is named but takes no part in the sum.
    EXPECT_EQ(plugLine(b), "The charger is delivering 45 W of its 96 W rating. 30 W of that goes into the "
                           "battery. The other 15 W runs the computer itself.");
    EXPECT_EQ(powerMetrics(b), (QList<Metric>{{"Charger rated", "96 W", Tone::secondary},
                                              {"Charger delivering now", "45.0 W", Tone::good},
                                              {"Going into battery", "30.0 W", Tone::battery},
                                              {"Computer is using", "15.0 W", Tone::disk}}));
    // An unknown rating only removes its clause, and the split of the delivered power stays the
    // same.
    b.adapterWatts = 0;
    EXPECT_EQ(plugLine(b),
              "The charger is delivering 45 W. 30 W of that goes into the battery. The other 15 W "
              "runs the computer itself.");
    // Without a measured delivery there is nothing to split, so a general explanation takes over.
    // The rating is still 0 here and has no entry, which puts the delivery at index 0, shown as a
    // dash.
    b.chargerWatts = 0;
    EXPECT_TRUE(
        plugLine(b).startsWith("A charger's rating is its maximum, and this computer doesn't report"));
    EXPECT_TRUE(plugLine(b).endsWith("come from the system."));
    EXPECT_EQ(powerMetrics(b)[0], (Metric{"Charger delivering now", "—", Tone::secondary}));

    BatteryInfo off = state(false, false, 0.6, 0.6);
    // Off the charger, what leaves the battery is what the computer uses, so both entries show 9.5
    // W, without the sign.
    off.gaugeWatts = -9.5;
    EXPECT_TRUE(
        plugLine(off).startsWith("On battery, everything your computer uses comes out of the battery"));
    EXPECT_EQ(powerMetrics(off), (QList<Metric>{{"Charger delivering now", "Not plugged in", Tone::secondary},
                                                {"Coming out of the battery", "9.5 W", Tone::battery},
                                                {"Computer is using", "9.5 W", Tone::disk}}));
}

TEST(BatteryPage, ReminderThresholdReadsAsAWholeNumber) {
    EXPECT_EQ(thresholdText(55), "55%");
    EXPECT_EQ(thresholdText(80), "80%");
    // The fraction is cut off, not rounded.
    EXPECT_EQ(thresholdText(87.9), "87%");
}

TEST(BatteryPage, ChargeHistoryNeedsThreeSamplesAndBridgesLongBreaksOnly) {
    QTemporaryDir dir;
    BatteryHistoryStore store(dir.filePath("battery-history.json"));
    BatteryInfo b = battery();
    const QDateTime start = kNow.addDays(-2);
    const QDateTime since = kNow.addSecs(-kChargeWindow);
    // Three readings a bucket (1008 s) apart each.
    for (int i = 0; i < 3; ++i) {
        b.percent = 0.5 + 0.1 * i;
        // 1100 s is longer than a bucket of 1008 s, so each reading lands in a bucket of its own
        // and the sample count grows by one per turn. The chart appears at the third.
        store.record(b, start.addSecs(i * 1100));
        const auto samples = store.chargeSamples(since, kChargeMaximum, kNow);
        EXPECT_EQ(samples.size(), i + 1);
        EXPECT_EQ(showsChargeChart(samples.size()), i == 2);
    }
    EXPECT_EQ(lowestText(store.chargeSamples(since, kChargeMaximum, kNow)), "Lowest 50%");
    EXPECT_FALSE(lowestText({}));
    // Rounded to the nearest whole number, unlike the reminder threshold, which is cut off.
    EXPECT_EQ(lowestText({LineSample{kNow, 23.6, std::nullopt}}), "Lowest 24%");

    EXPECT_DOUBLE_EQ(double(kChargeWindow) / kChargeMaximum, 1008);
    // 2.5 times the spacing of the samples: 1008 × 2.5 = 2520 s. For a window of one hour that
    // would be a few minutes at most, so the gap does not go below 900 s.
    EXPECT_DOUBLE_EQ(chargeMaxGap(double(kChargeWindow), kChargeMaximum), 2520);
    EXPECT_DOUBLE_EQ(chargeMaxGap(3600, kChargeMaximum), 900); // spacing under a minute
    const LineSample a{kNow, 50, std::nullopt};
    // A break exactly as long as the limit is still bridged, and one second more starts a new run.
    EXPECT_EQ(ChartRuns::split({a, {kNow.addSecs(2520), 50, {}}}, 2520).size(), 1);
    EXPECT_EQ(ChartRuns::split({a, {kNow.addSecs(2521), 50, {}}}, 2520).size(), 2);
}

TEST(BatteryPage, PowerDrawWindowsGapsAndNotes) {
    EXPECT_EQ(powerRanges().size(), 4);
    EXPECT_EQ(powerRangeFrom("6 hours"), PowerRange::six);
    EXPECT_EQ(powerRangeSpan(*powerRangeFrom("7 days")), 604800);
    EXPECT_EQ(powerRangeSpan(PowerRange::hour), 3600);
    EXPECT_EQ(powerRangeText(PowerRange::day), "24 hours");
    // Names are matched with their case, and an unknown one gives no range.
    EXPECT_FALSE(powerRangeFrom("6 Hours"));

    QTemporaryDir dir;
    BatteryHistoryStore store(dir.filePath("battery-history.json"));
    BatteryInfo b = battery();
    const QDateTime start = kNow.addSecs(-3600);
    // A stored point holds no plug state, so the note is judged by the power: a draw of 0.4 W
    // reads as plugged in and 0.6 W as on battery.
    b.gaugeWatts = -0.4;
    store.record(b, start);
    b.gaugeWatts = -0.6;
    store.record(b, start.addSecs(600));  // 10 minutes on: joined
    store.record(b, start.addSecs(1800)); // 20 minutes on: a break
    const auto samples = store.powerSamples(kNow.addSecs(-powerRangeSpan(PowerRange::six)), kPowerWindow);
    ASSERT_EQ(samples.size(), 3);
    EXPECT_EQ(samples[0].note, "Plugged in");
    EXPECT_EQ(samples[1].note, "On battery");
    EXPECT_TRUE(showsPowerChart(samples.size()));
    EXPECT_FALSE(showsPowerChart(1));
    // The gaps are 600 s and 1200 s. Only the second exceeds the limit, so the first two samples
    // form one run and the third stands alone.
    const auto runs = ChartRuns::split(samples, kPowerMaxGap);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].size(), 2);
}

TEST(BatteryPage, HealthTrendSamples) {
    // Each point holds the date, health, full capacity, design capacity and cycle count, in this
    // order. Health is a fraction here and a percentage in the chart, so 0.9 becomes 90.
    const QList<BatteryHealthStore::Point> points{{kNow.addDays(-1), 0.91, 4550, 5000, 311},
                                                  {kNow, 0.9, 4500, 5000, 312}};
    const auto samples = healthSamples(points);
    ASSERT_EQ(samples.size(), 2);
    EXPECT_DOUBLE_EQ(samples[1].value, 90);
    EXPECT_EQ(samples[1].note, "4,500 mAh · 312 cycles");
    EXPECT_TRUE(showsHealthChart(2));
    EXPECT_FALSE(showsHealthChart(1));
}

TEST(BatteryPage, EnergyListKeepsTheEightLargestInTheSamplersOrder) {
    QList<EnergyApp> groups;
    const double powers[] = {5, 4, 4, 3, 2, 2, 1, 1, 0.5, 0.2};
    int n = 0;
    // The sampler's order puts the second app of power 4 ahead of the first; −1 and 0 are
    // groups without a figure.
    for (double p : {2.0, -1.0, 4.0, 5.0, 0.0, 0.2, 4.0, 1.0, 3.0, 1.0, 0.5, 2.0}) {
        // Ids are positions in the input, so the two apps of power 4 are "2" and "6", and the list
        // must show them in that order.
        const QString id = QString::number(n++);
        groups.append({id, "App " + id, {}, p});
    }
    const auto rows = energyApps(groups);
    // Ten of the twelve groups have a positive power. The two smallest, 0.5 and 0.2, fall outside
    // the eight places.
    ASSERT_EQ(rows.size(), 8);
    QList<double> bars, listed;
    for (const auto& r : rows) {
        bars << r.bar;
        listed << r.app.power;
    }
    EXPECT_EQ(listed, (QList<double>{powers[0], powers[1], powers[2], powers[3], powers[4], powers[5],
                                     powers[6], powers[7]}));
    EXPECT_EQ(rows[1].app.id, "2");
    EXPECT_EQ(rows[2].app.id, "6");
    // Each bar is the power divided by the largest one: 4 / 5 = 0.8, and 1 / 5 = 0.2.
    const QList<double> expected{1.0, 0.8, 0.8, 0.6, 0.4, 0.4, 0.2, 0.2};
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(bars[i], expected[i]);

    EXPECT_TRUE(energyApps({{"a", "A", {}, -1}, {"b", "B", {}, 0}}).isEmpty());
    // Tiny figures are measured against a floor, not against each other.
    const auto tiny = energyApps({{"a", "A", {}, 0.0005}});
    // The floor is 0.001, so 0.0005 fills half the bar. Divided by itself it would fill the whole
    // bar and look like heavy use.
    EXPECT_DOUBLE_EQ(tiny.first().bar, 0.5);
}

// The worn-battery tip names Apple's rule only on Apple hardware.
TEST(BatteryPage, WornTipNamesTheMakerOnlyOnItsHardware) {
    BatteryInfo b = state(false, false, 0.5, 0.5);
    b.designCapacity = 1000;
    b.maxCapacity = 750;
    // On a list of strings, contains() looks for an entire entry, so the full wording must match.
    EXPECT_TRUE(tips(b, true).contains(
        "Capacity is below 80%. Apple considers this worn; a battery service will restore full runtime."));
    EXPECT_TRUE(tips(b, false).contains("Capacity is below 80%, where a battery counts as worn; a battery "
                                        "service will restore full runtime."));
    // Goes through the whole list, so the name can't slip in through another tip either.
    for (const QString& t : tips(b, false))
        EXPECT_FALSE(t.contains("Apple")) << t.toStdString();
}
