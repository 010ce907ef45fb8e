// The specifications record from profiler JSON (its fallbacks key by key), the Linux layer that
// writes that JSON from a fixture sysfs, and the page's masked serial and copied summary.
#include "Core/Base/Fmt.h"
#include "Core/SystemTools/HardwareProfile.h"
#include "Core/SystemTools/MacInfoPage.h"
#include "Core/SystemTools/MacInfoReader.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/HistoryFixtures.h"
#include "Tests/Support/QtPrint.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Runs the reader on given profiler text, cached names and screens instead of the machine's own.
// The brand is fixed at "Brand CPU", so a chip with exactly that text shows that the reader fell
// back to it. The lambdas capture by value and so hold their own copies.
MacSpecs readJson(const QString& json, QVariantMap names = {}, QList<MacInfoReader::Screen> screens = {}) {
    MacInfoReader::Options o;
    o.profile = [json] { return json; };
    o.cpuNames = [names] { return names; };
    o.brand = [] { return QStringLiteral("Brand CPU"); };
    o.screens = std::move(screens);
    return MacInfoReader::read(o);
}
} // namespace

TEST(MacInfoReader, FallbacksKeyByKey) {
    // The cached name wins, even when the profiler gives nothing.
    EXPECT_EQ(readJson("not json", {{"X", "Cached Name"}}).marketingName, "Cached Name");
    // A cached value that is a number is not taken as a name. "{}" has no hardware section either,
    // so the result stays empty instead of becoming "Computer".
    EXPECT_EQ(readJson("{}", {{"X", 7}}).marketingName, "");

    // An empty hardware record is still a record, and it gets the generic name and the brand
    // string. Without the section, as in the next input, both stay empty even though a brand is on
    // offer.
    MacSpecs s = readJson(R"({"SPHardwareDataType":[{}]})");
    EXPECT_EQ(s.marketingName, "Computer");
    EXPECT_EQ(s.chip, "Brand CPU");
    s = readJson(R"({"SPDisplaysDataType":[]})");
    EXPECT_EQ(s.marketingName, "");
    EXPECT_EQ(s.chip, "");

    // A value of the wrong type counts as absent: the number 7 for the name leads to "Computer".
    // Processor type and speed are joined with " @ ", and the core text loses its "proc " prefix.
    s = readJson(
        R"({"SPHardwareDataType":[{"machine_name":7,"model_number":"MN1","cpu_type":"Quad-Core Intel Core i7",
                    "current_processor_speed":"2.3 GHz","number_processors":"proc 10:8:2","physical_memory":"16 GB",
                    "serial_number":"C02XYZ","boot_rom_version":"1.2"}]})");
    EXPECT_EQ(s.marketingName, "Computer");
    EXPECT_EQ(s.modelID, "MN1");
    EXPECT_EQ(s.chip, "Quad-Core Intel Core i7 @ 2.3 GHz");
    EXPECT_EQ(s.cores, "10:8:2");
    EXPECT_EQ(s.memory, "16 GB");
    EXPECT_EQ(s.serial, "C02XYZ");
    EXPECT_EQ(s.bootROM, "1.2");
    // The same key can hold a plain JSON number, which is then worded as a count: 4 becomes "4
    // cores".
    EXPECT_EQ(readJson(R"({"SPHardwareDataType":[{"number_processors":4}]})").cores, "4 cores");
}

TEST(MacInfoReader, GraphicsAndDisplays) {
    // The first three adapters share a model and differ in having cores, memory or both; memory
    // may come from the shared or the plain key. The last one is empty and must still give an
    // entry, "GPU". The screen "Other" matches no display and adds no row.
    const MacSpecs s = readJson(
        R"({"SPDisplaysDataType":[
            {"sppci_model":"M","sppci_cores":"16"},
            {"sppci_model":"M","spdisplays_vram_shared":"1536 MB"},
            {"sppci_model":"M","spdisplays_vram":"1536 MB","sppci_cores":"16","spdisplays_ndrvs":[
                {"_name":"Wide","_spdisplays_resolution":"2560 x 1440 @ 59.94Hz"},
                {"_name":"Known","_spdisplays_resolution":"1920 x 1080 @ 60Hz"},
                {"_name":"Plain","spdisplays_resolution":"1920 x 1080"},
                {"_name":"Sharp","_spdisplays_resolution":"3456 x 2234 @ xHz",
                 "spdisplays_pixelresolution":"spdisplays_3456x2234Retina"},
                {"_name":"Odd","spdisplays_pixelresolution":"spdisplays_1x1"},
                {}]},
            {}]})",
        {}, {{"Known", 143.9}, {"Other", 30}});
    EXPECT_EQ(s.gpus, (QStringList{"M · 16 cores", "M (1536 MB)", "M (1536 MB) · 16 cores", "GPU"}));
    // Rates are rounded to whole hertz: 59.94 gives 60 and 143.9 gives 144. The resolution key
    // with the leading underscore is reworded with "×", while the one without it passes through
    // unchanged, as "Plain" shows. A pixel size alone gives no text, and a display without a name
    // is called "Display".
    const QList<std::pair<QString, QString>> want = {
        {"Wide", "2560 × 1440 · 60 Hz"},
        {"Known", "1920 × 1080 · 144 Hz"}, // the screen of that name, not the text's rate
        {"Plain", "1920 x 1080"},
        {"Sharp", "3456 × 2234 (Retina, 3456 × 2234 pixels)"}, // a rate that is no number adds none
        {"Odd", ""},
        {"Display", ""},
    };
    EXPECT_EQ(s.displays, want);
}

TEST(HardwareProfile, LaptopFixtureAndNoDmi) {
    QTemporaryDir dir;
    const QString sys = dir.path() + "/sys";
    // The test adds to this tree and later deletes from it, so it works on a copy. The -a option
    // keeps symbolic links as links, which a sysfs tree relies on.
    ASSERT_EQ(QProcess::execute("/bin/cp", {"-a", fixture("gpu/sys"), sys}), 0);
    const QString dmi = sys + "/class/dmi/id/";
    QDir().mkpath(dmi);
    // Each value is written with a line end, as sysfs gives it, and the texts expected below have
    // none, so the reading has to strip it.
    for (const auto& [file, value] :
         QList<std::pair<QString, QByteArray>>{{"sys_vendor", "LENOVO"},
                                               {"product_name", "21CB0001US"},
                                               {"product_version", "ThinkPad X1 Carbon Gen 10"},
                                               {"bios_version", "N3AET72W (1.37 )"},
                                               {"chassis_type", "10"}})
        writeFixture(dmi + file, value + "\n");
    const QString mem = sys + "/devices/system/memory";
    QDir().mkpath(mem + "/memory0");
    QDir().mkpath(mem + "/memory1");
    QDir().mkpath(mem + "/memory2");
    // The block size is hexadecimal without a prefix: 0x8000000 is 134217728 bytes.
    writeFixture(mem + "/block_size_bytes", "8000000\n"); // 128 MiB
    writeFixture(mem + "/memory0/online", "1\n");
    writeFixture(mem + "/memory1/online", "1\n");
    writeFixture(mem + "/memory2/online", "0\n");
    // This is 16 MiB short of 16 GiB, about 15.98 GiB, and so checks that the size is rounded and
    // not cut down to 15.
    writeFixture(sys + "/class/drm/card0/device/mem_info_vram_total", "17163091968\n");
    const QString dp = sys + "/class/drm/card0-DP-1";
    writeFixture(dp + "/status", "connected\n");
    writeFixture(dp + "/modes", "2560x1440\n1920x1080\n");
    // An EDID with its preferred timing (241.5 MHz over 2720 × 1481: 59.95 Hz) and its name.
    QByteArray edid(128, '\0');
    // Each replacement is exactly as long as the range it overwrites, so the block keeps its 128
    // bytes and the two 18-byte descriptors stay at offsets 54 and 72.
    edid.replace(0, 8, QByteArray::fromHex("00ffffffffffff00"));
    edid.replace(54, 18, QByteArray::fromHex("565e00a0a0a029503020350000000000001a"));
    edid.replace(72, 18, QByteArray::fromHex("000000fc0044454c4c205532373135480a20"));
    writeFixture(dp + "/edid", edid);
    QDir().mkpath(dir.path() + "/proc");
    writeFixture(dir.path() + "/proc/cpuinfo", "processor\t: 0\nmodel name\t: AMD EPYC\n");
    qputenv("RURODIDA_SYSFS", sys.toUtf8());
    qputenv("RURODIDA_PCI_IDS", fixture("gpu/pci.ids").toUtf8());
    // The output is parsed and kept here, while the DMI files still exist. The first read below
    // works from this snapshot, not from the directory.
    const QJsonObject top =
        QJsonDocument::fromJson(HardwareProfile::json({sys, dir.path() + "/proc"}).toUtf8()).object();

    MacInfoReader::Options o;
    o.profile = [&] { return QString::fromUtf8(QJsonDocument(top).toJson()); };
    const MacSpecs s = MacInfoReader::read(o);
    // The name joins the vendor with the product version, while the product name, here a type
    // number, becomes the model identifier.
    EXPECT_EQ(s.marketingName, "LENOVO ThinkPad X1 Carbon Gen 10");
    EXPECT_EQ(s.modelID, "21CB0001US");
    EXPECT_EQ(s.chip, "AMD EPYC");
    EXPECT_EQ(s.memory, "0 GB"); // two blocks of 128 MiB round to none
    EXPECT_EQ(s.bootROM, "N3AET72W (1.37 )");
    // Fatal if it fails, because the next line indexes the list.
    ASSERT_GE(s.gpus.size(), 2);
    EXPECT_EQ(s.gpus[0], "AMD Radeon RX 6800 XT (16 GB)");
    EXPECT_EQ(s.displays, (QList<std::pair<QString, QString>>{{"DELL U2715H", "2560 × 1440 · 60 Hz"}}));

    // No DMI at all: processor and memory still come through, the name falls back.
    QDir(sys + "/class/dmi").removeRecursively();
    // This profile is produced afresh on each call, so unlike the snapshot it sees that the DMI
    // directory is gone.
    o.profile = [&] { return HardwareProfile::json({sys, dir.path() + "/proc"}); };
    const MacSpecs bare = MacInfoReader::read(o);
    EXPECT_EQ(bare.marketingName, "Computer");
    EXPECT_EQ(bare.chip, "AMD EPYC");
    EXPECT_TRUE(bare.serial.isEmpty());
    // The environment belongs to the whole process and the directory named in it is deleted with
    // `dir`, so later tests must not find these variables.
    qunsetenv("RURODIDA_SYSFS");
    qunsetenv("RURODIDA_PCI_IDS");
}

TEST(MacInfoPage, MaskAndCopiedSummary) {
    // A short serial is padded: three characters give four bullets, while twelve give twelve. An
    // empty one gives a dash, so a missing serial does not look like a hidden one.
    EXPECT_EQ(MacInfoPage::mask("ABC"), QString(4, QChar(0x2022)));
    EXPECT_EQ(MacInfoPage::mask("C02XYZ123456"), QString(12, QChar(0x2022)));
    EXPECT_EQ(MacInfoPage::mask(""), "—");

    MacSpecs s;
    s.marketingName = "Laptop";
    s.modelID = "X1";
    s.chip = "AMD EPYC";
    s.memory = "24 GB";
    s.gpus = {"GPU A"};
    s.serial = "SERIAL";
    MacInfoPage::Facts f;
    f.rootVolume = MacInfoPage::Facts::Volume{"/", 500e9, 100e9, {}};
    f.battery = MacInfoPage::Facts::Battery{4000, 5000, 321};
    const QString text = MacInfoPage::copyText(s, "Debian 12 (6.1)", f);
    // Name, chip, memory and system take four lines, the GPU adds one and the two facts one each.
    // With GPU and facts gone, four remain. A line end after the last line would raise either
    // count.
    EXPECT_EQ(text.split('\n').size(), 7);
    EXPECT_TRUE(text.endsWith("Battery: 80% health, 321 cycles"));
    EXPECT_FALSE(text.contains("SERIAL"));
    s.gpus.clear();
    EXPECT_EQ(MacInfoPage::copyText(s, "Debian 12 (6.1)", {}).split('\n').size(), 4);
    // A design capacity of zero gives 0 instead of a division by zero, and a battery holding more
    // than its design, 6000 of 5000, is capped at 1.
    EXPECT_EQ(MacInfoPage::batteryHealth({100, 0, 0}), 0);
    EXPECT_EQ(MacInfoPage::batteryHealth({6000, 5000, 0}), 1);

    // The serial reaches the clipboard only through the coverage check.
    QStringList copied, opened;
    MacInfoPage::Options o;
    // The record is copied after its GPU list was cleared, which is why the page's own summary has
    // six lines further down and not seven.
    o.read = [s] { return s; };
    o.facts = [f] { return f; };
    o.copy = [&](const QString& t) { copied << t; };
    o.openUrl = [&](const QString& u) { opened << u; };
    // The work runs inside the call, with no other thread. Events are still processed after
    // start() and before loaded() is checked, so that queued calls get their turn.
    o.background = [](std::function<void()> work) { work(); };
    o.osLine = [] { return QStringLiteral("Debian 12 (6.1)"); };
    MacInfoPage page(o);
    page.start();
    QCoreApplication::processEvents();
    ASSERT_TRUE(page.loaded());
    // This call has to come before the coverage check: the clipboard list must still be empty
    // after it. The two addresses opened are counted over both calls.
    page.openSupport();
    EXPECT_TRUE(copied.isEmpty());
    page.checkCoverage();
    EXPECT_EQ(copied, QStringList{"SERIAL"});
    EXPECT_EQ(opened.size(), 2);
    page.copySpecs();
    EXPECT_TRUE(page.copied());
    EXPECT_EQ(copied.last().split('\n').size(), 6);
    // The root volume here has no label of its own: its row starts at what is free.
    const QVariantList status = page.statusRows();
    const auto disk = std::find_if(status.begin(), status.end(),
                                   [](const QVariant& r) { return r.toMap()["key"] == "Startup disk"; });
    ASSERT_NE(disk, status.end());
    // The expected text is built with the same formatter, so this checks the wording and which
    // figure stands first, not how sizes are written.
    EXPECT_EQ(disk->toMap()["value"].toString(), Fmt::bytes(100e9, 1) + " free of " + Fmt::bytes(500e9, 1));
}

// A fact that was not read leaves its part of the copied text out.
TEST(MacInfoPage, CopiedSummaryWithoutUnknownFacts) {
    struct Case {
        const char* modelID;
        const char* memory;
        // Compared with the whole copied text, not just its beginning: with no GPU and no facts,
        // the text ends at the system line.
        const char* firstLines;
    };
    // Without a model the parentheses go too, and without memory the whole line goes, leaving no
    // blank one. Naming the type in the first entry fixes the element type for the others.
    for (const Case& c : {Case{"X1", "24 GB", "Laptop (X1)\nAMD EPYC\nMemory: 24 GB\nDebian"},
                          {"", "24 GB", "Laptop\nAMD EPYC\nMemory: 24 GB\nDebian"},
                          {"", "", "Laptop\nAMD EPYC\nDebian"}}) {
        MacSpecs s;
        s.marketingName = "Laptop";
        s.modelID = c.modelID;
        s.chip = "AMD EPYC";
        s.memory = c.memory;
        EXPECT_EQ(MacInfoPage::copyText(s, "Debian", {}), c.firstLines) << c.modelID << c.memory;
    }
}
