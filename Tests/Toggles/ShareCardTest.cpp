// The share card's lines from fixture readings, and its picture saved at twice its size: the battery line
// only with a battery, the score only once the monitor has sampled, and never a serial number.
#include "Core/Toggles/ShareCardPage.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/QmlHarness.h"

#include <QFileInfo>
#include <QQmlContext>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
MacSpecs specs() {
    MacSpecs s;
    s.marketingName = "ThinkStation P3";
    s.modelID = "30GS";
    s.chip = "Intel Core i7-13700";
    s.cores = "16 cores";
    s.memory = "32 GB";
    s.serial = "PF3ABCDE";
    return s;
}

ShareCardPage::Options options(std::optional<MacInfoPage::Facts::Battery> battery,
                               ShareCardPage::Health health) {
    ShareCardPage::Options o;
    o.followMonitor = false;
    o.info.read = [] { return specs(); };
    o.info.background = [](std::function<void()> work) { work(); };
    o.info.osLine = [] { return QStringLiteral("Debian GNU/Linux 12 (bookworm)"); };
    o.info.facts = [battery] {
        MacInfoPage::Facts f;
        f.rootVolume = MacInfoPage::Facts::Volume{"/", 512e9, 128e9};
        f.battery = battery;
        return f;
    };
    o.health = [health] { return health; };
    return o;
}

QStringList texts(const ShareCardPage& page) {
    QStringList out;
    for (const QVariant& r : page.rows())
        out << r.toMap().value("label").toString() + ": " + r.toMap().value("value").toString();
    return out;
}
} // namespace

TEST(ShareCard, LinesFromTheReadings) {
    ShareCardPage page(
        options(MacInfoPage::Facts::Battery{4500, 5000, 320}, {true, 87, "Everything looks good"}), nullptr);
    page.start();
    ASSERT_TRUE(spinUntil([&] { return page.loaded(); }));
    EXPECT_EQ(page.title(), "ThinkStation P3");
    const QStringList lines = texts(page);
    EXPECT_EQ(lines.size(), 6) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines.contains("Processor: Intel Core i7-13700 · 16 cores"));
    EXPECT_TRUE(lines.contains("Memory: 32 GB"));
    EXPECT_TRUE(lines.contains("System: Debian GNU/Linux 12 (bookworm)"));
    EXPECT_TRUE(lines.filter("Startup disk: ").size() == 1);
    EXPECT_TRUE(lines.filter("Battery health: 90").size() == 1) << lines.join(" | ").toStdString();
    EXPECT_FALSE(lines.join('\n').contains("PF3ABCDE"));
    EXPECT_EQ(page.scoreText(), "87");
    EXPECT_EQ(page.headline(), "Everything looks good");
}

TEST(ShareCard, NoBatteryNoBatteryLineAndNoScoreBeforeTheFirstSample) {
    ShareCardPage page(options(std::nullopt, {false, std::nullopt, "Checking your computer…"}), nullptr);
    page.start();
    ASSERT_TRUE(spinUntil([&] { return page.loaded(); }));
    EXPECT_TRUE(texts(page).filter("Battery").isEmpty());
    EXPECT_EQ(page.scoreText(), "Not measured yet");
    EXPECT_EQ(page.headline(), "");
}

TEST(ShareCard, SavedPictureIsTwiceTheCard) {
    ShareCardPage page(options(std::nullopt, {true, 72, "One thing is worth a look"}), nullptr);
    QmlHarness h;
    h.engine().rootContext()->setContextProperty("testPage", &page);
    QQuickItem* root =
        h.load("import QtQuick\nimport Rurodida\nShareCardView { page: testPage }", {800, 800});
    ASSERT_NE(root, nullptr) << h.warnings().join(QChar(10)).toStdString();
    h.settle();
    QQuickItem* card = findItem(root, "card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(findItem(root, "score")->property("text").toString(), "72");
    QTemporaryDir dir;
    const QString path = dir.filePath("card.png");
    QMetaObject::invokeMethod(root, "saveTo", Q_ARG(QVariant, path));
    ASSERT_TRUE(spinUntil([&] { return QFileInfo::exists(path); }));
    const QImage png(path, "PNG");
    EXPECT_EQ(png.size(), QSize(qRound(card->width() * 2), qRound(card->height() * 2)));
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}
