/*
 * Checks how ticks become minutes in history.csv, and how that file is read back. Ticks passed to
 * record gather in an open minute; when it closes, one point joins the list, the signal and the
 * free-space callback fire, and one line is appended. Opening a store reads the file, drops what
 * is unreadable or too old, and writes the file again only if something was dropped. The clock has
 * to be moved before each tick, because the store takes the time from it and not from the
 * interval.
 */
#include "Core/History/HistoryStore.h"
#include "Core/History/HistoryPointsModel.h"
#include "Tests/Support/HistoryFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
// Each call to open builds a new store over the same folder, so it loads whatever an earlier store
// or the test has left there.
class HistoryStoreTest : public ::testing::Test {
protected:
    ScopedZone zone{"Europe/London"};
    QTemporaryDir dir;
    TestClock clock{QDateTime(QDate(2024, 6, 10), QTime(14, 0), Qt::LocalTime)};
    QString csv() const { return dir.path() + "/history.csv"; }
    std::unique_ptr<HistoryStore> open(qint64 retention = 30) {
        return std::make_unique<HistoryStore>(historyOptions(dir.path(), clock, retention));
    }
    // A tick whose "bytes received" is 1, so a minute's down column counts its samples.
    static HistoryStore::Sample counting() {
        HistoryStore::Sample s;
        // The values stand in the order of a line's columns after the date: processor, memory,
        // bytes down, bytes up and so on, with -1 for no battery.
        s.values = {0.5, 0.25, 1, 0, 0, 0, -1, 0, 0};
        s.pressure = 1;
        return s;
    }
};

TEST_F(HistoryStoreTest, MinutesCloseAtTheFirstTickSixtySecondsOnAtAnyCadence) {
    struct Case {
        double interval;
        int ticks;
        QList<double> samplesPerMinute;
    };
    // At 25 seconds a minute closes at its third tick, 75 seconds on, since 50 is too early; the
    // tenth tick is left in an open minute that is not listed. At 90 seconds each tick closes a
    // minute of its own.
    for (const Case& c : {Case{2, 90, {30, 30, 30}}, Case{90, 3, {1, 1, 1}}, Case{25, 10, {3, 3, 3}}}) {
        // A folder for each case keeps the minutes of the previous cadence from being loaded and
        // counted again.
        QTemporaryDir d;
        HistoryStore::Options o = historyOptions(d.path(), clock);
        HistoryStore store(o);
        for (int i = 0; i < c.ticks; ++i) {
            clock.advance(c.interval);
            store.record(counting(), c.interval);
        }
        QList<double> counts;
        for (const HistoryStore::Point& p : store.allPoints())
            counts << p.down;
        EXPECT_EQ(counts, c.samplesPerMinute) << "interval " << c.interval;
    }
}

TEST_F(HistoryStoreTest, AClosedMinuteAveragesSumsAndKeepsTheHighestPressure) {
    auto store = open();
    QSignalSpy changed(store.get(), &HistoryStore::pointsChanged);
    std::optional<double> freeSpace;
    int freeCalls = 0;
    // The callback runs once per closed minute, not per tick, and gets the 5e9 of the second
    // sample; the first one carries no free space.
    store->setFreeSpaceRecorder([&](std::optional<double> f) {
        freeSpace = f;
        ++freeCalls;
    });
    const double start = clock.seconds();
    HistoryStore::Sample a;
    a.values = {0.2, 0.4, 100, 10, 1000, 2000, -1, 50, 0.1};
    a.pressure = 1;
    HistoryStore::Sample b = a;
    b.values = {0.6, 0.6, 300, 30, 3000, 4000, -1, 0, 0.3};
    b.pressure = 4;
    b.freeBytes = 5e9;
    clock.advance(30);
    store->record(a, 30);
    clock.advance(30);
    store->record(b, 30);
    ASSERT_EQ(store->allPoints().size(), 1);
    const HistoryStore::Point p = store->allPoints()[0];
    // The date is the start of the minute, 30 seconds before the first tick. Shares are averaged,
    // (0.2 + 0.6) / 2, and so is the temperature, where a reading of 0 counts in full: (50 + 0) /
    // 2 = 25. Bytes are summed, 100 + 300, and the pressure is the higher of 1 and 4.
    EXPECT_EQ(p, (HistoryStore::Point{start, 0.4, 0.5, 400, 40, 4000, 6000, -1, 25, 0.2, 4}));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(store->pointsModel()->rowCount(), 1);
    EXPECT_EQ(freeCalls, 1);
    EXPECT_EQ(freeSpace, 5e9);
    // The first closed minute creates the file with exactly its line.
    EXPECT_EQ(readFile(csv()), HistoryStore::csvLine(p));
}

TEST_F(HistoryStoreTest, HistoryLinesUseFullStopsWhateverTheLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Null means the machine lacks this locale; the test then still covers Qt's own default.
    const char* numeric = setlocale(LC_NUMERIC, "de_DE.UTF-8"); // where the machine has it
    // The date is rounded to whole seconds. 1234.5 and 48.25 lie exactly halfway and go to the
    // even digit, 1234 and 48.2, and 7e9 is written out in full rather than with an exponent.
    HistoryStore::Point p{1718027999.6, 0.123456, 0.5, 1234.5, 99, 0, 7e9, -1, 48.25, 0, 2};
    EXPECT_EQ(HistoryStore::csvLine(p),
              QByteArray("1718028000,0.1235,0.5000,1234,99,0,7000000000,-1.000,48.2,0.000,2\n"));
    // Both locales belong to the whole process and would otherwise carry over into the tests that
    // follow.
    if (numeric) setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
}

TEST_F(HistoryStoreTest, LoadingKeepsReadableLinesAndRewritesOnlyWhenOneWasDropped) {
    const double now = clock.seconds();
    // Dates are counted from the test's clock, so that 29 and 31 days fall on either side of the
    // 30 kept, whatever the real date is.
    const QByteArray t = QByteArray::number(qint64(now - 3600));
    const QByteArray old = QByteArray::number(qint64(now - 31 * 86400));
    const QByteArray recent = QByteArray::number(qint64(now - 29 * 86400));
    const QByteArray future = QByteArray::number(qint64(now + 86400));
    const QByteArray ten = t + ",0.5,0.25,1,2,3,4,-1.000,40.0,0.000\n";
    const QByteArray full = t + ",0.5,0.25,1,2,3,4,-1.000,40.0,0.000,2\n";
    // The same line as the store writes it, with fixed decimals. As the input has fewer, a rewrite
    // that was not needed shows up as a changed file.
    const QByteArray fullOut = t + ",0.5000,0.2500,1,2,3,4,-1.000,40.0,0.000,2\n";
    struct Case {
        const char* name;
        QByteArray text;
        qint64 retention;
        int kept;
        std::optional<QByteArray> rewritten; // none: the file is left as it was
    };
    const Case cases[] = {
        {"ten fields load with pressure 0", ten, 30, 1, std::nullopt},
        {"ten fields gain an eleventh when another line drops", ten + "garbage,1,2\n", 30, 1,
         t + ",0.5000,0.2500,1,2,3,4,-1.000,40.0,0.000,0\n"},
        {"a first field that is no number dates from 1970", "x" + full + full, 30, 1, fullOut},
        {"blank lines are not counted", "\n" + full + "\n\n" + full, 30, 2, std::nullopt},
        {"double commas shift the fields left", t + ",0.5,,0.25,1,2,3,4,-1,40,0\n" + full, 30, 2,
         std::nullopt},
        {"a line left short by double commas drops", t + ",0.5,,,,,,,,,0.25,1\n" + full, 30, 1, fullOut},
        {"future dates are kept", future + ",0.1,0.1,0,0,0,0,-1,0,0,1\n", 30, 1, std::nullopt},
        {"retention 0 keeps 30 days", old + ",0,0,0,0,0,0,-1,0,0,1\n" + recent + ",0,0,0,0,0,0,-1,0,0,1\n", 0,
         1, recent + ",0.0000,0.0000,0,0,0,0,-1.000,0.0,0.000,1\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFixture(csv(), c.text));
        auto store = open(c.retention);
        EXPECT_EQ(store->allPoints().size(), c.kept) << c.name;
        EXPECT_EQ(readFile(csv()), c.rewritten.value_or(c.text)) << c.name;
    }
    ASSERT_TRUE(writeFixture(csv(), ten));
    EXPECT_EQ(open()->allPoints().value(0).pressure, 0);
    ASSERT_TRUE(writeFixture(csv(), t + ",0.5,,0.25,1,2,3,4,-1,40,0\n"));
    // The empty field between the two commas is skipped, so 0.25 moves up into the memory column,
    // and the remaining ten fields are enough for a line.
    EXPECT_EQ(open()->allPoints().value(0).memory, 0.25);
}

TEST_F(HistoryStoreTest, AFileThatCannotBeAppendedToIsNeverReplaced) {
    // A link in the file's place: the line is dropped and neither the link nor its target changes.
    const QString elsewhere = dir.path() + "/elsewhere.csv";
    // This date lies in November 2023, past the 30 days kept, so a load that followed the link
    // would have a reason to rewrite the target.
    const QByteArray kept = "1700000000,0.5,0.25,1,2,3,4,-1.000,40.0,0.000,1\n";
    ASSERT_TRUE(writeFixture(elsewhere, kept));
    ASSERT_TRUE(QFile::link(elsewhere, csv()));
    auto store = open();
    for (int i = 0; i < 2; ++i) {
        clock.advance(60);
        store->record(counting(), 60);
    }
    EXPECT_EQ(store->allPoints().size(), 2); // kept for this run
    EXPECT_TRUE(QFileInfo(csv()).isSymLink());
    EXPECT_EQ(readFile(elsewhere), kept);

    // A file that is not valid text is left alone at load and appended to, never rewritten.
    QFile::remove(csv());
    // The first line is valid and recent, so the empty list below comes from the bytes after it:
    // one sequence that is not UTF-8 keeps the whole file from being read.
    const QByteArray odd = "1718000000,0.5,0.25,1,2,3,4,-1.000,40.0,0.000,1\n\xff\xfe\n";
    ASSERT_TRUE(writeFixture(csv(), odd));
    auto second = open();
    EXPECT_TRUE(second->allPoints().isEmpty());
    clock.advance(60);
    second->record(counting(), 60);
    EXPECT_TRUE(readFile(csv()).startsWith(odd));
    // Two line ends were there before and one belongs to the new minute.
    EXPECT_EQ(readFile(csv()).count('\n'), 3);
}
} // namespace
