/*
 * Checks the alert rules and the engine that fires them, from quiet hours and thresholds to
 * cool-downs and the log on disk. Each engine test builds its own AlertFixture, whose clock is set
 * or advanced by hand, so half an hour passes without waiting. An event can be logged without
 * being posted, so the tests compare the engine's events with the fixture's posted list. Tests of
 * the stored log write or read its file directly and call make to load it again.
 */
#include "Tests/Alerts/AlertFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

TEST(AlertRules, QuietHours) {
    struct Case {
        bool quiet;
        int from, to, hour;
        bool expected;
    };
    // The start hour is quiet and the end hour is not. When from is later than to the span crosses
    // midnight, so 22 to 7 covers 6 but not 7. Equal hours, as in 5 to 5, mean no quiet time at
    // all.
    const Case cases[] = {
        {true, 22, 7, 22, true},   {true, 22, 7, 23, true},   {true, 22, 7, 0, true}, {true, 22, 7, 6, true},
        {true, 22, 7, 7, false},   {true, 22, 7, 21, false},  {true, 9, 17, 9, true}, {true, 9, 17, 16, true},
        {true, 9, 17, 17, false},  {true, 9, 17, 8, false},   {true, 5, 5, 5, false}, {true, 5, 5, 12, false},
        {false, 22, 7, 23, false}, {false, 0, 24, 12, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlertRules::quietAt(c.quiet, c.from, c.to, c.hour), c.expected)
            << c.from << "-" << c.to << " at " << c.hour << (c.quiet ? "" : " (off)");
}

TEST(AlertRules, EngineReadsQuietHoursAtTheMinute) {
    AlertFixture f;
    f.settings.set("alerts.quiet", true); // from and to: the registered 22 and 7
    // The minutes just before and at each edge: 6:59 is still quiet and 7:00 is not, while 21:59
    // is not and 22:00 is.
    const std::pair<QTime, bool> times[] = {{QTime(22, 0), true}, {QTime(23, 59), true},
                                            {QTime(0, 0), true},  {QTime(6, 59), true},
                                            {QTime(7, 0), false}, {QTime(21, 59), false}};
    for (const auto& [time, quiet] : times) {
        f.clock = QDateTime(QDate(2024, 5, 6), time);
        EXPECT_EQ(f.engine->inQuietHours(), quiet) << time.toString().toStdString();
    }
    f.settings.set("alerts.quiet", false);
    // 23:00 lies inside the quiet span, so only the switch can make this false.
    f.clock = QDateTime(QDate(2024, 5, 6), QTime(23, 0));
    EXPECT_FALSE(f.engine->inQuietHours());
}

TEST(AlertRules, TableAndSections) {
    // The size is asserted first because first() and last() must not be called on an empty list.
    // Checking both ends also pins the order of the table.
    ASSERT_EQ(AlertRules::all().size(), 14);
    EXPECT_EQ(AlertRules::all().first().id, "appCPU");
    EXPECT_EQ(AlertRules::all().last().id, "swap");
    // Adds one for each rule without a threshold.
    int withoutThreshold = 0;
    for (const AlertRule& r : AlertRules::all())
        withoutThreshold += !r.hasThreshold();
    EXPECT_EQ(withoutThreshold, 4);

    EXPECT_EQ(AlertEngine::section("swap"), Section::performance);
    EXPECT_EQ(AlertEngine::section("lowDisk"), Section::storage);
    EXPECT_EQ(AlertEngine::section("btLow"), Section::devices);
    EXPECT_EQ(AlertEngine::section("ipChanged"), Section::network);
    EXPECT_EQ(AlertEngine::section("keepAwake"), Section::alerts);
    // An empty or unknown id lands in the alerts section. Ids are case-sensitive, so "SWAP" is not
    // "swap".
    EXPECT_EQ(AlertEngine::section(""), Section::alerts);
    EXPECT_EQ(AlertEngine::section("SWAP"), Section::alerts);

    const std::pair<const char*, const char*> texts[] = {{"appCPU", "80 % of one core"},
                                                         {"appMemoryGrowth", "1.5 GB"},
                                                         {"lowDisk", "10 GB"},
                                                         {"diskForecast", "14 days"},
                                                         {"batteryLow", "20 %"},
                                                         {"cpuHot", "95 °C"},
                                                         {"ssdHot", "70 °C"},
                                                         {"btLow", "15 %"}};
    // Nothing is stored in this fresh fixture, so the texts show the default thresholds.
    AlertFixture f;
    for (const auto& [id, text] : texts)
        EXPECT_EQ(f.engine->thresholdText(id), QString::fromUtf8(text)) << id;
}

TEST(AlertRules, StoredSwitchesAndThresholds) {
    AlertFixture f;
    // With nothing stored each rule has its own default: batteryCharged starts off and cpuHot
    // starts on.
    EXPECT_FALSE(f.engine->isOn("batteryCharged"));
    EXPECT_TRUE(f.engine->isOn("cpuHot"));
    f.settings.set("alert.cpuHot.on", QStringLiteral("false")); // text is no Boolean
    EXPECT_TRUE(f.engine->isOn("cpuHot"));

    EXPECT_EQ(f.engine->threshold("lowDisk"), 10);
    // The text "5" is not taken as a number, so the default of 10 stays. The same value stored as
    // a number counts.
    f.settings.set("alert.lowDisk.threshold", QStringLiteral("5"));
    EXPECT_EQ(f.engine->threshold("lowDisk"), 10);
    f.settings.set("alert.lowDisk.threshold", 5);
    EXPECT_EQ(f.engine->threshold("lowDisk"), 5.0);
    f.engine->setThreshold("cpuHot", 120); // outside the range, kept as it is
    EXPECT_EQ(f.engine->threshold("cpuHot"), 120);
    EXPECT_EQ(f.engine->thresholdText("cpuHot"), QString::fromUtf8("120 °C"));
    // No Bluetooth threshold was stored, so this is the same 15 that the btLow text shows.
    EXPECT_EQ(f.engine->generalBluetoothLevel(), 15);

    // Read afresh: a value stored behind the engine's back counts at once.
    Settings reread(f.settings.filePath());
    // The second Settings object reads the same file, so setThreshold must have written it by now.
    EXPECT_EQ(reread.object("alert.cpuHot.threshold").toDouble(), 120);
}

TEST(AlertRules, SwitchingOnAsksForPermissionEveryTime) {
    AlertFixture f;
    int changes = 0;
    QObject::connect(f.engine.get(), &AlertEngine::changed, [&] { ++changes; });
    // The rule is off already, yet the call still emits changed. That is why three calls give
    // three signals, although only one of them alters the value.
    f.engine->setOn("batteryCharged", false);
    EXPECT_EQ(f.permissionAsks, 0);
    f.engine->setOn("batteryCharged", true);
    // Asks again although the rule is already on, which brings the count to two.
    f.engine->setOn("batteryCharged", true);
    EXPECT_EQ(f.permissionAsks, 2);
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(f.engine->isOn("batteryCharged"));
    f.bundle = false; // no bus: nothing to ask
    f.engine->setOn("swap", true);
    // Still two: switching the rule on here added no request.
    EXPECT_EQ(f.permissionAsks, 2);
}

TEST(AlertFiring, CooldownPerKey) {
    AlertFixture f;
    f.engine->fire("cpuHot", std::nullopt, "one", "b", false);
    f.advance(600);
    f.engine->fire("cpuHot", std::nullopt, "two", "b", false); // 10 min: no trace
    EXPECT_EQ(f.titles(), QStringList{"one"});
    EXPECT_EQ(f.posted.size(), 1);
    f.advance(1200); // 30 min after the first
    // 600 + 1200 s is exactly 30 minutes after "one", so the limit itself is enough to fire. It
    // also shows that the held "two" did not restart the wait, since only 20 minutes have passed
    // since then.
    f.engine->fire("cpuHot", std::nullopt, "three", "b", false);
    EXPECT_EQ(f.titles(), (QStringList{"three", "one"}));

    // A forced event starts a cool-down of its own key too.
    f.engine->fire("ssdHot", std::nullopt, "forced", "b", true);
    // Ten minutes after the forced event, well inside the half hour, so the unforced one is held.
    f.advance(600);
    f.engine->fire("ssdHot", std::nullopt, "held", "b", false);
    EXPECT_EQ(f.titles().first(), "forced");

    // Different keys under one rule both fire; the rule is logged, never the key.
    f.engine->fire("btLow", QString("bt-aa-Left"), "left", "b", false);
    f.engine->fire("btLow", QString("bt-aa-Right"), "right", "b", false);
    // Events are listed newest first, so the later "right" comes before "left".
    EXPECT_EQ(f.titles().mid(0, 2), (QStringList{"right", "left"}));
    EXPECT_EQ(f.engine->events().first().ruleID, "btLow");
    EXPECT_EQ(f.posted.last().rule, "btLow");
}

TEST(AlertFiring, QuietHoursLogButDoNotPost) {
    AlertFixture f;
    f.settings.set("alerts.quiet", true);
    f.clock = QDateTime(QDate(2024, 5, 6), QTime(23, 30));
    f.engine->fire("lowDisk", std::nullopt, "quiet", "b", false);
    // Logged at once although nothing is posted.
    EXPECT_EQ(f.titles(), QStringList{"quiet"});
    EXPECT_TRUE(f.posted.isEmpty());
    f.clock = QDateTime(QDate(2024, 5, 7), QTime(0, 20)); // 50 minutes later, still quiet
    f.engine->fire("lowDisk", std::nullopt, "later", "b", false);
    // 50 minutes is past the half hour, so the second event is logged. Quiet hours still keep it
    // from being posted.
    EXPECT_EQ(f.engine->events().size(), 2);
    EXPECT_TRUE(f.posted.isEmpty());
    // Only 10 minutes after "later". An event that was logged but not posted therefore starts a
    // cool-down as well.
    f.advance(600); // the key stays blocked for its half hour
    f.engine->fire("lowDisk", std::nullopt, "again", "b", false);
    EXPECT_EQ(f.engine->events().size(), 2);
    EXPECT_TRUE(f.posted.isEmpty());

    f.bundle = false; // no bus: logged, never posted
    // Quiet hours are switched off first, so the empty posted list below can only come from the
    // bundle flag.
    f.settings.set("alerts.quiet", false);
    f.engine->fire("test", std::nullopt, "test", "b", true);
    EXPECT_EQ(f.engine->events().size(), 3);
    EXPECT_TRUE(f.posted.isEmpty());
}

TEST(AlertFiring, LogFormatCapAndClear) {
    AlertFixture f;
    // The clock stands still and the key is the same each time, so the events must be forced to
    // get past the cool-down. Titles run from 0 to 200, which is one more than the log holds.
    for (int i = 0; i < 201; ++i)
        f.engine->fire("test", std::nullopt, QString::number(i), "b", true);
    ASSERT_EQ(f.engine->events().size(), 200);
    // The newest event comes first and the oldest, "0", has been dropped, leaving "1" at the end.
    EXPECT_EQ(f.engine->events().first().title, "200");
    EXPECT_EQ(f.engine->events().last().title, "1");

    QFile file(f.log());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains('\n')); // compact
    const QJsonArray a = QJsonDocument::fromJson(bytes).array();
    ASSERT_EQ(a.size(), 200);
    const QJsonObject first = a.first().toObject();
    // QJsonObject returns its keys sorted, so this checks which fields exist and not their order
    // in the file.
    EXPECT_EQ(first.keys(), (QStringList{"body", "date", "id", "ruleID", "title"}));
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(first.value("id").toString())
                    .hasMatch());
    // The clock did not move during the loop, so it still shows the time of the newest event.
    EXPECT_DOUBLE_EQ(first.value("date").toDouble(), JsonStore::toReferenceSeconds(f.clock));
    // The mask covers Qt's permission bits for the group and for others.
    EXPECT_EQ(QFileInfo(f.log()).permissions() & 0x0077, 0); // owner only
    // On Unix, Qt reports the current user's rights beside the owner's. Both sets appear here
    // because the test owns the file.
    EXPECT_EQ(file.permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                      QFileDevice::WriteUser);

    // A restart reads the log back as it stands.
    f.make();
    ASSERT_EQ(f.engine->events().size(), 200);
    EXPECT_EQ(f.engine->events().first().title, "200");

    f.engine->clearHistory();
    EXPECT_TRUE(f.engine->events().isEmpty());
    // Clearing removes the file itself instead of leaving an empty array behind.
    EXPECT_FALSE(QFile::exists(f.log()));
    // This rule has not fired in this test, so no cool-down holds it back. The file is created
    // again with this event alone.
    f.engine->fire("lowDisk", std::nullopt, "after", "b", false);
    QFile again(f.log());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(again.readAll()).array().size(), 1);
}

TEST(AlertFiring, ClearingKeepsTheCooldown) {
    AlertFixture f;
    f.engine->fire("lowDisk", std::nullopt, "one", "b", false);
    f.engine->clearHistory();
    // One minute is well inside the half hour. The list stays empty, so the wait is remembered
    // apart from the history that was cleared.
    f.advance(60);
    f.engine->fire("lowDisk", std::nullopt, "two", "b", false);
    EXPECT_TRUE(f.engine->events().isEmpty());
}

TEST(AlertFiring, ABadElementKeepsTheLogAside) {
    AlertFixture f;
    QJsonObject good{{"id", "0F4B2C4E-1111-4A4A-9B9B-123456789ABC"},
                     {"date", 700000000.5},
                     {"ruleID", "lowDisk"},
                     {"title", "t"},
                     {"body", "b"}};
    QJsonObject bad = good;
    bad.remove("title");
    // The bad element stands before a good one. The checks below expect the whole array to be
    // refused, not just the element without a title.
    const QByteArray original = QJsonDocument(QJsonArray{bad, good}).toJson(QJsonDocument::Compact);
    QFile w(f.log());
    ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    w.write(original);
    // Closing flushes the bytes to disk before the engine reads them.
    w.close();

    f.make();
    EXPECT_TRUE(f.engine->events().isEmpty());
    QFile kept(f.log() + ".corrupt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The copy set aside must match byte for byte, so nothing was lost or reformatted.
    EXPECT_EQ(kept.readAll(), original);

    f.engine->fire("test", std::nullopt, "new", "b", true);
    QFile now(f.log());
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    const QJsonArray a = QJsonDocument::fromJson(now.readAll()).array();
    // One event only: the new log starts empty, and the good element from the refused file is not
    // carried over.
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a.first().toObject().value("title").toString(), "new");

    // A good log round-trips its dates and identifiers.
    QFile w2(f.log());
    ASSERT_TRUE(w2.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Written with indentation this time, so loading must not depend on the compact form.
    w2.write(QJsonDocument(QJsonArray{good}).toJson());
    w2.close();
    f.make();
    ASSERT_EQ(f.engine->events().size(), 1);
    EXPECT_EQ(f.engine->events().first().idText(), "0F4B2C4E-1111-4A4A-9B9B-123456789ABC");
    // The half second is exact in binary floating point, so a reader that drops fractions would
    // fail here.
    EXPECT_EQ(f.engine->events().first().date, JsonStore::fromReferenceSeconds(700000000.5));
    // The stored element has no symbol field; the engine's event gets it from its rule.
    EXPECT_EQ(f.engine->events().first().symbol(), "internaldrive");
}

TEST(AlertFiring, TestButtonIsForcedAndBellShaped) {
    AlertFixture f;
    f.engine->sendTest();
    // 30 seconds is far below the half hour, so the second test event appears only if sendTest
    // forces it.
    f.advance(30);
    f.engine->sendTest();
    ASSERT_EQ(f.engine->events().size(), 2);
    EXPECT_EQ(f.engine->events().first().title, "Rurodida alerts are working");
    EXPECT_EQ(f.engine->events().first().symbol(), "bell");
    // Both were posted as well as logged.
    EXPECT_EQ(f.posted.size(), 2);
    EXPECT_EQ(f.posted.first().rule, "test");
}
