#include "Core/Base/Settings.h"
#include "Core/Alerts/AlertEngine.h"
#include "Core/Base/JsonStore.h"
#include "Core/Base/SettingDefaults.h"
#include "Core/Base/SettingKinds.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QByteArray readAll(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(Settings, TypedReadsFollowTheUserDefaultsRules) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    s.registerDefaults({{"reg.number", 2.5}, {"reg.flag", true}});
    struct Case {
        QVariant value;
        bool b;
        qint64 i;
        double d;
        const char* text;
    };
    const Case cases[] = {
        {QString("YES"), true, 0, 0, "YES"},
        {QString("true"), true, 0, 0, "true"},
        {QString("1"), true, 1, 1, "1"},
        {QString("no"), false, 0, 0, "no"},
        {QString(" 0042x"), true, 42, 42, " 0042x"},
        {QString("-7.5kg"), true, -7, -7.5, "-7.5kg"},
        {QString("abc"), false, 0, 0, "abc"},
        {true, true, 1, 1, "1"},
        {false, false, 0, 0, "0"},
        {3.9, true, 3, 3.9, "3.9"},
        {QVariantList{1, 2}, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        s.set("k", c.value);
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(s.boolean("k"), c.b);
        EXPECT_EQ(s.integer("k"), c.i);
        EXPECT_DOUBLE_EQ(s.number("k"), c.d);
        EXPECT_EQ(s.string("k").toStdString(), c.text);
    }
    // Missing keys read as the registered default, else empty / 0 / false.
    EXPECT_DOUBLE_EQ(s.number("reg.number"), 2.5);
    EXPECT_TRUE(s.boolean("reg.flag"));
    EXPECT_FALSE(s.contains("absent"));
    EXPECT_EQ(s.integer("absent"), 0);
    EXPECT_EQ(s.string("absent"), "");
    // Only the stored Boolean false "holds false"; the text "NO" does not.
    s.set("h", false);
    EXPECT_TRUE(s.holdsFalse("h"));
    s.set("h", "NO");
    EXPECT_FALSE(s.holdsFalse("h"));
    // A list with anything but texts is no list of texts.
    s.set("l", QVariantList{"a", 1});
    EXPECT_TRUE(s.stringList("l").isEmpty());
    s.set("l", QStringList{"a", "b"});
    EXPECT_EQ(s.stringList("l"), (QStringList{"a", "b"}));
}

TEST(Settings, NumbersReadFromAStoreAreBroughtIntoTheirRange) {
    // As a hand-edited or imported file holds them; read after a restart, so they come from disk.
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    writeFixture(path, R"({
        "history.retentionDays": 1e300,
        "storage.minFileKB": "99999999999999999999",
        "alerts.quietFrom": -1e308,
        "alerts.quietTo": 9.3e18,
        "refresh.interval": -5,
        "sidebar.width": 1e308,
        "bt.low.aa:bb:cc:dd:ee:ff": 1e20,
        "hotkey.modifiers": -1,
        "unranged.big": "99999999999999999999",
        "unranged.small": "-99999999999999999999"
    })");
    Settings s(path);
    struct Case {
        const char* key;
        qint64 integer;
        double number;
    } cases[] = {
        {"history.retentionDays", 3650, 3650},
        {"storage.minFileKB", 4294967296, 4294967296},
        {"alerts.quietFrom", 0, 0},
        {"alerts.quietTo", 23, 23},
        {"refresh.interval", 0, 0.5},
        {"sidebar.width", 10000, 10000},
        {"bt.low.aa:bb:cc:dd:ee:ff", 100, 100},
        {"hotkey.modifiers", 0, 0},
        // A key of no known range still reads a too-long whole number as the nearest end.
        {"unranged.big", std::numeric_limits<qint64>::max(), 1e20},
        {"unranged.small", std::numeric_limits<qint64>::min(), -1e20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.integer(c.key), c.integer) << c.key;
        EXPECT_DOUBLE_EQ(s.number(c.key), c.number) << c.key;
    }
    // Absent keys read as they always did, whatever their range.
    EXPECT_EQ(s.integer("bt.low.unknown"), 0);
    EXPECT_EQ(s.integer("history.retentionDaysX"), 0);
}

TEST(Settings, AValueThatWouldMakeTheFileTooLargeToLoadIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    Settings s(path);
    s.set("hotkey.keyLabel", "K");
    QSignalSpy changed(&s, &Settings::changed);
    // Compact it is small; pretty-printed with its nesting it is far past the store's cap.
    QVariant nested = QVariantList{};
    for (int i = 0; i < 1000; ++i)
        nested = QVariantList{nested};
    const QVariant deep = QVariantList{nested, nested, nested};
    s.set("deep", deep);
    EXPECT_FALSE(s.storedObject("deep").isValid());
    EXPECT_FALSE(s.apply({{"deep", deep}}));
    EXPECT_EQ(changed.count(), 0);
    s.set("menubar.cpu", false); // the store still writes what fits
    Settings again(path);
    EXPECT_EQ(again.string("hotkey.keyLabel"), "K");
    EXPECT_TRUE(again.holdsFalse("menubar.cpu"));
    EXPECT_FALSE(QFile::exists(path + ".corrupt"));
}

TEST(Settings, StoredValuesSurviveARestartWithTheirTypes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    {
        Settings s(path);
        s.set("a.flag", false);
        s.set("a.num", 7);
        s.set("a.text", "x");
        s.set("a.dict", QVariantMap{{"k", 1}});
        s.set("gone", 1);
        s.remove("gone");
    }
    Settings s(path);
    EXPECT_TRUE(s.holdsFalse("a.flag"));
    EXPECT_EQ(s.integer("a.num"), 7);
    EXPECT_EQ(s.string("a.text"), "x");
    EXPECT_EQ(s.dictionary("a.dict").value("k").toInt(), 1);
    EXPECT_FALSE(s.contains("gone"));
}

TEST(Settings, ArgumentsWinAndAreNeverWritten) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    s.set("refresh.interval", 5);
    s.set("snapshot", "/tmp/stored.png"); // e.g. from an imported file
    s.setArguments({"Rurodida", "-refresh.interval", "1", "-section", "storage", "--flag", "-list", "[1,2]"});
    EXPECT_EQ(s.integer("refresh.interval"), 1);
    EXPECT_EQ(s.string("section"), "storage");
    EXPECT_EQ(s.list("list").size(), 2);
    EXPECT_FALSE(s.contains("snapshot")); // launch-only: command line alone
    s.setArguments({"Rurodida", "-snapshot", "/tmp/a.png"});
    EXPECT_EQ(s.string("snapshot"), "/tmp/a.png");
    Settings reread(dir.filePath("settings.json"));
    EXPECT_EQ(reread.integer("refresh.interval"), 5);
}

// A value on the command line takes the kind of its setting's row, as the same value in the
// settings file has it; what is no value of that kind stays text.
TEST(Settings, ArgumentsTakeTheirSettingsKind) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    s.setArguments({"Rurodida", "-alert.lowDisk.threshold", "500", "-refresh.interval", "2.5",
                    "-appearance.compact", "YES", "-appearance.chartArea", "false", "-section", "42",
                    "-alert.cpuHot.threshold", "lots", "-unknown.key", "7"});
    struct Case {
        const char* key;
        QVariant value;
    };
    const QList<Case> cases = {
        {"alert.lowDisk.threshold", 500.0}, {"refresh.interval", 2.5},  {"appearance.compact", true},
        {"appearance.chartArea", false},    {"section", QString("42")}, {"alert.cpuHot.threshold", "lots"},
        {"unknown.key", QString("7")},
    };
    for (const Case& c : cases) {
        const QVariant v = s.object(c.key);
        EXPECT_EQ(v.typeId() == QMetaType::QString, c.value.typeId() == QMetaType::QString) << c.key;
        EXPECT_EQ(v.toString(), c.value.toString()) << c.key;
    }
    // The alert rule reads a number or falls back to its default, so only a typed value counts.
    AlertEngine::Options o;
    o.settings = &s;
    AlertEngine alerts(o);
    EXPECT_EQ(alerts.threshold("lowDisk"), 500);
}

// Every key a launch acts on, --help's and the others alike, comes from the command line alone.
TEST(Settings, EveryLaunchKeyOfTheTableActsFromTheCommandLineAlone) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    QStringList launch;
    for (const SettingKinds::Other& row : SettingKinds::others())
        if (row.use == SettingKinds::Other::launch) launch << row.key;
    for (const char* key : {"section", "snapshotHeight", "snapshotDelay", "browserFolder", "trayOnly"})
        EXPECT_TRUE(launch.contains(QLatin1String(key))) << key;
    for (const QString& key : launch)
        s.set(key, "2000");
    QStringList argv{"Rurodida"};
    for (const QString& key : launch) {
        EXPECT_TRUE(Settings::isLaunchOnly(key)) << key.toStdString();
        EXPECT_FALSE(s.contains(key)) << key.toStdString() << " acts from the store";
        argv << "-" + key << "1500";
    }
    s.setArguments(argv);
    for (const QString& key : launch)
        EXPECT_EQ(s.integer(key), 1500) << key.toStdString();
    // The user's own settings and the screens' state still read from the store.
    EXPECT_FALSE(Settings::isLaunchOnly(SettingKey::launchSection));
    EXPECT_FALSE(Settings::isLaunchOnly(SettingKey::processesTab));
}

// A key the table does not declare is reported when it is written to the program's store;
// declared keys, family keys among them, are not.
TEST(Settings, AWriteOfAnUndeclaredKeyIsReported) {
    static QStringList reported;
    reported.clear();
    auto* const before = Settings::undeclaredWrite;
    Settings::undeclaredWrite = [](const QString& key) { reported << key; };
    Settings& shared = Settings::shared();
    shared.set("processes.tabs", "Apps");
    shared.apply({{"no.such.setting", true}, {SettingKey::processesTab, "Apps"}});
    shared.set(SettingKey::alertOn("cpuHigh"), false);
    shared.set(SettingKey::btLow("aa:bb"), 20);
    shared.set(SettingKey::keepawakeBatteryFloor, 20);
    Settings::undeclaredWrite = before;
    EXPECT_EQ(reported, QStringList({"processes.tabs", "no.such.setting"}));
    // A store of its own (a test's, an import being checked) may hold anything.
    QTemporaryDir dir;
    Settings own(dir.filePath("settings.json"));
    own.set("anything", 1);
    EXPECT_EQ(reported.size(), 2);
}

TEST(Settings, ChangeSignalOncePerRealChange) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    QSignalSpy spy(&s, &Settings::changed);
    s.set("x", 1);
    s.set("x", 1);
    s.set("x", 2);
    s.remove("x");
    s.remove("x");
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).toString(), "x");
}

TEST(Settings, RegisteredDefaultsTable) {
    SettingDefaults::registerDefaults();
    auto& s = Settings::shared();
    EXPECT_DOUBLE_EQ(s.number("refresh.interval"), 2);
    EXPECT_EQ(s.string("units.temperature"), "C");
    EXPECT_TRUE(s.boolean("appearance.explainers"));
    EXPECT_FALSE(s.contains("appearance.compact"));
    EXPECT_FALSE(s.contains("menubar.fans"));
    EXPECT_EQ(s.integer("storage.minFileKB"), 256);
    EXPECT_EQ(SettingDefaults::menuItems().size(), 8);
}

// A choice read from the store is one of its choices: a hand-edited or old value reads as the
// setting's default, and a number of the table's reads inside its range.
TEST(Settings, ChoicesReadOnlyAsTheirChoices) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    writeFixture(path, R"({"appearance.accent": "5", "units.temperature": "F", "menubar.style": 3,
                       "appearance.theme": "Dark", "sidebar.width": 1e9})");
    Settings s(path);
    EXPECT_EQ(s.string("appearance.accent"), "blue");
    EXPECT_EQ(s.string("units.temperature"), "F");
    EXPECT_EQ(s.string("menubar.style"), "stacked");
    EXPECT_EQ(s.value("appearance.theme"), QVariant("system"));
    EXPECT_EQ(s.value("sidebar.width"), QVariant(10000.0));
    EXPECT_EQ(s.value("hotkey.enabled"), QVariant(true)); // the table's default while absent
    // A switch on by default and not registered is off only for the Boolean false, as the
    // launch reads it before it registers the shortcut.
    s.set("hotkey.enabled", "no");
    EXPECT_EQ(s.value("hotkey.enabled"), QVariant(true));
    s.set("hotkey.enabled", false);
    EXPECT_EQ(s.value("hotkey.enabled"), QVariant(false));
    EXPECT_FALSE(s.value("no.such.key").isValid());
}

TEST(Settings, WatchCallsBackForItsKeysOnly) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    QStringList seen;
    int plain = 0;
    auto context = std::make_unique<QObject>();
    s.watch({"units.temperature", "bt.low."}, context.get(), [&](const QString& key) { seen << key; });
    s.watch({"units.temperature"}, context.get(), [&] { ++plain; });
    s.set("units.temperature", "F");
    s.set("units.storage", "binary");
    s.set("bt.low.aa:bb", 20);
    s.set("bt.lower", 1);
    ASSERT_TRUE(s.apply({{"units.temperature", "C"}, {"menubar.cpu", false}}));
    EXPECT_EQ(seen, QStringList({"units.temperature", "bt.low.aa:bb", "units.temperature"}));
    EXPECT_EQ(plain, 2);
    context.reset();
    s.set("units.temperature", "F");
    EXPECT_EQ(seen.size(), 3);
}

// Writes go to the file in order on their own queue, and the last of them is there once the
// store says it flushed, or when the next store opens the file.
TEST(Settings, WritesLandInOrderOffTheCallingThread) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    Settings s(path);
    for (int i = 0; i <= 500; ++i)
        s.set("storage.minFileKB", 16 + i);
    s.flush();
    EXPECT_TRUE(readAll(path).contains("\"storage.minFileKB\": 516"));
    s.set("menubar.cpu", false);
    Settings next(path);
    EXPECT_TRUE(next.holdsFalse("menubar.cpu"));
    EXPECT_EQ(next.integer("storage.minFileKB"), 516);
}

TEST(JsonStore, CorruptFilesAreKeptAsideNeverOverwritten) {
    QTemporaryDir dir;
    const QString p = dir.filePath("store.json");
    writeFixture(p, "{not json");
    auto r = JsonStore::load(p);
    EXPECT_EQ(r.state, JsonStore::LoadState::Corrupt);
    EXPECT_EQ(readAll(p + ".corrupt"), "{not json");
    EXPECT_FALSE(QFile::exists(p));
    // A second bad file goes beside the first instead of replacing it.
    writeFixture(p, "garbage 2");
    JsonStore::load(p);
    EXPECT_EQ(readAll(p + ".corrupt"), "{not json");
    EXPECT_EQ(readAll(p + ".corrupt.2"), "garbage 2");
    EXPECT_EQ(JsonStore::load(dir.filePath("missing.json")).state, JsonStore::LoadState::Missing);

    // The settings file follows the same rule.
    const QString sp = dir.filePath("settings.json");
    writeFixture(sp, "\x01\x02");
    Settings s(sp);
    s.set("a", 1);
    EXPECT_EQ(readAll(sp + ".corrupt"), "\x01\x02");
}

TEST(JsonStore, InterruptedWriteLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString p = dir.filePath("sub/data.json");
    ASSERT_TRUE(JsonStore::writeBytes(p, "[1]"));
    // A writer that dies half-way (no commit) must not touch the file in place.
    pid_t pid = fork();
    if (pid == 0) {
        QSaveFile f(p);
        if (f.open(QIODevice::WriteOnly)) f.write("[2, 3, ");
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(readAll(p), "[1]");
    EXPECT_EQ(JsonStore::load(p).document.array().size(), 1);
}

TEST(JsonStore, ReferenceEpoch) {
    EXPECT_DOUBLE_EQ(JsonStore::toReferenceSeconds(QDateTime::fromSecsSinceEpoch(978307200)), 0);
    EXPECT_EQ(JsonStore::fromReferenceSeconds(86400.5).toMSecsSinceEpoch(),
              (978307200 + 86400) * 1000LL + 500);
    EXPECT_EQ(JsonStore::fromReferenceSeconds(NAN).toSecsSinceEpoch(), 978307200);
}
