// Export, import and reset carry exactly the settings the user owns, and a bad file changes
// nothing.
#include "Core/Onboarding/SettingsTransfer.h"
#include "Core/Alerts/AlertRules.h"
#include "Core/Base/FileName.h"
#include "Core/Base/Settings.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/HostileNames.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
// Each test runs SettingsTransfer against a Settings store in its own temporary folder, then
// judges the result by its counts and message, the stored keys and sometimes the raw bytes on
// disk. Round trips go export, reset, import in that order: the reset empties the owned keys, so
// whatever the import brings back can only have come from the file. The import tests write a
// fixture first and check which keys got through. The helpers in the second unnamed namespace
// build values from the SettingKinds tables, so a setting added to the table joins the full round
// trip without an edit here.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty. A check that some text is absent would
    // therefore pass on a missing file, so pair it with one that some text is present.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(SettingsTransfer, ExportResetImportRoundTripKeepsTypesAndLeavesOtherKeys) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    // One value for each shape JSON has to carry: a boolean, a whole number (0x300 is 768), a
    // string, a fraction and a list. The 3.5 would show any rounding to an integer.
    const QVariantMap owned = {
        {"appearance.chartArea", false},
        {"hotkey.modifiers", 0x300},
        {"hotkey.keyLabel", "K"},
        {"refresh.interval", 3.5},
        {"storage.excluded", QVariantList{"/home/u/VMs", "/srv"}},
    };
    // Keys the transfer does not own. They sit in the same store and must be absent from the
    // export, outlive the reset and stay untouched by the import.
    const QVariantMap others = {
        {"fans.settings", QVariantMap{{"F0", 2000}}},
        {"onboarded", true},
        {"window.frame.main", "10 10 800 600"},
        {"settings.tab", "Advanced"},
    };
    ASSERT_TRUE(s.apply(owned));
    ASSERT_TRUE(s.apply(others));

    const QString file = dir.filePath(SettingsTransfer::kFileName);
    // Asserted rather than expected: the later steps import this very file, so going on without it
    // would only add misleading failures.
    const auto exported = SettingsTransfer::exportTo(s, file);
    ASSERT_TRUE(exported.ok) << exported.message.toStdString();
    EXPECT_EQ(exported.count, owned.size());
    // A line break followed by four spaces is how Qt's indented JSON begins a member; the compact
    // form has no line breaks at all.
    EXPECT_TRUE(bytesOf(file).contains("\n    \"")); // pretty-printed
    EXPECT_FALSE(bytesOf(file).contains("fans.settings"));

    // The spy is created after both apply calls, so it counts the reset's signals alone: one for
    // each owned key, five here.
    QSignalSpy changed(&s, &Settings::changed);
    const auto reset = SettingsTransfer::resetAll(s);
    EXPECT_TRUE(reset.ok);
    EXPECT_EQ(reset.count, owned.size());
    EXPECT_EQ(changed.count(), owned.size());
    // An invalid stored value means the key is gone, not overwritten with its default. The typed
    // getters could not tell these apart, because they fall back to the default for a missing key.
    for (auto it = owned.begin(); it != owned.end(); ++it)
        EXPECT_FALSE(s.storedObject(it.key()).isValid()) << it.key().toStdString();

    const auto imported = SettingsTransfer::importFrom(s, file);
    ASSERT_TRUE(imported.ok) << imported.message.toStdString();
    EXPECT_EQ(imported.count, owned.size());
    EXPECT_EQ(imported.skipped, 0);
    EXPECT_FALSE(s.boolean("appearance.chartArea"));
    // Looks at the type of the value itself, so a "false" that came back as text would fail here
    // even if the getter above converted it.
    EXPECT_EQ(s.object("appearance.chartArea").typeId(), QMetaType::Bool);
    EXPECT_EQ(s.integer("hotkey.modifiers"), 0x300);
    EXPECT_EQ(s.string("hotkey.keyLabel"), "K");
    EXPECT_DOUBLE_EQ(s.number("refresh.interval"), 3.5);
    EXPECT_EQ(s.stringList("storage.excluded"), QStringList({"/home/u/VMs", "/srv"}));
    // Runs after both the reset and the import, so a single pass covers either of them touching a
    // key it does not own.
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
    // Seven keys, of which two are taken: privacy.showSerial and alert.cpuHot.on. The key
    // "refresh." is a bare prefix with no setting name behind it, so matching on prefixes alone
    // would wrongly let it in.
    writeFixture(file, R"({"snapshot": "/tmp/x.png", "fans.settings": {"F0": 6000}, "onboarded": true,
                        "bench.last": 1, "refresh.": 1, "privacy.showSerial": true, "alert.cpuHot.on": true})");
    const auto r = SettingsTransfer::importFrom(s, file);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.skipped, 5);
    // The comparison depends on order, and storedKeys gives sorted names: the alert key comes
    // first although the file lists it last.
    EXPECT_EQ(s.storedKeys(), QStringList({"alert.cpuHot.on", "privacy.showSerial"}));
    EXPECT_FALSE(s.contains("snapshot"));
}

TEST(SettingsTransfer, ImportTakesEachKeyOnlyInItsOwnTypeAndRange) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    const QString file = dir.filePath("in.json");
    // Seventeen keys mixing wrong types (text for a boolean, a number inside a list of texts, an
    // object, null), a fraction where whole days are expected, values out of range, and names no
    // rule or item has. 1e308 is still a finite double, so it parses and has to be stopped by the
    // setting's own range. The two bt.low keys share one family and differ in value: 20 is taken,
    // 255 is not.
    writeFixture(file, R"({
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
        "bt.low.aa:bb:cc:dd:ee:00": 255,
        "keepawake.batteryFloor": 95
    })");
    const auto r = SettingsTransfer::importFrom(s, file);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // Refusal works key by key: the five good values are stored although twelve neighbours in the
    // same file are turned down.
    EXPECT_EQ(s.storedKeys(),
              (QStringList{"alert.ssdHot.threshold", "appearance.compact", "bt.low.aa:bb:cc:dd:ee:ff",
                           "hotkey.keyLabel", "storage.minFileKB"}));
    EXPECT_EQ(r.count, 5);
    EXPECT_EQ(r.skipped, 12);
    // The message carries the same two numbers as the result, 5 and 12, so its wording and the
    // counts have to change together.
    EXPECT_EQ(r.message, "Imported 5 settings, skipped 12.");
}

TEST(SettingsTransfer, ADeeplyNestedImportNeverCostsTheUserTheirSettings) {
    // Three arrays nested 1,022 deep: small in the file, megabytes once pretty-printed.
    QTemporaryDir dir;
    const QString store = dir.filePath("settings.json");
    Settings s(store);
    // One key the transfer owns and one it does not; both have to be readable after the next
    // start.
    ASSERT_TRUE(s.apply({{"hotkey.keyLabel", "K"}, {"onboarded", true}}));
    // Each value takes 2,044 bytes in the file. Indented by four spaces a level, the opening and
    // closing brackets together need about 4 × 1022 × 1022 bytes, some 4 MB for each of the three
    // values.
    const QByteArray nested = QByteArray(1022, '[') + QByteArray(1022, ']');
    const QString file = dir.filePath("in.json");
    writeFixture(file, "{\"storage.excluded\": " + nested + ", \"sidebar.hidden\": " + nested +
                           ", \"popover.hiddenRows\": " + nested + ", \"appearance.compact\": true}");
    const auto r = SettingsTransfer::importFrom(s, file);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    // The import as a whole succeeds and only appearance.compact is taken; the three nested values
    // are dropped one by one.
    EXPECT_EQ(r.count, 1);

    Settings next(store); // the next start
    EXPECT_EQ(next.string("hotkey.keyLabel"), "K");
    EXPECT_EQ(next.storedObject("onboarded"), QVariant(true));
    EXPECT_TRUE(next.boolean("appearance.compact"));
    // Checked after the second Settings has opened the store, so a side file left by either object
    // would be seen.
    EXPECT_FALSE(QFile::exists(store + ".corrupt"));
}

TEST(SettingsTransfer, RefusedFilesLeaveTheStoreByteForByte) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    ASSERT_TRUE(s.apply({{"refresh.interval", 2.0}, {"hotkey.enabled", true}}));
    // Taken after the apply, so it holds the two settings as written to disk and serves as the
    // reference for all the cases.
    const QByteArray before = bytesOf(s.filePath());
    // Two of the refused files hold an interval of 5 that would be fine on its own: the array
    // wraps a good object, and the large file is valid JSON with 2 MiB of padding. Only the outer
    // shape or the size can be the reason to refuse them.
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
        writeFixture(file, c.bytes);
        // A new spy for each case starts at zero, so a signal is blamed on the file that caused
        // it.
        QSignalSpy changed(&s, &Settings::changed);
        const auto r = SettingsTransfer::importFrom(s, file);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_FALSE(r.message.isEmpty()) << c.name;
        EXPECT_EQ(changed.count(), 0) << c.name;
        EXPECT_EQ(bytesOf(s.filePath()), before) << c.name;
        // The bytes above vouch for the disk; this vouches for the value held in memory, which
        // must not have become 5.
        EXPECT_DOUBLE_EQ(s.number("refresh.interval"), 2.0) << c.name;
    }
}

TEST(SettingsTransfer, AFailedExportSaysSo) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    // The parent folders do not exist and the export is not expected to create them, which gives a
    // failure that needs no change of permissions.
    const auto r = SettingsTransfer::exportTo(s, dir.filePath("no/such/folder/out.json"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith("The settings could not be exported")) << r.message.toStdString();
}

namespace {
// A value of `row`'s kind that is not its default.
QVariant otherValue(const SettingKinds::Setting& row) {
    const SettingKind& k = row.kind;
    switch (k.type) {
    case SettingKind::boolean:
        return !row.fallback.toBool();
    case SettingKind::number:
    case SettingKind::integer:
        // Takes the upper bound, or the lower one when the default already is the upper. Both are
        // the ends of the range, so the caller's check with holds also proves that the bounds are
        // inclusive.
        return row.fallback.toDouble() == k.upper ? k.lower : k.upper;
    case SettingKind::choice:
        // The first choice that differs from the default; the empty value below is returned only
        // when there is none.
        for (const QString& c : k.choiceList())
            if (c != row.fallback.toString()) return c;
        return {};
    case SettingKind::text:
        // The key is part of the text, so every text setting gets a value of its own and two that
        // were swapped would be noticed.
        return QStringLiteral("/srv/%1").arg(row.key);
    case SettingKind::texts:
        return QVariantList{"/srv", "/mnt/backup"};
    }
    // Each type named in the switch returns on its own; this covers an enum value outside that
    // list.
    return {};
}

// One key of each family, with a value it may hold.
QVariantMap familySamples() {
    QVariantMap out;
    // Ends up at the last rule that has a threshold, as later matches overwrite earlier ones. At
    // least one such rule must exist, because the alert families below read its id and its upper
    // bound.
    const AlertRule* ranged = nullptr;
    for (const AlertRule& r : AlertRules::all())
        if (r.hasThreshold()) ranged = &r;
    for (const SettingKinds::Family& f : SettingKinds::families()) {
        // Alert families are told by their prefix because their middle part must be the id of a
        // real rule, as in alert.ssdHot.threshold. Other families get a device address, as in
        // bt.low.aa:bb:cc:dd:ee:ff.
        const bool alert = f.prefix == QLatin1String(SettingKey::alertOn.prefix);
        const QString key = f.prefix + (alert ? ranged->id : QStringLiteral("aa:bb:cc:dd:ee:ff")) + f.suffix;
        // Any family that is not boolean takes a number. For an alert the limit belongs to the
        // rule and not to the family, so the rule's upper bound is used.
        if (f.kind.type == SettingKind::boolean)
            out.insert(key, true);
        else
            out.insert(key, alert ? ranged->upper : f.kind.upper);
    }
    return out;
}
} // namespace

// Export, reset and import carry every setting of the table, the speed-test server's included,
// and every family, each back in its own type.
TEST(SettingsTransfer, EveryTableSettingGoesOutComesBackAndIsReset) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    QVariantMap all = familySamples();
    for (const SettingKinds::Setting& row : SettingKinds::all()) {
        const QVariant v = otherValue(row);
        // Stops on a helper value the setting could not hold. Otherwise the import would skip it
        // and the fault would look like one of the transfer.
        ASSERT_TRUE(row.kind.holds(v)) << row.key.toStdString();
        all.insert(row.key, v);
    }
    // The expected keys all come from the table, so a row missing there would go unnoticed. These
    // two names are spelled out to pin them.
    ASSERT_TRUE(all.contains("speedtest.server"));
    ASSERT_TRUE(all.contains("keepawake.batteryFloor"));
    ASSERT_TRUE(s.apply(all));
    // Stored apart from the map, so that all.size() stays the exact number expected from export,
    // reset and import.
    ASSERT_TRUE(s.apply({{"settings.tab", "Advanced"}, {"onboarded", true}}));

    const QString file = dir.filePath(SettingsTransfer::kFileName);
    const auto exported = SettingsTransfer::exportTo(s, file);
    ASSERT_TRUE(exported.ok) << exported.message.toStdString();
    EXPECT_EQ(exported.count, all.size());

    const auto reset = SettingsTransfer::resetAll(s);
    EXPECT_EQ(reset.count, all.size());
    EXPECT_EQ(s.storedKeys(), QStringList({"onboarded", "settings.tab"}));
    // With nothing stored, value answers with the table's default, so this also shows that no
    // sample value lingers.
    for (const SettingKinds::Setting& row : SettingKinds::all())
        EXPECT_EQ(s.value(row.key), row.fallback) << row.key.toStdString();

    const auto imported = SettingsTransfer::importFrom(s, file);
    ASSERT_TRUE(imported.ok) << imported.message.toStdString();
    EXPECT_EQ(imported.count, all.size());
    EXPECT_EQ(imported.skipped, 0);
    // The lookup has to work for family keys as well as table rows, since both are in the map. The
    // kind is checked by holds; the values are then compared as text, so that 10 as an integer and
    // 10 as a double count as equal.
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QVariant back = s.storedObject(it.key());
        EXPECT_TRUE(SettingKinds::find(it.key())->holds(back)) << it.key().toStdString();
        EXPECT_EQ(back.toString(), it.value().toString()) << it.key().toStdString();
    }
}

// What an import takes: each key only in its own kind; anything else keeps the user's value and
// counts as skipped; one that would swell the store is refused whole.
TEST(SettingsTransfer, ImportCases) {
    // 600 device keys of the longest name: under the file's cap, over the store's.
    QJsonObject huge;
    // Padding the number to 500 digits gives distinct keys of 507 characters. With quotes, colon,
    // value and comma an entry takes 513 bytes, so 600 of them come to about 307,800, above the
    // 256 KB (262,144 bytes) named in the refusal.
    for (int i = 0; i < 600; ++i)
        huge.insert(QStringLiteral("bt.low.%1").arg(i, 500, 10, QLatin1Char('0')), 20);
    // A small valid change riding along: the accent staying green proves that the refusal covers
    // the whole file.
    huge.insert("appearance.accent", "red");
    const QByteArray hugeFile = QJsonDocument(huge).toJson(QJsonDocument::Compact);
    // Keeps the case honest: a file over the import limit would be refused for its own size before
    // the store's size mattered.
    ASSERT_LT(hugeFile.size(), SettingsTransfer::kMaxImportBytes);

    // A refused import reports zero for both numbers, so skipped counts only keys turned down by
    // an import that went through.
    struct Case {
        const char* name;
        QByteArray file;
        bool ok;
        int count, skipped;
        const char* key; // read after the import
        QVariant expected;
    } cases[] = {
        {"a number outside its range", R"({"refresh.interval": 0.1, "sidebar.width": 10001})", true, 0, 2,
         "refresh.interval", 5.0},
        {"a choice that is none of the choices", R"({"appearance.accent": "5", "units.temperature": "K"})",
         true, 0, 2, "appearance.accent", "green"},
        {"a value of the wrong type",
         R"({"appearance.accent": 5, "menubar.cpu": "yes", "hotkey.keyCode": "7"})", true, 0, 3,
         "menubar.cpu", false},
        {"a store past its size", hugeFile, false, 0, 0, "appearance.accent", "green"},
        {"a valid import", R"({"appearance.accent": "red", "refresh.interval": 1, "menubar.cpu": true,
                                "speedtest.server": "speed.example.net"})",
         true, 4, 0, "appearance.accent", "red"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        Settings s(dir.filePath("settings.json"));
        // Each case starts from these three values in a new store; the check for three stored keys
        // below relies on that number.
        ASSERT_TRUE(
            s.apply({{"appearance.accent", "green"}, {"refresh.interval", 5.0}, {"menubar.cpu", false}}));
        const QString file = dir.filePath("in.json");
        writeFixture(file, c.file);
        const auto r = SettingsTransfer::importFrom(s, file);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_FALSE(r.message.isEmpty()) << c.name;
        EXPECT_EQ(r.count, c.count) << c.name;
        EXPECT_EQ(r.skipped, c.skipped) << c.name;
        EXPECT_EQ(s.value(c.key), c.expected) << c.name;
        // The store's size is the only refusal in the table, so every refused case is held to that
        // message. A case refused for another reason would need a different check.
        if (!c.ok) {
            EXPECT_TRUE(r.message.contains("256 KB")) << r.message.toStdString();
            EXPECT_EQ(s.storedKeys().size(), 3) << c.name;
        }
    }
}

// Saving into a folder whose name a lossy writer would garble: the file lands where the user
// chose, the user's files at the garbled names stay as they were, and the file reads back.
TEST(SettingsTransfer, ExportsIntoEveryHostileFolderByItsBytes) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    s.set("refresh.interval", 5.0);
    // Paths are joined as bytes, because a folder name that is not valid text could change on its
    // way through a QString. FileName converts only where the API asks for a QString.
    const QByteArray top = FileName::toBytes(dir.path());
    for (const HostileName& f : hostileFolders()) {
        SCOPED_TRACE(f.label);
        const QByteArray path = top + '/' + f.rel + "/exported.json";
        ::mkdir((top + '/' + f.rel).constData(), 0755);
        // The twins must be in place before the export: only then can a write that goes to a
        // garbled name be seen to damage them.
        const QList<QByteArray> twins = plantTwins(path, "the user's own file");
        const auto r = SettingsTransfer::exportTo(s, FileName::fromBytes(path));
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        // An optional keeps a missing file apart from an empty one, which bytesOf cannot do.
        const std::optional<QByteArray> written = bytesAt(path);
        ASSERT_TRUE(written);
        EXPECT_TRUE(written->contains("refresh.interval"));
        for (const QByteArray& twin : twins)
            EXPECT_EQ(bytesAt(twin), QByteArray("the user's own file"));
        Settings back(dir.filePath("back.json"));
        EXPECT_TRUE(SettingsTransfer::importFrom(back, FileName::fromBytes(path)).ok);
        EXPECT_DOUBLE_EQ(back.number("refresh.interval"), 5.0);
    }
}
