// The free-space log with a clock the test moves.
#include "Core/Storage/FreeSpaceLog.h"
#include "Core/Base/Settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

namespace {
// A log on a temporary file whose clock reads `now`, so a test moves time by assigning to it. The
// member order matters: `path` needs `dir`, and `log` is built by fresh(), which uses `path`. The
// clock keeps a pointer to this object, so the log must not outlive it.
struct Clocked {
    QTemporaryDir dir;
    QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    QString path = dir.path() + "/free-space.json";
    std::unique_ptr<FreeSpaceLog> log = fresh();
    // A new log on the same path, needed whenever a test has written the file directly and wants
    // the log to see it.
    std::unique_ptr<FreeSpaceLog> fresh() {
        return std::make_unique<FreeSpaceLog>(FreeSpaceLog::Options{path, [this] { return now; }});
    }
    // A missing or unparsable file gives an empty array, so a size check then sees 0.
    QJsonArray file() const {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(f.readAll()).array();
    }
    // Samples `hours` apart ending now, free space falling by `perDay` a day.
    void series(int count, double hours, double start, double perDay) {
        QJsonArray arr;
        for (int i = 0; i < count; ++i) {
            // Seconds before `now`: with 14 samples 24 hours apart the first is 13 * 24 * 3600 =
            // 1123200 back and the last is 0. `perDay` is added to `start`, so a filling disk
            // takes a negative value.
            const double ago = (count - 1 - i) * hours * 3600;
            arr.append(QJsonObject{{"date", JsonStore::toReferenceSeconds(now.addMSecs(qint64(-ago * 1000)))},
                                   {"free", start + perDay * (i * hours / 24)}});
        }
        // Written directly, since record() would refuse samples less than an hour apart.
        JsonStore::write(path, QJsonDocument(arr));
        log = fresh();
    }
};

TEST(FreeSpaceLog, RecordsAtMostHourly) {
    Clocked c;
    // No reading, zero, a negative, NaN and infinity are all ignored, without even creating the
    // file.
    for (std::optional<double> bad : {std::optional<double>(), std::optional(0.0), std::optional(-1.0),
                                      std::optional(std::nan("")), std::optional(HUGE_VAL)})
        c.log->record(bad);
    EXPECT_FALSE(QFile::exists(c.path));
    c.log->record(5e9);
    EXPECT_EQ(c.file().size(), 1);
    c.now = c.now.addSecs(59 * 60);
    c.log->record(6e9);
    EXPECT_EQ(c.file().size(), 1);
    // Exactly 60 minutes after the first sample is enough. The 6e9 reading at 59 minutes was
    // dropped, not held over, so the second entry is 7e9.
    c.now = c.now.addSecs(60);
    c.log->record(7e9);
    ASSERT_EQ(c.file().size(), 2);
    EXPECT_EQ(c.file()[1].toObject().value("free").toDouble(), 7e9);
    EXPECT_EQ(c.file()[1].toObject().keys(), (QStringList{"date", "free"}));
    // A clock set back pauses sampling until it passes the last sample by an hour.
    c.now = c.now.addSecs(-7200);
    c.log->record(8e9);
    // The last sample is from 13:00 and the clock now stands at 11:00, so this makes it 13:59:59,
    // one second short of the hour.
    c.now = c.now.addSecs(7200 + 3599);
    c.log->record(8e9);
    EXPECT_EQ(c.file().size(), 2);
    c.now = c.now.addSecs(1);
    c.log->record(8e9);
    EXPECT_EQ(c.file().size(), 3);
}

TEST(FreeSpaceLog, PrunesOnlyWhenAppending) {
    Clocked c;
    JsonStore::write(c.path,
                     QJsonDocument(QJsonArray{QJsonObject{
                         {"date", JsonStore::toReferenceSeconds(c.now.addDays(-61))}, {"free", 1.0}}}));
    c.log = c.fresh();
    // Loading keeps a sample 61 days old. It goes only when the next record() appends, which
    // leaves the new one alone in the file.
    EXPECT_EQ(c.log->points().size(), 1);
    c.log->record(2.0);
    ASSERT_EQ(c.file().size(), 1);
    EXPECT_EQ(c.file()[0].toObject().value("free").toDouble(), 2.0);
}

TEST(FreeSpaceLog, MalformedFileIsKeptAsideAndReplaced) {
    Clocked c;
    // A date that is text instead of a number rejects the whole file, which is kept under another
    // name while the log starts empty.
    JsonStore::write(c.path, QJsonDocument(QJsonArray{QJsonObject{{"date", "yesterday"}, {"free", 1.0}}}));
    c.log = c.fresh();
    EXPECT_TRUE(c.log->points().isEmpty());
    EXPECT_TRUE(QFile::exists(c.path + ".corrupt"));
    c.log->record(3.0);
    EXPECT_EQ(c.file().size(), 1);
}

TEST(FreeSpaceLog, TrendNeedsTwelveSamplesOverMoreThanTwoDays) {
    // Eleven samples 30 hours apart span 12.5 days and are still too few. Twelve over exactly 48
    // hours fall short, and one second more is enough.
    struct Row {
        int count;
        double hours;
        bool trend;
    };
    // 12 samples 4 h 21.8 min apart span just over 2 days; 11 intervals of 4 h 21.81818 min are 2 days.
    for (Row row : {Row{11, 30, false}, Row{12, 48.0 / 11, false}, Row{12, (48.0 + 1.0 / 3600) / 11, true},
                    Row{12, 0, false}}) {
        Clocked c;
        c.series(row.count, row.hours, 5e10, -1e9);
        EXPECT_EQ(c.log->trendPerDay().has_value(), row.trend) << row.count << " " << row.hours;
        if (!row.trend) {
            EXPECT_EQ(c.log->sentence(1e10),
                      "Rurodida needs a few days of history to forecast your free space.");
        }
    }
    Clocked c;
    c.series(30, 10, 5e10, -1e9);
    EXPECT_NEAR(*c.log->trendPerDay(), -1e9, 1);
}

TEST(FreeSpaceLog, Sentences) {
    // The expected sentences need decimal units, in which 2.5e9 bytes read as 2.5 GB.
    Settings::shared().set("units.storage", "decimal");
    struct Row {
        double perDay;
        double free;
        QString sentence;
    };
    const QString filling = "Your disk is filling by about ";
    // Days left are free space over daily loss, rounded: 1e10 / 2.5e9 = 4, 1.49 gives 1 and 1.5
    // gives 2, while 0.99 reads "within a day". A change of 5e7 a day either way is still steady.
    for (const Row& r : {
             Row{-2.5e9, 1e10, filling + "2.5 GB a day \u2014 at this rate it's full in about 4 days."},
             Row{-1e9, 0.99e9, filling + "1.0 GB a day \u2014 at this rate it's full within a day."},
             Row{-1e9, 1.49e9, filling + "1.0 GB a day \u2014 at this rate it's full in about 1 day."},
             Row{-1e9, 1.5e9, filling + "1.0 GB a day \u2014 at this rate it's full in about 2 days."},
             Row{-5e7, 1e10, "Free space has been steady over the last two weeks."},
             Row{5e7, 1e10, "Free space has been steady over the last two weeks."},
             Row{6e7, 1e10, "Free space has been growing lately \u2014 nothing to worry about."},
         }) {
        Clocked c;
        // A day apart: the fit's slope is then exact.
        c.series(14, 24, 5e11, r.perDay);
        // The forecast divides the free space passed in here, not the last sample of the series.
        EXPECT_EQ(c.log->sentence(r.free), r.sentence) << r.perDay;
        // Only the filling sentences come with a day count. The row losing 5e7 a day has none,
        // although it too is falling.
        EXPECT_EQ(c.log->daysUntilFull(r.free).has_value(), r.sentence.startsWith(filling));
    }
}
} // namespace
