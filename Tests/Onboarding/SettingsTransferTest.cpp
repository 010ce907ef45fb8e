// Export, import and reset carry exactly the settings the user owns, and a bad file changes
// nothing.
#include "Core/Onboarding/SettingsTransfer.h"
#include "Core/Base/Settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(SettingsTransfer, ExportResetImportRoundTripKeepsTypesAndLeavesOtherKeys) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    const QVariantMap owned = {
        {"appearance.chartArea", false},
        {"hotkey.modifiers", 0x300},
        {"hotkey.keyLabel", "K"},
        {"refresh.interval", 3.5},
        {"storage.excluded", QVariantList{"/home/u/VMs", "/srv"}},
    };
    const QVariantMap others = {
        {"fans.settings", QVariantMap{{"F0", 2000}}},
        {"onboarded", true},
        {"window.frame.main", "10 10 800 600"},
        {"settings.tab", "Advanced"},
    };
    ASSERT_TRUE(s.apply(owned));
    ASSERT_TRUE(s.apply(others));

    const QString file = dir.filePath(SettingsTransfer::kFileName);
    const auto exported = SettingsTransfer::exportTo(s, file);
    ASSERT_TRUE(exported.ok) << exported.message.toStdString();
    EXPECT_EQ(exported.count, owned.size());
    EXPECT_TRUE(bytesOf(file).contains("\n    \"")); // pretty-printed
    EXPECT_FALSE(bytesOf(file).contains("fans.settings"));

    QSignalSpy changed(&s, &Settings::changed);
    const auto reset = SettingsTransfer::resetAll(s);
    EXPECT_TRUE(reset.ok);
    EXPECT_EQ(reset.count, owned.size());
    EXPECT_EQ(changed.count(), owned.size());
    for (auto it = owned.begin(); it != owned.end(); ++it)
        EXPECT_FALSE(s.storedObject(it.key()).isValid()) << it.key().toStdString();

    const auto imported = SettingsTransfer::importFrom(s, file);
    ASSERT_TRUE(imported.ok) << imported.message.toStdString();
    EXPECT_EQ(imported.count, owned.size());
    EXPECT_EQ(imported.skipped, 0);
    EXPECT_FALSE(s.boolean("appearance.chartArea"));
    EXPECT_EQ(s.object("appearance.chartArea").typeId(), QMetaType::Bool);
    EXPECT_EQ(s.integer("hotkey.modifiers"), 0x300);
    EXPECT_EQ(s.string("hotkey.keyLabel"), "K");
    EXPECT_DOUBLE_EQ(s.number("refresh.interval"), 3.5);
    EXPECT_EQ(s.stringList("storage.excluded"), QStringList({"/home/u/VMs", "/srv"}));
    for (auto it = others.begin(); it != others.end(); ++it)
        EXPECT_EQ(s.storedObject(it.key()), it.value()) << it.key().toStdString();

    // What was written survives a fresh read of the file.
    Settings again(dir.filePath("settings.json"));
    EXPECT_EQ(again.integer("hotkey.modifiers"), 0x300);
    EXPECT_EQ(again.storedObject("onboarded"), QVariant(true));
}

TEST(SettingsTransfer, ImportSkipsKeysItDoesNotOwn) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    const QString file = dir.filePath("in.json");
    writeFile(file, R"({"snapshot": "/tmp/x.png", "fans.settings": {"F0": 6000}, "onboarded": true,
                        "bench.last": 1, "refresh.": 1, "privacy.showSerial": true, "alert.cpuHot.on": true})");
    const auto r = SettingsTransfer::importFrom(s, file);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.skipped, 5);
    EXPECT_EQ(s.storedKeys(), QStringList({"alert.cpuHot.on", "privacy.showSerial"}));
    EXPECT_FALSE(s.contains("snapshot"));
}

TEST(SettingsTransfer, ImportTakesEachKeyOnlyInItsOwnTypeAndRange) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    const QString file = dir.filePath("in.json");
    writeFile(file, R"({
        "appearance.chartArea": "no",
        "appearance.compact": true,
        "refresh.interval": 1e308,
        "history.retentionDays": 30.5,
        "storage.minFileKB": 1024,
        "storage.excluded": ["/srv", 7],
        "sidebar.order": {"a": 1},
        "hotkey.keyLabel": "K",
        "units.network": null,
        "alert.cpuHot.threshold": 300,
        "alert.ssdHot.threshold": 60,
        "alert.memoryPressure.threshold": 5,
        "alert.noSuchRule.on": true,
        "menubar.noSuchItem": true,
        "bt.low.aa:bb:cc:dd:ee:ff": 20,
        "bt.low.aa:bb:cc:dd:ee:00": 255
    })");
    const auto r = SettingsTransfer::importFrom(s, file);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(s.storedKeys(),
              (QStringList{"alert.ssdHot.threshold", "appearance.compact", "bt.low.aa:bb:cc:dd:ee:ff",
                           "hotkey.keyLabel", "storage.minFileKB"}));
    EXPECT_EQ(r.count, 5);
    EXPECT_EQ(r.skipped, 11);
    EXPECT_EQ(r.message, "Imported 5 settings, skipped 11.");
}

TEST(SettingsTransfer, ADeeplyNestedImportNeverCostsTheUserTheirSettings) {
    // Three arrays nested 1,022 deep: small in the file, megabytes once pretty-printed.
    QTemporaryDir dir;
    const QString store = dir.filePath("settings.json");
    Settings s(store);
    ASSERT_TRUE(s.apply({{"hotkey.keyLabel", "K"}, {"onboarded", true}}));
    const QByteArray nested = QByteArray(1022, '[') + QByteArray(1022, ']');
    const QString file = dir.filePath("in.json");
    writeFile(file, "{\"storage.excluded\": " + nested + ", \"sidebar.hidden\": " + nested +
                        ", \"popover.hiddenRows\": " + nested + ", \"appearance.compact\": true}");
    const auto r = SettingsTransfer::importFrom(s, file);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.count, 1);

    Settings next(store); // the next start
    EXPECT_EQ(next.string("hotkey.keyLabel"), "K");
    EXPECT_EQ(next.storedObject("onboarded"), QVariant(true));
    EXPECT_TRUE(next.boolean("appearance.compact"));
    EXPECT_FALSE(QFile::exists(store + ".corrupt"));
}

TEST(SettingsTransfer, RefusedFilesLeaveTheStoreByteForByte) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    ASSERT_TRUE(s.apply({{"refresh.interval", 2.0}, {"hotkey.enabled", true}}));
    const QByteArray before = bytesOf(s.filePath());
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"not JSON", "refresh.interval = 5"},
        {"an array", R"([{"refresh.interval": 5}])"},
        {"too large", "{\"refresh.interval\": 5, \"x\": \"" + QByteArray(2 * 1024 * 1024, 'a') + "\"}"},
    };
    for (const Case& c : cases) {
        const QString file = dir.filePath("in.json");
        writeFile(file, c.bytes);
        QSignalSpy changed(&s, &Settings::changed);
        const auto r = SettingsTransfer::importFrom(s, file);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_FALSE(r.message.isEmpty()) << c.name;
        EXPECT_EQ(changed.count(), 0) << c.name;
        EXPECT_EQ(bytesOf(s.filePath()), before) << c.name;
        EXPECT_DOUBLE_EQ(s.number("refresh.interval"), 2.0) << c.name;
    }
}

TEST(SettingsTransfer, AFailedExportSaysSo) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    const auto r = SettingsTransfer::exportTo(s, dir.filePath("no/such/folder/out.json"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith("The settings could not be exported")) << r.message.toStdString();
}
