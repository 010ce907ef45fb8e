// The backup inspector: the destination listing's edges, the preferences' dates, the fallback
// date, Déjà Dup's settings, the drive advice and the status card's borders.
#include "Core/Security/BackupInspector.h"

#include <QHash>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
using Dest = BackupStatus::Destination;

// Each input goes through the parser as plain text, and the whole list is compared, so an extra,
// lost or reordered row fails as well as a wrong field.
TEST(BackupListingTest, BlocksKeysAndValues) {
    // A rule of equal signs opens each block. ID and URL do not appear in the expected rows, so
    // the parser has to read past them; the URL's colons must not upset the Mount Point line after
    // it.
    const QString two = "====================================================\n"
                        "Name          : Backup Disk\n"
                        "Kind          : Local\n"
                        "Mount Point   : /Volumes/Backup Disk\n"
                        "ID            : 1\n"
                        "====================================================\n"
                        "Name          : NAS\n"
                        "Kind          : Network\n"
                        "URL           : smb://a:b:c\n"
                        "Mount Point   : /Volumes/NAS\n";
    EXPECT_EQ(
        BackupInspector::parseDestinations(two),
        (QList<Dest>{{"Backup Disk", "Local", "/Volumes/Backup Disk"}, {"NAS", "Network", "/Volumes/NAS"}}));
    // A value keeps its own colons; leading colons are passed over.
    EXPECT_EQ(BackupInspector::parseDestinations("Name: a:b:c\n"), (QList<Dest>{{"a:b:c", "", ""}}));
    // The key begins after the leading colons, ends at the next one and loses its padding: "::Name
    // : x" gives "Name" and "x".
    EXPECT_EQ(BackupInspector::parseDestinations("::Name : x\n"), (QList<Dest>{{"x", "", ""}}));
    // Nothing after the colon stores nothing; one blank stores the empty name, which counts.
    EXPECT_TRUE(BackupInspector::parseDestinations("Name:\nKind: Local\n").isEmpty());
    EXPECT_EQ(BackupInspector::parseDestinations("Name: \n"), (QList<Dest>{{"", "", ""}}));
    // "> " closes the block before it and adds nothing itself.
    EXPECT_EQ(BackupInspector::parseDestinations("Name: A\n> Name: B\nKind: Kept\n"),
              (QList<Dest>{{"A", "", ""}}));
    // This sentence holds no colon, so there is no key to store and no row.
    EXPECT_TRUE(BackupInspector::parseDestinations("No destinations configured.\n").isEmpty());
    EXPECT_TRUE(BackupInspector::parseDestinations("").isEmpty());
}

TEST(BackupPreferencesTest, LatestSnapshotAndAutoBackup) {
    // m3 is the newest, yet it belongs to the first destination while the second offers only m2.
    // The answer must therefore be the maximum over both destinations, not the last date read.
    const QDateTime m1(QDate(2026, 3, 1), QTime(9, 0)), m2(QDate(2026, 3, 2), QTime(9, 0)),
        m3(QDate(2026, 3, 3), QTime(9, 0));
    // The second destination has text where a list of dates belongs. That value must be passed
    // over without losing the dates found elsewhere.
    BackupStatus s;
    BackupInspector::applyPreferences(
        {{"AutoBackup", true},
         {"Destinations",
          QVariantList{QVariantMap{{"SnapshotDates", QVariantList{m1, m3}}},
                       QVariantMap{{"ReferenceLocalSnapshotDate", m2}, {"SnapshotDates", "not a list"}}}}},
        s);
    EXPECT_TRUE(s.autoBackup);
    // ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(s.lastBackup);
    EXPECT_EQ(*s.lastBackup, m3);

    // Values of the wrong type count as absent. A plain QVariant::toBool() would not do for
    // AutoBackup, since it turns the text "yes" into true; the number 1 is no destination map and
    // gives no date.
    BackupStatus wrong;
    BackupInspector::applyPreferences({{"AutoBackup", "yes"}, {"Destinations", QVariantList{1}}}, wrong);
    EXPECT_FALSE(wrong.autoBackup);
    EXPECT_FALSE(wrong.lastBackup);
}

TEST(BackupPreferencesTest, FallbackDateInLocalTimeWithOrWithoutExtension) {
    // The stamp carries no zone and is read in the system's own: 2026-11-05-140309 is 14:03:09
    // local time. The first text also has a folder path, an extension and a line end to get rid
    // of.
    const QDateTime want(QDate(2026, 11, 5), QTime(14, 3, 9), QTimeZone::systemTimeZone());
    for (const char* text :
         {"/Volumes/B/Backups.backupdb/mac/2026-11-05-140309.backup\n", "2026-11-05-140309"}) {
        const auto d = BackupInspector::parseLatestBackup(text);
        ASSERT_TRUE(d) << text;
        EXPECT_EQ(*d, want);
    }
    // No output, and a last path part that is no stamp, both give an empty optional.
    EXPECT_FALSE(BackupInspector::parseLatestBackup(""));
    EXPECT_FALSE(BackupInspector::parseLatestBackup("/x/Latest"));
}

// A command runner that answers from a table and notes what it was asked. The callback made by
// options() holds this, so the Tools object must outlive the options taken from it.
struct Tools {
    QHash<QString, QString> answers; // "path args…" → output; absent: exit status 1
    QStringList asked;
    BackupInspector::Options options() {
        BackupInspector::Options o;
        o.run = [this](const QString& p, const QStringList& args, bool, int) {
            // Program and arguments are joined by blanks, so a table key must match the command
            // word for word; any other wording is an unanswered question.
            const QString key = (QStringList{p} + args).join(' ');
            asked << key;
            Platform::ToolResult r;
            // tmutil counts as a program that cannot start, whereas a gsettings question without
            // an answer does start and exits with 1.
            r.started = p != "/usr/bin/tmutil";
            r.exitCode = answers.contains(key) ? 0 : 1;
            r.output = answers.value(key);
            return r;
        };
        return o;
    }
};

TEST(BackupStatusTest, DejaDupOnlyCountsOnceItHasBackedUp) {
    Tools noSchema;
    const BackupStatus none = BackupInspector::status(noSchema.options());
    EXPECT_EQ(none, BackupStatus{});

    // The settings exist, but last-backup is an empty quoted string. Periodic backups being
    // switched on is not enough to count as configured.
    Tools defaults;
    defaults.answers["/usr/bin/gsettings get org.gnome.DejaDup last-backup"] = "''\n";
    defaults.answers["/usr/bin/gsettings get org.gnome.DejaDup periodic"] = "true\n";
    const BackupStatus fresh = BackupInspector::status(defaults.options());
    EXPECT_FALSE(fresh.configured);
    EXPECT_TRUE(fresh.destinations.isEmpty());

    // The copy keeps periodic from defaults and replaces the empty date. It is made before
    // options() is called on it, so its callback refers to the copy.
    Tools used = defaults;
    used.answers["/usr/bin/gsettings get org.gnome.DejaDup last-backup"] = "'2026-12-20T08:15:00.123456Z'\n";
    used.answers["/usr/bin/gsettings get org.gnome.DejaDup backend"] = "'drive'\n";
    used.answers["/usr/bin/gsettings get org.gnome.DejaDup.Drive name"] = "'Backup Disk'\n";
    // After C++ has read its own escape the text is 'Rurodida\'s copies'. The outer quotes go and
    // \' becomes a plain apostrophe.
    used.answers["/usr/bin/gsettings get org.gnome.DejaDup.Drive folder"] = "'Rurodida\\'s copies'\n";
    const BackupStatus s = BackupInspector::status(used.options());
    EXPECT_TRUE(s.configured);
    EXPECT_TRUE(s.autoBackup);
    EXPECT_EQ(s.destinations, (QList<Dest>{{"Backup Disk", "drive", "Rurodida's copies"}}));
    ASSERT_TRUE(s.lastBackup);
    // QDateTime counts in milliseconds, so .123456 comes out as 123.
    EXPECT_EQ(s.lastBackup->toUTC(), QDateTime(QDate(2026, 12, 20), QTime(8, 15, 0, 123), Qt::UTC));
    // The list of questions was copied along with the object, so this covers the run on defaults
    // too.
    EXPECT_FALSE(used.asked.contains("/usr/bin/tmutil latestbackup"));
}

TEST(BackupStatusTest, AToolThatIsNotHereIsNeverStarted) {
    Tools t;
    // A usable date is on offer, so an empty status can only mean that the question was not put.
    t.answers["/usr/bin/gsettings get org.gnome.DejaDup last-backup"] = "'2026-12-20T08:15:00Z'\n";
    BackupInspector::Options o = t.options();
    o.hasTool = [](const QString& p) { return p != "/usr/bin/tmutil" && p != "/usr/bin/gsettings"; };
    EXPECT_EQ(BackupInspector::status(o), BackupStatus{});
    EXPECT_TRUE(t.asked.isEmpty()) << t.asked.join(", ").toStdString();
}

TEST(BackupAdviceTest, DriveSizesAndBorders) {
    // Bytes used, then the drive advised. The figures agree with doubling and rounding up to a
    // drive size: 250 GB doubles to 500 GB exactly, 300 GB needs 600 and goes to 1 TB, 9 TB needs
    // 18 and goes to 20. At 12 TB the answer is the plain double, 24.
    const std::pair<double, double> cases[] = {{0, 500e9},     {250e9, 500e9}, {300e9, 1e12},
                                               {2.1e12, 5e12}, {9e12, 20e12},  {12e12, 24e12}};
    for (const auto& [used, want] : cases)
        EXPECT_EQ(BackupInspector::recommendedDrive(used), want) << used;
    // A drive may fall short of the advised size by a tenth: 450 is 0.9 of 500 and passes, one
    // byte less does not.
    EXPECT_TRUE(BackupInspector::bigEnough(450e9, 500e9));
    EXPECT_FALSE(BackupInspector::bigEnough(450e9 - 1, 500e9));

    const QDateTime now(QDate(2026, 12, 27), QTime(12, 0));
    BackupStatus s;
    // An absent status means it is still being read, which differs from a status that has nothing
    // configured.
    EXPECT_EQ(BackupInspector::judge(std::nullopt, now), BackupInspector::Judgement::loading);
    EXPECT_EQ(BackupInspector::judge(s, now), BackupInspector::Judgement::none);
    // Configured but without a date of a last backup is stale, not none.
    s.configured = true;
    s.destinations = {{"A", "", ""}, {"B", "", ""}};
    EXPECT_EQ(BackupInspector::judge(s, now), BackupInspector::Judgement::stale);
    EXPECT_EQ(BackupInspector::destinationLine(s, now), "Backups \u2192 A, B");
    // 604800 seconds are seven days of 86400. A backup exactly that old is still good, one second
    // more makes it stale.
    s.lastBackup = now.addSecs(-604800);
    EXPECT_EQ(BackupInspector::judge(s, now), BackupInspector::Judgement::good);
    s.lastBackup = now.addSecs(-604801);
    EXPECT_EQ(BackupInspector::judge(s, now), BackupInspector::Judgement::stale);
    // A date one hour ahead of now gives a negative age and counts as good.
    s.lastBackup = now.addSecs(3600);
    EXPECT_EQ(BackupInspector::judge(s, now), BackupInspector::Judgement::good);
    EXPECT_TRUE(
        BackupInspector::destinationLine(s, now).startsWith("Backups \u2192 A, B \u00b7 last backup "));
}

TEST(BackupAdviceTest, FoldersFollowTheUserFolders) {
    const QList<BackupInspector::Folder> f = BackupInspector::folders();
    // ASSERT, because entries up to index 5 are read below.
    ASSERT_EQ(f.size(), 6);
    EXPECT_EQ(f[0].name, "Documents");
    EXPECT_EQ(f[2].name, "Pictures & Photos");
    EXPECT_EQ(f[5].symbol, "arrow.down.circle.fill");
    for (const auto& folder : f)
        EXPECT_TRUE(folder.path.startsWith(qEnvironmentVariable("HOME"))) << folder.path.toStdString();
}
} // namespace
