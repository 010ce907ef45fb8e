/*
 * Checks the functions that turn readings into the texts, figures and tone names of the overview
 * cards. They are called directly with hand-filled structs, without a monitor or a screen. Many
 * cases sit in pairs on either side of a limit, so a shifted limit or a changed comparison fails
 * at the row next to it. Tones are plain names such as "good", "warn" and "bad".
 */
#include "Core/Alerts/OverviewCards.h"
#include "Core/Monitor/SensorReader.h"
#include "Core/Monitor/VolumeReader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace OverviewCards;

TEST(OverviewCards, StorageLevels) {
    struct Case {
        // The first four numbers go into the volume; used, purgeable and tone are what must come
        // out.
        double total, available, important, free, used, purgeable;
        const char* tone;
    };
    // Purgeable is important less available and never negative, as the fifth row shows. Used is
    // total less free less purgeable: in the fourth row 100 − 10 − 20 = 70. That row also shows
    // that purgeable space does not improve the tone, since 10 free warns although 30 could be
    // had. A total of 0 must not be divided by and reads as good.
    const Case cases[] = {{100, 8, 8, 8, 92, 0, "bad"},
                          {100, 20, 20, 20, 80, 0, "warn"},
                          {100, 21, 21, 21, 79, 0, "good"},
                          {100, 10, 30, 10, 70, 20, "warn"},
                          {100, 30, 20, 30, 70, 0, "good"},
                          {0, 0, 0, 0, 0, 0, "good"},
                          // 5 % kept back for root: free, not available, and not the user's data.
                          {100, 15, 15, 20, 80, 0, "warn"},
                          {100, 3, 3, 8, 92, 0, "bad"}};
    for (const Case& c : cases) {
        VolumeInfo v;
        v.total = c.total;
        v.available = c.available;
        v.availableImportant = c.important;
        v.free = c.free;
        const StorageBar b = storage(v);
        EXPECT_DOUBLE_EQ(b.used, c.used) << c.available;
        EXPECT_DOUBLE_EQ(b.purgeable, c.purgeable) << c.available;
        EXPECT_EQ(b.tone, c.tone) << c.available;
    }
}

TEST(OverviewCards, PressureAndScoreColours) {
    EXPECT_EQ(pressureBadge(true, 4), (Toned{"Critical", "bad"}));
    EXPECT_EQ(pressureBadge(true, 2), (Toned{"Warning", "warn"}));
    EXPECT_EQ(pressureBadge(true, 1), (Toned{"Normal", "good"}));
    // A level that was not read is not shown, even when the number left in it would be critical.
    EXPECT_EQ(pressureBadge(false, 4), (Toned{"Not read", "secondary"}));
    // 85 and 65 belong to the better band. A missing score gets a tone of its own instead of
    // counting as 0.
    EXPECT_EQ(scoreTone(85), "good");
    EXPECT_EQ(scoreTone(84), "warn");
    EXPECT_EQ(scoreTone(65), "warn");
    EXPECT_EQ(scoreTone(64), "bad");
    EXPECT_EQ(scoreTone(std::nullopt), "tertiary");
}

TEST(OverviewCards, Battery) {
    BatteryInfo b;
    // A charging battery is plugged in as well, so charging has to be tested first.
    b.isCharging = b.isPluggedIn = true;
    EXPECT_EQ(batteryStatus(b), "Charging");
    b.isCharging = false;
    EXPECT_EQ(batteryStatus(b), "Plugged in");
    b.isPluggedIn = false;
    b.timeRemaining = 135;
    EXPECT_EQ(batteryStatus(b), "2h 15m left");
    b.timeRemaining = -1;
    EXPECT_EQ(batteryStatus(b), QString::fromUtf8("Calculating…"));

    // Health is the present capacity as a share of the design one. It is capped at 100 %, so 6000
    // of 5000 does not read 120 %, and a design capacity of 0 gives a dash instead of a division.
    const std::tuple<int, int, const char*, const char*> health[] = {
        {3500, 5000, "70%", "bad"},  {4000, 5000, "80%", "good"},  {4250, 5000, "85%", "good"},
        {3900, 5000, "78%", "warn"}, {6000, 5000, "100%", "good"}, {4000, 0, "—", "secondary"}};
    for (const auto& [max, design, text, tone] : health) {
        b.maxCapacity = max;
        b.designCapacity = design;
        EXPECT_EQ(batteryHealth(b), (Toned{QString::fromUtf8(text), tone})) << max << "/" << design;
    }

    // The sign, which tells the direction of flow, is dropped. When the gauge gives 0, the power
    // comes from voltage times current: 12 × 1.5 = 18.0.
    b.gaugeWatts = -12.34;
    EXPECT_EQ(batteryPower(b), "12.3 W");
    b.gaugeWatts = 0;
    b.voltage = 12;
    b.amperage = -1.5;
    EXPECT_EQ(batteryPower(b), "18.0 W");
}

TEST(OverviewCards, DrivesTemperaturesFansGPUs) {
    EXPECT_EQ(ssdTone(69, 0), "good");
    EXPECT_EQ(ssdTone(70, 0), "warn");
    // The second argument warns by itself, however cool the drive is.
    EXPECT_EQ(ssdTone(10, 1), "warn");
    // The argument is the percentage already used. Drives can report more than 100, which must end
    // at 0 and not below.
    EXPECT_DOUBLE_EQ(ssdLifeLeft(120), 0);
    EXPECT_DOUBLE_EQ(ssdLifeLeft(3), 0.97);

    // Each limit belongs to the band above it: 50 is Normal, 75 is Warm and 90 is Hot.
    const std::tuple<double, const char*, const char*> bands[] = {
        {49.9, "Cool", "good"}, {50, "Normal", "good"}, {74.9, "Normal", "good"},
        {75, "Warm", "warn"},   {89.9, "Warm", "warn"}, {90, "Hot", "bad"}};
    for (const auto& [t, word, tone] : bands)
        EXPECT_EQ(temperatureBand(t), (Toned{word, tone})) << t;

    const auto fan = [](int id, bool gpu = false) {
        Fan f;
        f.id = id;
        f.gpu = gpu;
        return f;
    };
    // Left and right are used just for a pair of ordinary fans. One fan, or three, are plain
    // "Fan", and a GPU fan is named by its flag and not by its place.
    EXPECT_EQ(fanName(fan(0), {fan(0), fan(1)}), "Left fan");
    EXPECT_EQ(fanName(fan(1), {fan(0), fan(1)}), "Right fan");
    EXPECT_EQ(fanName(fan(0), {fan(0)}), "Fan");
    EXPECT_EQ(fanName(fan(1), {fan(0), fan(1), fan(2)}), "Fan");
    EXPECT_EQ(fanName(fan(1, true), {fan(0), fan(1, true)}), "GPU fan");
    // The speed is cut to whole turns, not rounded, and a speed that is not a number becomes a
    // dash.
    EXPECT_EQ(fanSpeed(1799.9), "1799 rpm");
    EXPECT_EQ(fanSpeed(std::nan("")), QString::fromUtf8("—"));

    // Equal loads choose the first GPU. An empty list gives 0 as well, so the result alone does
    // not prove that there is a GPU to index.
    EXPECT_EQ(chosenGPU({0.4, 0.4}), 0);
    EXPECT_EQ(chosenGPU({0.1, 0.5, 0.5}), 1);
    EXPECT_EQ(chosenGPU({}), 0);
}

TEST(OverviewCards, TopApps) {
    QList<AppGroup> groups;
    const double loads[] = {1, 9, 3, 7, 5, 2, 2, 8, 0.5, 6};
    for (int i = 0; i < 10; ++i) {
        AppGroup g;
        g.id = QString("g%1").arg(i);
        g.cpu = loads[i];
        groups << g;
    }
    groups[2].cpu = 5; // ties with g4 for the sixth place… and g1..g9 take the top
    const QList<AppGroup> top = topApps(groups);
    ASSERT_EQ(top.size(), 6);
    QStringList ids;
    for (const AppGroup& g : top)
        ids << g.id;
    // g2 and g4 both stand at 5 and keep their order in the list.
    EXPECT_EQ(ids, (QStringList{"g1", "g7", "g3", "g9", "g2", "g4"}));
    EXPECT_EQ(topApps(groups.mid(0, 3)).size(), 3);

    // Loads that read alike keep the order last shown; a load that reads higher moves up.
    QList<AppGroup> quiet;
    // The first three all read "0.0%" and so count as equal despite different loads; d reads
    // "0.3%".
    for (const auto& [id, cpu] : {std::pair{"a", 0.02}, {"b", 0.04}, {"c", 0.01}, {"d", 0.3}}) {
        AppGroup g;
        g.id = id;
        g.cpu = cpu;
        quiet << g;
    }
    const auto order = [](const QList<AppGroup>& list) {
        QStringList out;
        for (const AppGroup& g : list)
            out << g.id;
        return out;
    };
    EXPECT_EQ(order(topApps(quiet)), (QStringList{"d", "a", "b", "c"}));
    // The second argument gives each id its last place. c, b and a read alike and keep that order,
    // while d moves from third to first. Without it, as above, the list's own order decides.
    EXPECT_EQ(order(topApps(quiet, {{"c", 0}, {"b", 1}, {"d", 2}, {"a", 3}})),
              (QStringList{"d", "c", "b", "a"}));
    EXPECT_EQ(loadText(7.26), "7.3%");
    EXPECT_EQ(loadText(0), "0.0%");
}

namespace {
// Builds a check with just the fields the pill, symbol and points texts are tested on; by default
// it counts in the score and lacks nothing.
HealthCheck check(ReadingHealth status, bool inScore = true, double points = 0, QStringList missing = {}) {
    HealthCheck c;
    c.id = c.title = "c";
    c.status = status;
    c.inScore = inScore;
    c.pointsLost = points;
    c.missingParts = missing;
    return c;
}
HealthAssessment assessment(bool ready, std::optional<int> score, QList<HealthCheck> checks) {
    HealthAssessment a;
    a.ready = ready;
    a.score = score;
    a.checks = checks;
    return a;
}
} // namespace

TEST(OverviewCards, AttentionStates) {
    using R = ReadingHealth;
    struct Case {
        const char* what;
        HealthAssessment a;
        Toned pill;
        Symbol symbol;
    };
    // Notable and action checks are counted together, and a single action turns the tone to bad.
    // With neither, a missing score still prevents "All clear". Missing parts change the pill to
    // "Partial check" but leave the symbol good.
    const Case cases[] = {
        {"not ready", assessment(false, {}, {}), {"Checking", "secondary"}, {"clock", "tertiary"}},
        {"no checks, no score",
         assessment(true, {}, {}),
         {"No score", "secondary"},
         {"questionmark.circle", "tertiary"}},
        {"no checks, a score",
         assessment(true, 100, {}),
         {"All clear", "good"},
         {"checkmark.seal.fill", "good"}},
        {"two notable, no score",
         assessment(true, {}, {check(R::notable), check(R::notable)}),
         {"2 to review", "warn"},
         {"exclamationmark.circle.fill", "warn"}},
        {"one action",
         assessment(true, 60, {check(R::notable), check(R::action)}),
         {"2 to review", "bad"},
         {"exclamationmark.triangle.fill", "bad"}},
        {"partial",
         assessment(true, 90, {check(R::normal), check(R::normal, true, 0, {"cycle count"})}),
         {"Partial check", "warn"},
         {"checkmark.seal.fill", "good"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(attentionPill(c.a), c.pill) << c.what;
        EXPECT_EQ(attentionSymbol(c.a), c.symbol) << c.what;
    }
}

TEST(OverviewCards, BreakdownPoints) {
    using R = ReadingHealth;
    // Halves round away from zero, so 2.5 gives 3. What rounds to 0 shows nothing, hence the blank
    // for 0.4. Checks outside the score or unavailable stay blank too, whatever points they carry.
    EXPECT_EQ(pointsText(check(R::notable, true, 0.5)), QString::fromUtf8("−1 pts"));
    EXPECT_EQ(pointsText(check(R::notable, true, 2.5)), QString::fromUtf8("−3 pts"));
    EXPECT_EQ(pointsText(check(R::action, true, 12.4)), QString::fromUtf8("−12 pts"));
    EXPECT_EQ(pointsText(check(R::normal, true, 0.4)), "");
    EXPECT_EQ(pointsText(check(R::notable, false, 9)), "");
    EXPECT_EQ(pointsText(check(R::unavailable, true, 9)), "");
}

TEST(OverviewCards, MachineNames) {
    QTemporaryDir dir;
    const QString info = dir.path() + "/machine-info";
    QFile f(info);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CHASSIS=laptop\nPRETTY_HOSTNAME=\"Ada's Laptop\"\n");
    // Closing writes out the buffer; hostName opens the file by its path and would otherwise find
    // it empty.
    f.close();
    // The name is found although it is not on the first line, and its quotes are removed.
    EXPECT_EQ(hostName(info), "Ada's Laptop");
    EXPECT_FALSE(hostName(dir.path() + "/none").isEmpty()); // the host name
    EXPECT_EQ(processorBrand(""), "Unknown processor");
    EXPECT_EQ(processorBrand("AMD Ryzen 7 7840U"), "AMD Ryzen 7 7840U");
}
