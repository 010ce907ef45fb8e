#include "Core/Base/AppPaths.h"
#include "Core/History/HistoryStore.h"
#include "Tests/Support/HistoryFixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Views/History/HistoryBucketChart.h"
#include "Views/History/HistoryPageModel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>

namespace {
// The shared store reads the data folder once; a month of minutes is put there first.
void writeMonth() {
    static bool written = false;
    if (written) return;
    written = true;
    QDir().mkpath(AppPaths::dataDir());
    EXPECT_TRUE(writeFixtureHistory(AppPaths::dataDir(), double(QDateTime::currentSecsSinceEpoch()), 30));
}
} // namespace

TEST(HistoryViews, BothPagesDrawAMonthWithoutWarnings) {
    writeMonth();
    ASSERT_GT(HistoryStore::shared().allPoints().size(), 30000);
    for (const char* page : {"History/HistoryView", "History/PerformanceView"}) {
        QmlHarness h;
        QQuickItem* root = h.loadUrl(ModuleFiles::url(page), {1100, 1800});
        ASSERT_NE(root, nullptr) << page << h.warnings().join("\n").toStdString();
        h.settle();
        EXPECT_TRUE(h.warnings().isEmpty()) << page << h.warnings().join("\n").toStdString();
        EXPECT_FALSE(h.grab().isNull());
    }
}

TEST(HistoryViews, RangeCardBarsCarryTheirTip) {
    writeMonth();
    QmlHarness h;
    QQuickItem* root = h.loadUrl(ModuleFiles::url("History/PerformanceView"), {1100, 1800});
    ASSERT_NE(root, nullptr);
    h.settle();
    const QList<HistoryBucketChart*> charts = root->findChildren<HistoryBucketChart*>();
    ASSERT_EQ(charts.size(), 2); // processor and memory
    HistoryBucketChart* chart = charts.first();
    // The default week of hourly bars, less the hours the fixture has no minutes.
    EXPECT_GT(chart->bucketsVariant().value<QList<HistoryBucket>>().size(), 100);
    chart->hoverAtX(chart->plotRect().center().x());
    ASSERT_GE(chart->hoverIndex(), 0);
    ASSERT_NE(chart->tip(), nullptr);
    EXPECT_TRUE(chart->tip()->property("value").toString().startsWith("Average "));
    EXPECT_TRUE(chart->tip()->property("secondary").toString().contains("Busiest app: "));
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join("\n").toStdString();
}

// The byte charts read in the unit their largest minute calls for: a quiet link's few hundred
// bytes a minute in bytes, a big copy's gigabytes in gigabytes, not "0.00 MB" and "5000 MB".
TEST(HistoryViews, ByteChartsPickTheirUnitByMagnitude) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const double end = double(QDateTime::currentSecsSinceEpoch());
    QByteArray csv;
    for (int i = 30; i > 0; --i) {
        HistoryStore::Point p;
        p.date = end - i * 60.0;
        p.down = 348;
        p.up = i == 5 ? 120 : 0;
        p.write = i == 10 ? 5e9 : 2e6;
        p.battery = -1;
        csv += HistoryStore::csvLine(p);
    }
    ASSERT_TRUE(writeFixture(dir.path() + "/history.csv", csv));
    HistoryStore::Options o;
    o.dir = dir.path();
    HistoryStore store(o);
    HistoryPageModel page(&store, nullptr);
    ASSERT_TRUE(page.hasHistory());
    EXPECT_EQ(page.networkUnit(), "B");
    EXPECT_EQ(page.writesUnit(), "GB");
    const auto down = page.down().value<QList<LineSample>>();
    ASSERT_FALSE(down.isEmpty());
    EXPECT_DOUBLE_EQ(down.first().value, 348);
    double largest = 0;
    for (const LineSample& s : page.writes().value<QList<LineSample>>())
        largest = std::max(largest, s.value);
    EXPECT_DOUBLE_EQ(largest, 5);
}

// A single bucket is one bar among a day's worth of room, at the recent end, not a slab across
// the chart.
TEST(HistoryViews, AFewBucketsAreNarrowBars) {
    HistoryBucketChart chart;
    chart.setSize({600, 150});
    HistoryBucket b;
    b.avg = 0.5;
    b.peak = 0.7;
    chart.setBuckets(QVariant::fromValue(QList<HistoryBucket>{b}));
    chart.setColor(Qt::red);
    QImage image(600, 150, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        chart.paint(&p);
    }
    const int y = int(chart.plotRect().bottom()) - 3;
    int reddest = 0, run = 0, start = 0, bestStart = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        run = c.red() > 150 && c.green() < 120 ? run + 1 : 0;
        if (run == 1) start = x;
        if (run > reddest) {
            reddest = run;
            bestStart = start;
        }
    }
    ASSERT_GT(reddest, 0);
    EXPECT_LT(reddest, chart.plotRect().width() * 0.05);
    EXPECT_GT(bestStart, chart.plotRect().center().x()); // the recent end
}
