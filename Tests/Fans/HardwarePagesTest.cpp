// The rules the hardware pages draw by: temperature levels, fan names, spin and bars, power
// values, GPU temperatures, the SSD tints, cells and estimate, and the fan card's arithmetic.
#include "Core/Fans/HardwarePages.h"
#include "Core/Base/Settings.h"
#include "Core/Fans/SSDInfo.h"
#include "Core/Monitor/GPUReader.h"
#include "Core/Monitor/SensorReader.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/MonitorFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace HardwarePages;

// Pairs sit on each side of a limit, and a limit belongs to the level it opens. 49.9 and 50 share
// a tone but differ in caption, 75 is already warm, and 89.9 to 90 changes both caption and tone.
// The two functions are checked on the same reading so their limits cannot drift apart.
TEST(HardwarePages, TemperatureLevels) {
    struct Case {
        double c;
        Tone tone;
        const char* caption;
    };
    for (const Case& k :
         {Case{49.9, Tone::good, "Cool"}, Case{50, Tone::good, "Normal"}, Case{75, Tone::warn, "Warm"},
          Case{89.9, Tone::warn, "Warm"}, Case{90, Tone::bad, "Hot"}, Case{110, Tone::bad, "Hot"}}) {
        EXPECT_EQ(tempTone(k.c), k.tone) << k.c;
        EXPECT_EQ(gaugeCaption(k.c), k.caption) << k.c;
    }
    EXPECT_EQ(tempStatus(90), "Hot — your computer may slow down to cool itself");
    // The flag asks for Fahrenheit: 90 × 9 / 5 + 32 = 194. The label carries no unit letter in
    // either scale, and 54.4 loses its fraction.
    EXPECT_EQ(gaugeLabel(90, true), "194°");
    EXPECT_EQ(gaugeLabel(54.4, false), "54°");
}

TEST(HardwarePages, FanNamesSpinAndBars) {
    // Sets only the two fields that naming depends on; the rest of the fan keeps its defaults.
    const auto fan = [](int id, bool gpu = false) {
        Fan f;
        f.id = id;
        f.gpu = gpu;
        return f;
    };
    // Exactly two machine fans are named by side. Ids 0 and 2 show that the second of a pair need
    // not have id 1. One fan or three are numbered from 1 instead, so id 2 among three becomes
    // "Fan 3".
    EXPECT_EQ(fanName(fan(0), {fan(0), fan(2)}), "Left fan");
    EXPECT_EQ(fanName(fan(2), {fan(0), fan(2)}), "Right fan");
    EXPECT_EQ(fanName(fan(0), {fan(0)}), "Fan 1");
    EXPECT_EQ(fanName(fan(2), {fan(0), fan(1), fan(2)}), "Fan 3");
    // A graphics card's fan is neither side of the machine, and does not make the machine's one a pair.
    EXPECT_EQ(fanName(fan(1, true), {fan(0), fan(1, true)}), "GPU fan");
    EXPECT_EQ(fanName(fan(0), {fan(0), fan(1, true)}), "Fan 1");
    // The graphics card's fan holds the lowest id here. It has to be left out before the pair is
    // formed, which leaves 1 and 2, with 2 on the right.
    EXPECT_EQ(fanName(fan(2), {fan(0, true), fan(1), fan(2)}), "Right fan");

    // The moving cases follow 3000 / rpm, so 1500 gives 2. 20000 would give 0.15 and is held at
    // 0.3, and 0.5 would give 6000 and is held at 3000. A stopped fan gives 0, not a division by
    // zero.
    EXPECT_EQ(spinPeriod(0), 0);
    EXPECT_EQ(spinPeriod(1500), 2);
    EXPECT_DOUBLE_EQ(spinPeriod(20000), 0.3);
    EXPECT_EQ(spinPeriod(0.5), 3000);

    struct Case {
        double rpm, min, max;
        Tone tone;
        const char* line;
    };
    // The share is (rpm - min) / (max - min): (5000 - 1200) / 4800 is 0.79. 6500 lies past the
    // maximum and is capped at 100%. Equal limits give 0% instead of dividing by zero, and 0 with
    // 0 counts as no range at all, so the line drops the percentage.
    for (const Case& k : {Case{1200, 1200, 6000, Tone::good, "Range 1200–6000 RPM · 0% of its range"},
                          Case{5000, 1200, 6000, Tone::warn, "Range 1200–6000 RPM · 79% of its range"},
                          Case{6500, 1200, 6000, Tone::bad, "Range 1200–6000 RPM · 100% of its range"},
                          Case{3000, 2000, 2000, Tone::good, "Range 2000–2000 RPM · 0% of its range"},
                          Case{2400, 0, 0, Tone::good, "Range unknown"}}) {
        EXPECT_EQ(fanTone(fanFraction(k.rpm, k.min, k.max)), k.tone) << k.rpm;
        EXPECT_EQ(fanRangeLine(k.rpm, k.min, k.max), k.line);
    }
    // A minimum of 0 alone does not make a range unknown; 0 to 4900 is usable.
    EXPECT_FALSE(rangeKnown(0, 0));
    EXPECT_TRUE(rangeKnown(0, 4900));
    // The fraction is cut, not rounded, so 2150.9 stays 2150. NaN needs its own branch because
    // converting it to an integer is undefined in C++.
    EXPECT_EQ(whole(2150.9), "2150");
    EXPECT_EQ(whole(std::nan("")), "—");
}

TEST(HardwarePages, PowerValuesAndSubtitle) {
    // The unit picks the precision: one decimal for watts, two for volts and amperes. The sign of
    // a negative current is kept.
    EXPECT_EQ(powerValue(12.345, "W"), "12.3 W");
    EXPECT_EQ(powerValue(12.6, "V"), "12.60 V");
    EXPECT_EQ(powerValue(-1.2, "A"), "-1.20 A");
    EXPECT_EQ(sensorsSubtitle(12, 2), "12 sensors · 2 fans");
    // Without sensors the fan count is not mentioned, even when it is 2.
    EXPECT_EQ(sensorsSubtitle(0, 2), "This computer doesn't expose sensors");
}

TEST(HardwarePages, GpuTemperatures) {
    GPUInfo intel{"Intel Iris Plus", 0.1, {}};
    GPUInfo amd{"Radeon Pro 5500M", 0.37, {}};
    SensorSnapshot s;
    // The two readings differ so that each result shows which one it came from.
    s.gpuTemp = 61;
    s.cpuTemp = 70;
    EXPECT_EQ(gpuTemperature(amd, {intel, amd}, s), (GPUTemperature{"Temperature", 61}));
    // Beside another GPU, the Intel one does not take the GPU reading of 61. It falls back to the
    // CPU's 70, and the label says so.
    EXPECT_EQ(gpuTemperature(intel, {intel, amd}, s),
              (GPUTemperature{"Temperature (inside the CPU chip)", 70}));
    Sensor tcgc;
    // A sensor with this key outranks the CPU fallback, and the label goes back to the plain one:
    // 64 instead of 70.
    tcgc.key = "TCGC";
    tcgc.value = 64;
    s.sensors = {tcgc};
    EXPECT_EQ(gpuTemperature(intel, {intel, amd}, s), (GPUTemperature{"Temperature", 64}));
    // Alone, an Intel GPU is the GPU.
    EXPECT_EQ(gpuTemperature(intel, {intel}, s), (GPUTemperature{"Temperature", 61}));
    // The CPU's 70 and the keyed sensor's 64 are still in the snapshot. Neither may stand in for
    // the AMD card's missing reading, so the result is empty.
    s.gpuTemp.reset();
    EXPECT_FALSE(gpuTemperature(amd, {amd}, s));

    // A load of exactly 0.8 still counts as light.
    EXPECT_EQ(gpuSentence(0.8),
              "GPU load is light. It powers the display, video playback and graphics apps.");
    EXPECT_EQ(gpuSentence(0.81), "The GPU is working hard — games, video export or many displays.");
    // A driver that reports no load (Intel's): neither "0% busy" nor "light".
    GPUInfo silent{"Intel Iris Xe", 0, std::nullopt, false};
    EXPECT_EQ(gpuLoadLabel(silent), QString::fromUtf8("—"));
    EXPECT_EQ(gpuSentence(0, false), "Its driver doesn't report how busy it is.");
    EXPECT_EQ(gpuLoadLabel(GPUInfo{"Radeon", 0.37, {}}), "37%");
    EXPECT_EQ(gpuSubtitle({intel, amd}), "Intel Iris Plus + Radeon Pro 5500M");
    EXPECT_EQ(gpuSubtitle({}), "No GPU statistics available");
}

TEST(HardwarePages, SsdTintsCellsAndEstimate) {
    SSDInfo d;
    d.percentageUsed = 69;
    EXPECT_EQ(ssdTint(d), Tone::good);
    d.percentageUsed = 70;
    EXPECT_EQ(ssdTint(d), Tone::warn);
    // Wear is set back to 2, which alone would be good, so the bad tint can only come from the
    // warning.
    d.criticalWarning = 26;
    d.percentageUsed = 2;
    EXPECT_EQ(ssdTint(d), Tone::bad);
    EXPECT_EQ(criticalFlags(26), "0x1a");
    EXPECT_EQ(criticalFlags(0), "None");

    // The remaining share is 1 - used / 100 with a floor of 0. A drive may report up to 255, which
    // would otherwise give -1.55.
    EXPECT_EQ(lifeLeft(0), 1);
    EXPECT_EQ(lifeLeft(255), 0);

    const QString lead = "At a typical ~8 hours of use per day, this wear rate suggests roughly ";
    // 10% worn in 8760 hours leaves 90%, or 78840 hours. At 8 hours a day that is 9855 days, or 27
    // years. The next case works out at about 678 years and is shown as 50+.
    EXPECT_EQ(ssdEstimate(10, 8760), lead + "27 more years of rated life.");
    EXPECT_EQ(ssdEstimate(1, 20000), lead + "50+ more years of rated life.");
    EXPECT_EQ(ssdEstimate(100, 20000), lead + "0 more years of rated life.");
    // Zero wear or zero hours gives no rate to project from, so there is no estimate rather than a
    // division by zero.
    EXPECT_FALSE(ssdEstimate(0, 20000));
    EXPECT_FALSE(ssdEstimate(5, 0));

    // The first element spells out std::pair so that the list's element type can be deduced; the
    // bare braces after it then convert. 55 and 70 are the last values of their levels.
    for (auto [t, tone] : {std::pair{55, Tone::good}, {56, Tone::warn}, {70, Tone::warn}, {71, Tone::bad}})
        EXPECT_EQ(ssdTemperatureTone(t), tone) << t;
    EXPECT_EQ(unsafeShutdownTone(100), Tone::grey);
    EXPECT_EQ(unsafeShutdownTone(101), Tone::warn);
    // Spare equal to its threshold is already bad, and 0 against 0 counts as equal.
    EXPECT_EQ(spareTone(5, 5), Tone::bad);
    EXPECT_EQ(spareTone(0, 0), Tone::bad);
    EXPECT_EQ(spareTone(11, 10), Tone::good);
    EXPECT_EQ(mediaErrorTone(0), Tone::good);
    EXPECT_EQ(mediaErrorTone(1), Tone::bad);
}

TEST(HardwarePages, FanCardArithmetic) {
    const FanSetting none;
    const FanSetting fixed = withMode(none, "fixed", 1200, 5800);
    // With no speed stored, fixed mode starts at the middle of the range: (1200 + 5800) / 2 =
    // 3500.
    EXPECT_EQ(fixed.rpm, 3500);
    EXPECT_EQ(fixed.low, 50);
    EXPECT_EQ(fixed.high, 80);
    FanSetting kept = none;
    kept.rpm = 2000;
    // A stored speed survives the mode change even below the fan's minimum. Only sliderValue
    // brings it into range, so the setting itself is not rewritten.
    EXPECT_EQ(withMode(kept, "fixed", 2500, 6000).rpm, 2000);
    EXPECT_EQ(sliderValue(2000, 2500, 6000), 2500);
    EXPECT_EQ(sliderValue(9000, 2500, 6000), 6000);
    EXPECT_EQ(sliderValue(3000, 4000, 2000), 4000); // the minimum wins when the limits cross
    // An unknown range still gets a top of 1, so the slider does not span zero.
    EXPECT_EQ(sliderTop(0, 0), 1);
    // The slider's value is rounded, unlike whole(), which cuts the fraction.
    EXPECT_EQ(withSliderValue(none, 2345.5).rpm, 2346);

    FanSetting s;
    s.low = 75;
    s.high = 80;
    // A low of 80 would meet the high of 80, so it ends five below, at 75. withHigh mirrors this:
    // 45 would meet the low, and the result is 50. 60 leaves room and is taken as asked.
    EXPECT_EQ(withLow(s, 80).low, 75);
    s.low = 45;
    s.high = 50;
    EXPECT_EQ(withHigh(s, 45).high, 50);
    EXPECT_EQ(withHigh(s, 60).high, 60);
}

// The SSD page's sentence without a drive's health says what is true for the bus of the disk
// the system starts from, found through /sys as the kernel lays it out.
TEST(HardwarePages, NoHealthSentenceFollowsTheStartupDisksBus) {
    // The USB and SATA paths both run through host0/target0:0:0 and end in an sd name. The bus can
    // therefore only be told from a part further up, usb2 or ata1. A null device stands for a
    // machine with no mount table.
    const struct {
        const char* device; // the whole disk's or partition's place under /sys/devices
        bool partition;
        Platform::DiskBus bus;
        const char* sentence; // after "No NVMe SMART data is available."
    } cases[] = {
        {"pci0000:00/0000:00:02.0/virtio1/block/vda", false, Platform::DiskBus::virtio,
         " The startup disk is a virtual machine's disk: its health is that of the host's drives, which only "
         "the "
         "host can read."},
        {"pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host0/target0:0:0/0:0:0:0/block/sdb/sdb1", true,
         Platform::DiskBus::usb, " External USB drives usually don't report health."},
        {"pci0000:00/0000:00:1d.0/nvme/nvme0/nvme0n1/nvme0n1p2", true, Platform::DiskBus::nvme,
         " The NVMe drive's health log could not be read."},
        {"pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda/sda2", true,
         Platform::DiskBus::ata,
         " The startup disk is a SATA or SCSI drive, whose health Rurodida does not read."},
        {"platform/mmc_host/mmc0/mmc0:0001/block/mmcblk0/mmcblk0p1", true, Platform::DiskBus::mmc,
         " The startup disk is eMMC or SD card storage, which keeps no health record."},
        {nullptr, false, Platform::DiskBus::unknown, ""},
    };
    for (const auto& c : cases) {
        QTemporaryDir machine;
        const QString root = machine.path();
        QDir().mkpath(root + "/proc/self");
        QDir().mkpath(root + "/sys/dev/block");
        if (c.device) {
            QFile mounts(root + "/proc/self/mountinfo");
            ASSERT_TRUE(mounts.open(QIODevice::WriteOnly));
            // The third field is the device number and the fifth the mount point. /dev/x names no
            // disk in the tree, so the lookup has to go through 254:0.
            mounts.write("32 2 254:0 / / rw,relatime - ext4 /dev/x rw\n");
            // Closing writes the buffered line out before the lookup reads it.
            mounts.close();
            const QString dir = root + "/sys/devices/" + c.device;
            QDir().mkpath(dir);
            // The kernel puts this file in a partition's directory, which tells sda2 from a whole
            // disk such as vda.
            if (c.partition) writeFixture(dir + "/partition");
            ASSERT_TRUE(QFile::link(dir, root + "/sys/dev/block/254:0"));
        }
        // Declared after the temporary directory, so it is destroyed first, while that directory
        // still exists.
        ScopedRoots roots(root);
        EXPECT_EQ(Platform::rootDiskBus(), c.bus) << (c.device ? c.device : "none");
        EXPECT_EQ(HardwarePages::noHealthText(c.bus),
                  QString("No NVMe SMART data is available.") + c.sentence);
    }
}
