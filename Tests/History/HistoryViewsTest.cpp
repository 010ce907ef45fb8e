#include "Core/Base/AppPaths.h"
#include "Core/History/HistoryStore.h"
#include "Tests/Support/HistoryFixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Views/History/HistoryBucketChart.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {
// The shared store reads the data folder once; a month of minutes is put there first.
void writeMonth() {
    static bool written = false;
    if (written) return;
    written = true;
    QDir().mkpath(AppPaths::dataDir());
    writeFixtureHistory(AppPaths::dataDir(), double(QDateTime::currentSecsSinceEpoch()), 30);
}
} // namespace

TEST(HistoryViews, BothPagesDrawAMonthWithoutWarnings) {
    writeMonth();
    ASSERT_GT(HistoryStore::shared().allPoints().size(), 30000);
    for (const char* page : {"History/HistoryView", "History/PerformanceView"}) {
        QmlHarness h;
        QQuickItem* root = h.loadUrl(ModuleFiles::url(page), {1100, 1800});
        ASSERT_NE(root, nullptr) << page << h.warnings().join("\n").toStdString();
        h.settle(200);
        EXPECT_TRUE(h.warnings().isEmpty()) << page << h.warnings().join("\n").toStdString();
        EXPECT_FALSE(h.grab().isNull());
    }
}

TEST(HistoryViews, RangeCardBarsCarryTheirTip) {
    writeMonth();
    QmlHarness h;
    QQuickItem* root = h.loadUrl(ModuleFiles::url("History/PerformanceView"), {1100, 1800});
    ASSERT_NE(root, nullptr);
    h.settle(200);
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
