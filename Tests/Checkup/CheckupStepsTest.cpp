/*
 * Checks the CheckupSteps functions, which parse command output and turn readings into groups of
 * rated items with a value, a status and advice. Most tests pass in plain values on both sides of
 * a limit, so no hardware is needed; the graphics fan test reads a recorded sensor tree instead.
 * Rows are addressed by index, so the order of the rows in a group is part of what is tested. A
 * reading that couldn't be taken usually becomes a "Not checked" row with status info, which is
 * kept apart from a reading of zero.
 */
#include "Core/Checkup/CheckupSteps.h"
#include "CSMC/SMCConnection.h"
#include "Core/Bluetooth/BTDevice.h"
#include "Core/Fans/SSDInfo.h"
#include "Core/Monitor/BatteryReader.h"
#include "Core/Monitor/MemoryReader.h"
#include "Core/Monitor/SensorReader.h"
#include "Core/Monitor/VolumeReader.h"
#include "Core/SystemTools/HardwareProfileKeys.h"
#include "Core/WiFi/WiFiInfo.h"
#include "Platform/SMC/SMCDrivers.h"
#include "Tests/Support/Fixtures.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace CheckupSteps;
using Status = CheckItem::Status;

namespace {
// An unreadable fixture gives a null string, so it shows up as a failed comparison in the test and
// not as an error here.
QString readFixture(const QString& rel) {
    QFile f(fixture(rel));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Callers often pass the address of an item inside a temporary group. That works because the
// temporary lives until the end of the full expression, which includes this call, but the pointer
// must not be kept.
void expectNotChecked(const CheckItem* i) {
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->value, "Not checked");
    EXPECT_EQ(i->status, Status::info);
    EXPECT_EQ(i->detail, "Rurodida couldn't check this on this computer, so it isn't counted either way.");
}

// Both amounts use the same unit. The free space test passes a total of 100, so its second number
// reads directly as a percentage.
VolumeInfo rootVolume(double total, double important) {
    VolumeInfo v;
    v.isRoot = true;
    v.total = total;
    v.availableImportant = important;
    return v;
}
} // namespace

TEST(CheckupIdentity, SpecsVolumesAndMissingSources) {
    const Checkup::MacSpecs specs{"Box Pro", "Box1,2", "Ryzen 7", "16 GB", "C02XK1"};
    // The volume adds the sixth row, "Storage size". Without a volume the group has five rows.
    const CheckGroup g = identity(specs, "Debian GNU/Linux 12", {rootVolume(512e9, 100e9)}, false);
    EXPECT_EQ(g.title, "This Computer");
    ASSERT_EQ(g.items.size(), 6);
    EXPECT_EQ(g.items[0].detail, "Compare this with the seller's listing. Model ID: Box1,2");
    Checkup::MacSpecs noModel = specs;
    // An empty model ID drops the "Model ID" sentence instead of leaving it without a value.
    noModel.modelID.clear();
    EXPECT_EQ(identity(noModel, "x", {}, false).items[0].detail, "Compare this with the seller's listing.");
    EXPECT_EQ(g.items[1].detail, "Check it matches the sticker/box.");
    EXPECT_EQ(g.items[4].title, "System");
    EXPECT_EQ(g.items[5].title, "Storage size");
    EXPECT_TRUE(identity(specs, "x", {}, true).items[1].detail.contains("checkcoverage.apple.com"));
    // With no specs and no system name the rows stay in place and say that they weren't checked.
    const CheckGroup bare = identity(std::nullopt, "", {}, false);
    ASSERT_EQ(bare.items.size(), 5);
    for (const CheckItem& i : bare.items)
        expectNotChecked(&i);
}

TEST(CheckupOwnership, ActivationLockRows) {
    // Off Apple hardware (an empty title) the lock has no row at all.
    const struct {
        QVariantMap hardware;
        bool apple;
        QString title, value;
        Status status;
    } cases[] = {
        {{{HardwareProfileKeys::Hardware::kActivationLockStatus, "activation_lock_enabled"}},
         true,
         "Activation Lock (Find My)",
         "On",
         Status::info},
        {{{HardwareProfileKeys::Hardware::kActivationLockStatus, "disabled"}},
         true,
         "Activation Lock (Find My)",
         "Off",
         Status::warn},
        {{{HardwareProfileKeys::Hardware::kActivationLockStatus, 3}}, false, "", "", Status::info},
        {{}, false, "", "", Status::info},
        {{}, true, "Activation Lock", "Not checked", Status::info},
    };
    for (const auto& c : cases) {
        const CheckGroup g = ownership(c.hardware, c.apple, std::nullopt, std::nullopt);
        if (c.title.isEmpty()) {
            // Without the lock row the other two move up by one. The later ownership tests pass
            // true for Apple hardware, which keeps management at index 1 and accounts at index 2.
            ASSERT_EQ(g.items.size(), 2);
            for (const CheckItem& i : g.items)
                EXPECT_FALSE(i.title.startsWith("Activation Lock")) << i.value.toStdString();
            continue;
        }
        ASSERT_EQ(g.items.size(), 3);
        EXPECT_EQ(g.items[0].title, c.title);
        EXPECT_EQ(g.items[0].value, c.value);
        EXPECT_EQ(g.items[0].status, c.status);
    }
}

TEST(CheckupOwnership, ParsesTheProfilerAndEnrollmentTexts) {
    const QVariantMap hw = parseHardwareJSON(readFixture("checkup/hardware.json").toUtf8());
    EXPECT_EQ(hw.value(HardwareProfileKeys::Hardware::kActivationLockStatus).toString(),
              "activation_lock_enabled");
    // Valid JSON of the wrong shape, an empty hardware list and text that isn't JSON all end as an
    // empty map, which ownership treats like a missing key.
    EXPECT_TRUE(parseHardwareJSON("[1]").isEmpty());
    EXPECT_TRUE(parseHardwareJSON("{\"SPHardwareDataType\": []}").isEmpty());
    EXPECT_TRUE(parseHardwareJSON("not json").isEmpty());

    EXPECT_EQ(parseEnrollment(readFixture("checkup/profiles-dep.txt")), Enrollment::dep);
    // Enrollment lines are matched without regard to case.
    EXPECT_EQ(parseEnrollment("mdm ENROLLMENT: yes\n"), Enrollment::mdm);
    // A clear "No" means not enrolled. Empty text on the next line means unknown, and the two lead
    // to different rows.
    EXPECT_EQ(parseEnrollment("Enrolled via DEP: No\nMDM enrollment: No\n"), Enrollment::none);
    EXPECT_EQ(parseEnrollment(""), std::nullopt);
    // Enrollment through DEP fails, plain MDM only warns, and a clear "No" passes. Empty output
    // and no output at all both end as "Not checked".
    const struct {
        std::optional<QString> text;
        QString value;
        Status status;
    } rows[] = {{readFixture("checkup/profiles-dep.txt"), "Enrolled via DEP", Status::fail},
                {QString("MDM enrollment: Yes"), "Enrolled", Status::warn},
                {QString("MDM enrollment: No"), "Not managed", Status::pass},
                {QString(), "Not checked", Status::info},
                {std::nullopt, "Not checked", Status::info}};
    for (const auto& r : rows) {
        // The group is kept in a variable because the reference on the next line points into its
        // list.
        const auto group = ownership({}, true, r.text, std::nullopt);
        const CheckItem& i = group.items[1];
        EXPECT_EQ(i.value, r.value);
        EXPECT_EQ(i.status, r.status);
    }
}

TEST(CheckupOwnership, CountsLoginAccounts) {
    EXPECT_EQ(parseDsclUsers(readFixture("checkup/dscl.txt")),
              (QStringList{"ana", "ben", "edge500", "edge59999"}));
    // The range read here decides which passwd entries count as login accounts, so it has to be
    // parsed before parsePasswd is called.
    const UidRange range = parseLoginDefs(readFixture("checkup/login.defs"));
    EXPECT_EQ(range.min, 1000);
    EXPECT_EQ(range.max, 60000);
    EXPECT_EQ(parsePasswd(readFixture("checkup/passwd"), range), (QStringList{"ana", "ben"}));
    // Text without any setting falls back to a minimum of 1000.
    const UidRange defaults = parseLoginDefs("");
    EXPECT_EQ(defaults.min, 1000);

    // The item is copied out, so it stays valid after the temporary group is gone.
    const CheckItem two = ownership({}, true, std::nullopt, QStringList{"ana", "ben"}).items[2];
    EXPECT_EQ(two.value, "2");
    EXPECT_EQ(two.detail,
              "Accounts: ana, ben. A used computer should be erased so only your account exists.");
    EXPECT_EQ(two.status, Status::warn);
    const CheckItem one = ownership({}, true, std::nullopt, QStringList{"ana"}).items[2];
    EXPECT_EQ(one.detail, "Only one account on this computer.");
    EXPECT_EQ(one.status, Status::pass);
    // An empty list is a real answer and shows "0" without advice. Only an absent list counts as
    // not checked.
    const CheckItem none = ownership({}, true, std::nullopt, QStringList{}).items[2];
    EXPECT_EQ(none.value, "0");
    EXPECT_TRUE(none.detail.isEmpty());
    expectNotChecked(&ownership({}, true, std::nullopt, std::nullopt).items[2]);
}

TEST(CheckupBattery, CapacityCyclesConditionAndTemperature) {
    BatteryInfo b;
    // A computer without a battery gets no battery group at all.
    EXPECT_FALSE(battery(b, false));
    b.present = true;
    // With 5000 as the design value the limits fall on round numbers: 4000 is exactly 80%, the
    // lowest value here that passes.
    b.designCapacity = 5000;
    // The percentage is cut, not rounded: 3999 of 5000 is 79.98% and shows 79%, and 3499 shows 69%
    // and fails. 5600 would be 112% and is capped at 100%.
    const struct {
        int max;
        QString value;
        Status status;
    } capacity[] = {{4000, "80% of new", Status::pass},
                    {3999, "79% of new", Status::warn},
                    {3499, "69% of new", Status::fail},
                    {5600, "100% of new", Status::pass}};
    for (const auto& c : capacity) {
        b.maxCapacity = c.max;
        const CheckItem i = battery(b, false)->items[0];
        EXPECT_EQ(i.value, c.value);
        EXPECT_EQ(i.status, c.status) << c.max;
    }
    // maxCapacity is still 5600 from the last case. The cap applies to the percentage alone, so
    // the detail shows the measured amount.
    EXPECT_EQ(battery(b, false)->items[0].detail, "Holds 5,600 of 5,000 mAh.");
    EXPECT_TRUE(battery(b, true)->items[0].detail.endsWith(" Below 80% Apple considers it worn."));
    // With a design capacity of 0 there is nothing to divide by, so the row isn't rated.
    b.designCapacity = 0;
    expectNotChecked(&battery(b, false)->items[0]);

    const QString close = "Close to the rated cycle count — expect a battery replacement soon.";
    // 900 of 1000 cycles is still a warning and 901 fails, though both show the same advice. 800
    // already warns but has no advice. A rated count of 0 means unknown, so 5000 cycles are shown
    // without a verdict.
    const struct {
        int cycles, rated;
        QString value, detail;
        Status status;
    } cycles[] = {{900, 1000, "900 of ~1000", close, Status::warn},
                  {901, 1000, "901 of ~1000", close, Status::fail},
                  {700, 1000, "700 of ~1000", "Plenty of cycles left.", Status::pass},
                  {800, 1000, "800 of ~1000", "", Status::warn},
                  {5000, 0, "5000", "The system gives no rated cycle count to compare with.", Status::info}};
    for (const auto& c : cycles) {
        b.cycleCount = c.cycles;
        b.designCycleCount = c.rated;
        const CheckItem i = battery(b, false)->items[1];
        EXPECT_EQ(i.value, c.value);
        EXPECT_EQ(i.detail, c.detail);
        EXPECT_EQ(i.status, c.status) << c.cycles;
    }

    // Case doesn't matter for "normal", and the text is shown as it was given. An empty condition
    // is shown as "Normal" and passes.
    const struct {
        QString condition, value;
        Status status;
    } conditions[] = {{"Service Recommended", "Service Recommended", Status::fail},
                      {"Normal", "Normal", Status::pass},
                      {"normal", "normal", Status::pass},
                      {"Good", "Good", Status::pass},
                      {"", "Normal", Status::pass}};
    for (const auto& c : conditions) {
        b.condition = c.condition;
        const CheckItem i = battery(b, false)->items[2];
        EXPECT_EQ(i.value, c.value);
        EXPECT_EQ(i.status, c.status);
    }
    // Exactly 0 is taken as no reading, so the fourth row is left out. 45 degrees still passes and
    // 45.1 warns.
    b.temperature = 0;
    EXPECT_EQ(battery(b, false)->items.size(), 3);
    b.temperature = 45;
    EXPECT_EQ(battery(b, false)->items[3].status, Status::pass);
    b.temperature = 45.1;
    EXPECT_EQ(battery(b, false)->items[3].status, Status::warn);
}

TEST(CheckupStorage, SmartTrimAndFreeSpace) {
    // The facts start without drives, TRIM state or volumes, and a row tested below appears once
    // its part is filled in.
    StorageFacts facts;
    SSDInfo d;
    // The life left is 100 minus the used percentage and doesn't go below 0, so 140 used shows 0%.
    // Warnings start at 70 used and failures at 90.
    const struct {
        int used;
        QString life;
        Status status;
    } wear[] = {{69, "31%", Status::pass},
                {70, "30%", Status::warn},
                {89, "11%", Status::warn},
                {90, "10%", Status::fail},
                {140, "0%", Status::fail}};
    for (const auto& w : wear) {
        d.percentageUsed = w.used;
        // The list holds a copy of the drive, so it must be filled again after each change to d.
        facts.ssds = {d};
        const CheckItem i = storage(facts).items[0];
        EXPECT_EQ(i.value, w.life);
        EXPECT_EQ(i.status, w.status) << w.used;
        EXPECT_EQ(i.section, "SSD Health");
    }
    // A critical warning fails the row even with no media errors. The value then reads "0 errors"
    // instead of "None", so it doesn't contradict the status.
    const struct {
        double media;
        int critical;
        QString value;
        Status status;
    } errors[] = {
        {0, 0, "None", Status::pass}, {3, 0, "3 errors", Status::fail}, {0, 4, "0 errors", Status::fail}};
    for (const auto& e : errors) {
        d.mediaErrors = e.media;
        d.criticalWarning = e.critical;
        facts.ssds = {d};
        const CheckItem i = storage(facts).items[1];
        EXPECT_EQ(i.value, e.value);
        EXPECT_EQ(i.status, e.status);
        if (e.status == Status::fail)
            EXPECT_EQ(i.detail,
                      "The drive reports errors. Back up immediately and avoid buying this computer.");
    }
    // 300 unsafe shutdowns still pass and 301 warn.
    d.unsafeShutdowns = 300;
    facts.ssds = {d};
    EXPECT_EQ(storage(facts).items[3].status, Status::pass);
    d.unsafeShutdowns = 301;
    facts.ssds = {d};
    EXPECT_EQ(storage(facts).items[3].status, Status::warn);

    // With no drive in the list one row remains, and its detail tells a drive without SMART data
    // from one whose data couldn't be read.
    facts.ssds.clear();
    EXPECT_EQ(storage(facts).items[0].detail, "This drive doesn't report SMART data.");
    facts.unreadableDrives = true;
    EXPECT_EQ(storage(facts).items[0].detail,
              "Rurodida couldn't read this drive's health data, so it isn't counted either way.");
    EXPECT_EQ(storage(facts).items.size(), 1);

    EXPECT_EQ(parseTrimProfile(readFixture("checkup/profiler-storage.txt")), Checkup::Trim::off);
    EXPECT_EQ(parseTrimProfile("TRIM Support: Yes"), Checkup::Trim::on);
    // Unlike the enrollment text, this output is matched with its exact case, and anything else
    // counts as unknown.
    EXPECT_EQ(parseTrimProfile("trim support: no"), std::nullopt);
    facts.trim = Checkup::Trim::off;
    // The drive list is still empty, so the TRIM row comes right after the single SMART row.
    const CheckItem trim = storage(facts).items[1];
    EXPECT_EQ(trim.value, "Off");
    EXPECT_EQ(trim.detail, "SSD without TRIM — it slows down over time. Run `sudo systemctl enable --now "
                           "fstrim.timer` in a terminal.");
    facts.trim = std::nullopt;

    // The total is 100: below 10 fails, exactly 10 only warns, and 20 passes.
    const struct {
        double important;
        QString detail;
        Status status;
    } space[] = {{10, "", Status::warn},
                 {9.99, "Almost full — the system slows down and updates may fail.", Status::fail},
                 {20, "Enough room for updates and swap.", Status::pass}};
    for (const auto& s : space) {
        // An empty volume comes first, so the right answer needs a search for the startup volume
        // and not just the first entry.
        facts.volumes = {VolumeInfo{}, rootVolume(100, s.important)};
        const CheckItem i = storage(facts).items.last();
        EXPECT_EQ(i.title, "Free space");
        EXPECT_EQ(i.detail, s.detail);
        EXPECT_EQ(i.status, s.status) << s.important;
    }
}

TEST(CheckupStorage, DiskSpeedJudgesTheReadRate) {
    // The first number is the write rate and the second the read rate. Writing at 20 MB/s doesn't
    // matter here, because reading reaches the limit of 150.
    EXPECT_EQ(diskSpeed({20, 150}, "ok").status, Status::pass);
    const CheckItem slow = diskSpeed({9000.9, 149.9}, "slow");
    EXPECT_EQ(slow.status, Status::warn);
    // Both rates are cut to whole numbers: 149.9 shows as 149 and 9000.9 as 9000. The limit is
    // checked on the exact rate, so 149.9 warns.
    EXPECT_EQ(slow.value, "Read 149 MB/s · Write 9000 MB/s");
    EXPECT_EQ(slow.detail, "slow");
}

TEST(CheckupStability, PanicsCrashesAndUptime) {
    // One panic warns and three fail. The wording follows the count, "1 time" or "3 times".
    const struct {
        int panics;
        QString detail;
        Status status;
    } panics[] = {
        {0, "No system crashes. A good sign the hardware is healthy.", Status::pass},
        {1,
         "The whole computer crashed and restarted 1 time. Repeated panics often point to faulty memory, "
         "logic board or a bad accessory.",
         Status::warn},
        {3,
         "The whole computer crashed and restarted 3 times. Repeated panics often point to faulty memory, "
         "logic board or a bad accessory.",
         Status::fail}};
    for (const auto& p : panics) {
        // The values are panics, crashes and uptime in seconds, in that order.
        const CheckItem i = stability({p.panics, 0, 60}).items[0];
        EXPECT_EQ(i.detail, p.detail);
        EXPECT_EQ(i.status, p.status);
    }
    // Up to 30 app crashes pass, and 31 give a warning.
    EXPECT_EQ(stability({0, 30, 60}).items[1].status, Status::pass);
    EXPECT_EQ(stability({0, 31, 60}).items[1].status, Status::warn);
    // 2,592,000 seconds are exactly 30 days. That still passes without advice, and one more second
    // warns.
    const CheckGroup month = stability({0, 0, 2592000});
    EXPECT_EQ(month.items[2].status, Status::pass);
    EXPECT_TRUE(month.items[2].detail.isEmpty());
    const CheckItem longer = stability({0, 0, 2592001}).items[2];
    EXPECT_EQ(longer.status, Status::warn);
    EXPECT_EQ(longer.detail, "Restarting every few weeks keeps the system fresh.");
    // Nothing was measured here, and unset counts must not look like zero crashes, which would
    // pass.
    const CheckGroup unknown = stability({});
    ASSERT_EQ(unknown.items.size(), 3);
    for (const CheckItem& i : unknown.items)
        expectNotChecked(&i);
}

TEST(CheckupThermals, CpuFansAndPower) {
    SensorSnapshot s;
    // An empty snapshot gives no group at all.
    EXPECT_FALSE(thermals(s, 0));
    // The sensor stays at 40 while cpuTemp changes below, so the CPU row takes its verdict from
    // cpuTemp and not from this list.
    s.sensors = {Sensor{"TC0P", "CPU", Sensor::Group::cpu, 40}};
    // The same 85 degrees warn at a load of 0.3 and pass at 0.6, because a busy CPU is expected to
    // be warm. At 98 the row warns even under load, but the detail still says that the CPU is
    // busy.
    const struct {
        double temp, load;
        QString detail;
        Status status;
    } cpu[] = {{85, 0.3, "Hot while mostly idle — dust, dried thermal paste or a blocked fan.", Status::warn},
               {85, 0.6, "Measured while the CPU is busy.", Status::pass},
               {98, 0.6, "Measured while the CPU is busy.", Status::warn},
               {80, 0.1, "Normal for the current load.", Status::pass}};
    for (const auto& c : cpu) {
        s.cpuTemp = c.temp;
        const CheckItem i = thermals(s, c.load)->items[0];
        EXPECT_EQ(i.detail, c.detail);
        EXPECT_EQ(i.status, c.status) << c.temp << " " << c.load;
    }
    // Exactly two fans are named left and right. The speed is cut to a whole number, so 1234.9
    // shows as 1234 RPM.
    s.fans = {Fan{0, 1234.9}, Fan{1, 0}};
    s.cpuTemp = 49;
    auto g = thermals(s, 0);
    EXPECT_EQ(g->items[1].title, "Left fan");
    EXPECT_EQ(g->items[1].value, "1234 RPM");
    EXPECT_EQ(g->items[2].title, "Right fan");
    EXPECT_EQ(g->items[2].status, Status::pass);
    // A stopped fan is normal on a cool machine: it passes at 49 degrees and fails from 50.
    s.cpuTemp = 50;
    EXPECT_EQ(thermals(s, 0)->items[2].status, Status::fail);
    // Without a CPU temperature the CPU row disappears and the fans move up to index 0. With three
    // fans the names become numbers that start at 1, and a stopped fan passes, since nothing shows
    // that it ought to spin.
    s.cpuTemp.reset();
    s.fans << Fan{2, 0};
    g = thermals(s, 0);
    EXPECT_EQ(g->items[0].title, "Fan 1");
    EXPECT_EQ(g->items[2].title, "Fan 3");
    EXPECT_EQ(g->items[2].status, Status::pass);
    EXPECT_EQ(g->items.size(), 3);
}

TEST(CheckupThermals, AGraphicsCardsFanIsJudgedByItsCard) {
    // A laptop whose CPU runs at 55 °C beside a graphics card at 50 °C that keeps its fan stopped.
    Platform::SMCDriverOptions o;
    o.table.clear();
    o.hwmon.root = fixture("hwmon/gpufan/class/hwmon");
    // The lambda captures the options by value, so it has its own copy whenever the connection
    // asks for a driver.
    SMCConnection smc([o] { return Platform::smcDriver(o); });
    SensorSnapshot s = SensorReader(SensorReader::Options{&smc}).read();
    // The snapshot comes from the recorded hwmon tree through the real reader. These checks stop
    // the test early if the tree no longer gives two fans, the second marked as belonging to the
    // graphics card.
    ASSERT_EQ(s.fans.size(), 2);
    ASSERT_TRUE(s.fans[1].gpu);
    // At 55 degrees the CPU is above its own limit of 50 for a stopped fan, so a graphics fan
    // judged by the CPU would fail in every case below.
    ASSERT_EQ(s.cpuTemp, 55.0);
    // The graphics fan has a limit of its own: stopped at 59.9 degrees passes, stopped at 60
    // fails. With no card temperature it passes, whatever the CPU reads.
    const struct {
        std::optional<double> gpu;
        Status status;
        QString detail;
    } cases[] = {{50, Status::pass, "Spinning and reporting normally."},
                 {59.9, Status::pass, "Spinning and reporting normally."},
                 {60, Status::fail, "Not spinning while the graphics card is warm — the fan may be broken."},
                 {std::nullopt, Status::pass, "Spinning and reporting normally."}};
    for (const auto& c : cases) {
        s.gpuTemp = c.gpu;
        const auto g = thermals(s, 0);
        ASSERT_TRUE(g);
        ASSERT_EQ(g->items.size(), 3);
        EXPECT_EQ(g->items[2].title, "GPU fan");
        EXPECT_EQ(g->items[2].status, c.status) << c.gpu.value_or(-1);
        EXPECT_EQ(g->items[2].detail, c.detail);
        // The machine's own fan spins and is judged by the CPU as before.
        EXPECT_EQ(g->items[1].status, Status::pass);
    }
    // The machine's own fan stopped at that CPU temperature is still a fault.
    s.gpuTemp = 40;
    s.fans[0].rpm = 0;
    EXPECT_EQ(thermals(s, 0)->items[1].status, Status::fail);
}

TEST(CheckupPerformance, MemorySwapAndBackgroundItems) {
    MemorySample m;
    // These flags say that the numbers are real. They are cleared further down to get the rows
    // without a reading.
    m.measured = m.pressureKnown = m.swapKnown = true;
    const struct {
        int level;
        QString value;
        Status status;
    } pressure[] = {{1, "Normal", Status::pass}, {2, "Warning", Status::warn}, {4, "Critical", Status::fail}};
    for (const auto& p : pressure) {
        m.pressure = p.level;
        const CheckItem i = performance(m, {}).items[0];
        EXPECT_EQ(i.value, p.value);
        EXPECT_EQ(i.status, p.status);
    }
    // Swap above 4e9 bytes adds advice but still passes, and above 8e9 it warns. Exactly 4e9 adds
    // nothing.
    const struct {
        double swap;
        bool heavy;
        Status status;
    } swap[] = {{4e9, false, Status::pass}, {4e9 + 1, true, Status::pass}, {8e9 + 1, true, Status::warn}};
    for (const auto& s : swap) {
        m.swapUsed = s.swap;
        const CheckItem i = performance(m, {}).items[1];
        EXPECT_EQ(!i.detail.isEmpty(), s.heavy);
        EXPECT_EQ(i.status, s.status);
    }
    // Unknown pressure and swap read "Not available", while an absent list of background items
    // reads "Not checked".
    m.pressureKnown = m.swapKnown = false;
    const CheckGroup unknown = performance(m, std::nullopt);
    EXPECT_EQ(unknown.items[0].value, "Not available");
    EXPECT_EQ(unknown.items[1].value, "Not available");
    expectNotChecked(&unknown.items[2]);

    // Up to 10 items pass silently, 11 pass with advice, and 16 give a warning.
    const struct {
        int count;
        bool review;
        Status status;
    } background[] = {{10, false, Status::pass}, {11, true, Status::pass}, {16, true, Status::warn}};
    for (const auto& b : background) {
        QList<Checkup::StartupItem> items(b.count);
        // Two more entries, each with one flag set, are added and must not be counted. With 10
        // plain items the list holds 12, but the row shows 10.
        items << Checkup::StartupItem{true, false} << Checkup::StartupItem{false, true};
        const CheckItem i = performance(m, items).items[2];
        EXPECT_EQ(i.value, QString::number(b.count));
        EXPECT_EQ(!i.detail.isEmpty(), b.review);
        EXPECT_EQ(i.status, b.status);
    }
}

TEST(CheckupSecurity, ChecksAndFindings) {
    using S = Checkup::SecurityCheck::Status;
    using Sev = Checkup::ThreatFinding::Severity;
    // A good check drops its explanation and a bad one keeps it. "Backups" is left out, since it
    // has its own row in the connectivity group, so "Updates" moves up to index 2.
    const QList<Checkup::SecurityCheck> checks = {{"Firewall", S::good, "On", "why"},
                                                  {"Disk encryption", S::bad, "Off", "Turn it on."},
                                                  {"Backups", S::warn, "None", "skip"},
                                                  {"Updates", S::unknown, "?", "Could not tell."}};
    const CheckGroup g = security(
        checks,
        QList<Checkup::ThreatFinding>{{Sev::adware}, {Sev::adware}, {Sev::suspicious}, {Sev::review}});
    ASSERT_EQ(g.items.size(), 4);
    EXPECT_TRUE(g.items[0].detail.isEmpty());
    EXPECT_EQ(g.items[0].status, Status::pass);
    EXPECT_EQ(g.items[1].detail, "Turn it on.");
    EXPECT_EQ(g.items[1].status, Status::fail);
    EXPECT_EQ(g.items[2].status, Status::info);
    // Four findings go in, but the one marked review isn't counted. Adware makes the row fail,
    // while a suspicious finding alone only warns.
    EXPECT_EQ(g.items[3].value, "3 found");
    EXPECT_EQ(g.items[3].status, Status::fail);
    EXPECT_EQ(security(QList<Checkup::SecurityCheck>{}, QList<Checkup::ThreatFinding>{{Sev::suspicious}})
                  .items[0]
                  .status,
              Status::warn);
    EXPECT_EQ(security(QList<Checkup::SecurityCheck>{}, QList<Checkup::ThreatFinding>{}).items[0].value,
              "None found");
    // An absent list differs from an empty one: an empty list of findings says "None found", an
    // absent one says it wasn't checked. Each of the two sources keeps one row.
    const CheckGroup absent = security(std::nullopt, std::nullopt);
    ASSERT_EQ(absent.items.size(), 2);
    expectNotChecked(&absent.items[0]);
    expectNotChecked(&absent.items[1]);
}

TEST(CheckupConnectivity, BackupWiFiAndBluetooth) {
    // The same moment is used to build the backup dates and to judge them, so the one-second
    // difference at the limit doesn't depend on how fast the test runs.
    const QDateTime now = QDateTime::currentDateTime();
    // 604,800 seconds are seven days: a backup exactly that old passes, and one second more warns
    // with the same text. A backup that is set up but has no date yet also warns, and none set up
    // at all fails.
    const struct {
        std::optional<Checkup::BackupStatus> backup;
        QString value;
        Status status;
    } backups[] = {
        {Checkup::BackupStatus{false, {}}, "Not set up", Status::fail},
        {Checkup::BackupStatus{true, now.addSecs(-604800)}, "Last backup 1 week ago", Status::pass},
        {Checkup::BackupStatus{true, now.addSecs(-604801)}, "Last backup 1 week ago", Status::warn},
        {Checkup::BackupStatus{true, {}}, "Set up", Status::warn},
        {std::nullopt, "Not checked", Status::info}};
    for (const auto& b : backups) {
        const CheckItem i = backupAndConnectivity(b.backup, std::nullopt, std::nullopt, now).items[0];
        EXPECT_EQ(i.title, "Backups");
        EXPECT_EQ(i.value, b.value);
        EXPECT_EQ(i.status, b.status);
    }
    WiFiInfo w;
    // Only the Wi-Fi reading is passed in, and its row stays at index 1 because the backup row is
    // present even without a reading.
    const auto wifi = [&](const WiFiInfo& info) {
        return backupAndConnectivity(std::nullopt, info, std::nullopt, now).items[1];
    };
    EXPECT_EQ(wifi(w).value, "No Wi-Fi hardware");
    // The same record is filled in step by step, from no hardware to off, on and connected, so
    // each check relies on the fields set before it.
    w.available = true;
    EXPECT_EQ(wifi(w).value, "Off");
    EXPECT_EQ(wifi(w).status, Status::warn);
    w.poweredOn = true;
    EXPECT_EQ(wifi(w).value, "On, not connected");
    w.ssid = "home";
    w.rssi = -55;
    EXPECT_EQ(wifi(w).value, "Good signal");
    EXPECT_EQ(wifi(w).status, Status::pass);

    BluetoothReading bt;
    bt.measured = true;
    bt.on = true;
    // Bluetooth is on with no paired devices, so the row says it works and has no detail.
    CheckItem i = backupAndConnectivity(std::nullopt, std::nullopt, bt, now).items[2];
    EXPECT_EQ(i.value, "Working");
    EXPECT_TRUE(i.detail.isEmpty());
    // The first entry names its pair type, and the second can then use plain braces.
    for (auto [n, text] : {std::pair{1, "1 paired device."}, {3, "3 paired devices."}}) {
        bt.devices = QList<BTDevice>(n);
        EXPECT_EQ(backupAndConnectivity(std::nullopt, std::nullopt, bt, now).items[2].detail, text) << n;
    }
    // The record still says on and holds three devices, but without a completed measurement none
    // of that is used.
    bt.measured = false;
    expectNotChecked(&backupAndConnectivity(std::nullopt, std::nullopt, bt, now).items[2]);
}
