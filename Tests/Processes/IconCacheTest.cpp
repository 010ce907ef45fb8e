// The icon cache: one resolution per path, the generic program icon without a bundle, and an
// answer for a path that does not exist.
#include "Views/Processes/IconCache.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

TEST(IconCacheTest, ResolvesEachPathOnce) {
    IconCache cache;
    const QImage a = cache.iconForPath("/usr/bin");
    EXPECT_EQ(cache.iconForPath("/usr/bin").cacheKey(), a.cacheKey());
    EXPECT_EQ(cache.icon(QString("/usr/bin")).cacheKey(), a.cacheKey()); // one table for both

    const QImage generic = cache.icon(std::nullopt);
    EXPECT_EQ(generic.deviceIndependentSize().toSize(), QSize(32, 32));
    EXPECT_EQ(cache.icon(std::nullopt).cacheKey(), generic.cacheKey());

    const QImage missing = cache.iconForPath("/no/such/file.txt");
    EXPECT_FALSE(missing.isNull());
    EXPECT_EQ(cache.iconForPath("/no/such/file.txt").cacheKey(), missing.cacheKey());

    // An entry without a theme icon falls back to the generic one.
    const QString dir = qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
    QDir().mkpath(dir);
    QFile f(dir + "/no-icon.desktop");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]\nType=Application\nName=No Icon\nExec=/usr/bin/true\n");
    f.close();
    EXPECT_EQ(cache.icon(f.fileName()).size(), generic.size());
}
