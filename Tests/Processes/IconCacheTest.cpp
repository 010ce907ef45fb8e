// The icon cache: one resolution per path, the generic program icon without a bundle, an answer
// for a path that does not exist, and no path (a FIFO, a link to a device) that holds the main
// thread while its icon is looked up.
#include "Views/Processes/IconCache.h"
#include "Tests/Support/Fifos.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/QmlHarness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QUrl>

namespace {
// Asks the cache for one path and turns its signal into a return value. The connection is made
// before the request, so an answer sent from within request() is caught too. If the wait runs out,
// the result is a null image.
QImage iconOf(IconCache& cache, const QString& path) {
    std::optional<QImage> got;
    const auto c = QObject::connect(&cache, &IconCache::resolved, [&](const QString& p, const QImage& image) {
        if (p == path) got = image;
    });
    cache.request(path);
    Wait::until([&] { return got.has_value(); });
    // The lambda refers to locals of this call while the cache lives on, so a later signal must
    // not reach it.
    QObject::disconnect(c);
    return got.value_or(QImage());
}

// An empty icon leaves the Icon line out altogether, rather than writing one with no value.
QString writeEntry(const QString& name, const QByteArray& icon) {
    const QString dir = qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
    const QString path = dir + "/" + name;
    writeFixture(path, "[Desktop Entry]\nType=Application\nName=Some App\nExec=/usr/bin/true\n" +
                           (icon.isEmpty() ? QByteArray() : "Icon=" + icon + "\n"));
    return path;
}

} // namespace

TEST(IconCacheTest, ResolvesEachPathOnce) {
    IconCache cache;
    const QImage a = iconOf(cache, "/usr/bin");
    EXPECT_FALSE(a.isNull());
    // Copies of a QImage share their key, while a second rendering with the same pixels would get
    // a new one. Null images all have key 0, so the check for null has to come first.
    EXPECT_EQ(iconOf(cache, "/usr/bin").cacheKey(), a.cacheKey());
    EXPECT_EQ(cache.cached("/usr/bin")->cacheKey(), a.cacheKey()); // one table for both

    const QImage generic = iconOf(cache, QString());
    // Size in logical units: 64 pixels at a device ratio of 2 count as 32.
    EXPECT_EQ(generic.deviceIndependentSize().toSize(), QSize(32, 32));
    EXPECT_EQ(iconOf(cache, QString()).cacheKey(), generic.cacheKey());

    const QImage missing = iconOf(cache, "/no/such/file.txt");
    EXPECT_FALSE(missing.isNull());
    EXPECT_EQ(iconOf(cache, "/no/such/file.txt").cacheKey(), missing.cacheKey());

    // An entry without a theme icon falls back to the generic one.
    EXPECT_EQ(iconOf(cache, writeEntry("no-icon.desktop", {})).size(), generic.size());
}

TEST(IconCacheTest, WhatAPathNamesNeverHoldsTheMainThread) {
    const QString dir = qEnvironmentVariable("HOME") + "/hostile";
    QDir().mkpath(dir);
    const QString fifo = dir + "/icon.fifo";
    const QString fifoEntry = qEnvironmentVariable("XDG_DATA_HOME") + "/applications/fifo.desktop";
    // A FIFO can only be made in a folder that exists, and no entry has been written there yet.
    QDir().mkpath(QFileInfo(fifoEntry).absolutePath());
    ASSERT_TRUE(makeFifo(fifo));
    ASSERT_TRUE(makeFifo(fifoEntry));
    ASSERT_TRUE(QFile::link("/dev/zero", dir + "/zero.png"));
    ASSERT_TRUE(QFile::link("/dev/zero", dir + "/zero.desktop"));
    FifoReleaser releaser({fifo, fifoEntry});

    const struct {
        const char* what;
        QString path;
    } cases[] = {
        {"an entry whose icon is a FIFO", writeEntry("fifo-icon.desktop", QFile::encodeName(fifo))},
        {"an entry that is a FIFO", fifoEntry},
        {"an entry whose icon links to a device",
         writeEntry("zero-icon.desktop", QFile::encodeName(dir + "/zero.png"))},
        {"an entry that links to a device", dir + "/zero.desktop"},
        {"a file that is a FIFO", fifo},
        {"a file that links to a device", dir + "/zero.png"},
    };
    for (const auto& c : cases) {
        QmlHarness h;
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer tick;
        // The timer fires on this thread's event loop, so a blocked thread shows as a late tick:
        // ticks at 10, 20 and 3020 ms give a longest gap of 3000.
        QObject::connect(&tick, &QTimer::timeout,
                         [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
        sinceTick.start();
        tick.start(10);
        QElapsedTimer t;
        t.start();
        // Encoding turns each slash into %2F and a quote into %22, so the path stays one piece of
        // the URL and cannot end the QML string below.
        const QString url = "image://appicon/" + QString::fromUtf8(QUrl::toPercentEncoding(c.path));
        QQuickItem* image = h.load("import QtQuick\nImage { source: \"" + url.toUtf8() + "\" }");
        ASSERT_TRUE(image) << h.warnings().join('\n').toStdString();
        // 1: Ready; the row shows a stand-in icon.
        EXPECT_TRUE(Wait::until([&] { return image->property("status").toInt() == 1; }, 5000)) << c.what;
        EXPECT_LT(t.elapsed(), kWaitedOnAFifoMs) << c.what << ": waited on a FIFO";
        // Counts the stretch since the last tick as well: if load() blocks and the image is Ready
        // straight after, no tick may have run to record it.
        longestGap = std::max(longestGap, sinceTick.elapsed());
        EXPECT_LT(longestGap, kWaitedOnAFifoMs) << c.what << ": the main thread waited on a FIFO";
        EXPECT_GT(image->property("implicitWidth").toInt(), 0) << c.what;
    }
}
