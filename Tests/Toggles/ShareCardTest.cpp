// The share card's lines from fixture readings, and its picture saved at twice its size: the battery line
// only with a battery, the score only once the monitor has sampled, and never a serial number.
#include "Core/Base/FileName.h"
#include "Core/Toggles/ShareCardPage.h"
#include "Tests/Support/HostileNames.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/QmlHarness.h"
#include "Views/Components/Sheets.h"

#include <QFileInfo>
#include <QQmlContext>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The readings the expected lines are checked against. The serial has to be filled in: were it
// empty, the check that no line carries it would prove nothing.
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

// Page options with fixed answers in place of the machine's own, so the expected texts hold on any
// computer. `std::nullopt` for `battery` stands for a machine without one.
ShareCardPage::Options options(std::optional<MacInfoPage::Facts::Battery> battery,
                               ShareCardPage::Health health) {
    ShareCardPage::Options o;
    o.followMonitor = false;
    o.info.read = [] { return specs(); };
    o.info.background = [](std::function<void()> work) { work(); };
    o.info.osLine = [] { return QStringLiteral("Debian GNU/Linux 12 (bookworm)"); };
    // `battery` is captured by value: the page calls this after options() has returned, when the
    // parameters are gone. The same goes for `health` below.
    o.info.facts = [battery] {
        MacInfoPage::Facts f;
        f.rootVolume = MacInfoPage::Facts::Volume{"/", 512e9, 128e9, {}};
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
// The screen over `page`, laid out.
QQuickItem* loadView(QmlHarness& h, ShareCardPage& page) {
    // Set before the load, because the QML binds `page: testPage` as it is created. The context
    // keeps a bare pointer, so each test declares its page before the harness and the page is
    // destroyed after it.
    h.engine().rootContext()->setContextProperty("testPage", &page);
    QQuickItem* root =
        h.load("import QtQuick\nimport Rurodida\nShareCardView { page: testPage }", {800, 800});
    h.settle();
    return root;
}
} // namespace

TEST(ShareCard, LinesFromTheReadings) {
    ShareCardPage page(
        options(MacInfoPage::Facts::Battery{4500, 5000, 320}, {true, 87, "Everything looks good"}), nullptr);
    page.start();
    ASSERT_TRUE(Wait::until([&] { return page.loaded(); }));
    EXPECT_EQ(page.title(), "ThinkStation P3");
    const QStringList lines = texts(page);
    // One line more than the text checks below name, so a row added or dropped fails here even
    // where no other check covers it.
    EXPECT_EQ(lines.size(), 6) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines.contains("Processor: Intel Core i7-13700 · 16 cores"));
    EXPECT_TRUE(lines.contains("Memory: 32 GB"));
    EXPECT_TRUE(lines.contains("System: Debian GNU/Linux 12 (bookworm)"));
    EXPECT_TRUE(lines.filter("Startup disk: ").size() == 1);
    // 4500 of 5000 is 90 percent. filter() looks for the text anywhere in a line, so whatever
    // follows the 90 is left open.
    EXPECT_TRUE(lines.filter("Battery health: 90").size() == 1) << lines.join(" | ").toStdString();
    EXPECT_FALSE(lines.join('\n').contains("PF3ABCDE"));
    EXPECT_EQ(page.scoreText(), "87");
    EXPECT_EQ(page.headline(), "Everything looks good");
}

TEST(ShareCard, NoBatteryNoBatteryLineAndNoScoreBeforeTheFirstSample) {
    ShareCardPage page(options(std::nullopt, {false, std::nullopt, "Checking your computer…"}), nullptr);
    page.start();
    // Waits for the load first: a page that has no rows yet would show no battery line either.
    ASSERT_TRUE(Wait::until([&] { return page.loaded(); }));
    EXPECT_TRUE(texts(page).filter("Battery").isEmpty());
    EXPECT_EQ(page.scoreText(), "Not measured yet");
    // The fixture does carry a headline, "Checking your computer…"; the page has to hold it back
    // until a sample has been taken.
    EXPECT_EQ(page.headline(), "");
}

TEST(ShareCard, SavedPictureIsTwiceTheCard) {
    ShareCardPage page(options(std::nullopt, {true, 72, "One thing is worth a look"}), nullptr);
    QmlHarness h;
    QQuickItem* root = loadView(h, page);
    ASSERT_NE(root, nullptr) << h.warnings().join(QChar(10)).toStdString();
    QQuickItem* card = findItem(root, "card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(findItem(root, "score")->property("text").toString(), "72");
    QTemporaryDir dir;
    const QString path = dir.filePath("card.png");
    QMetaObject::invokeMethod(root, "saveTo", Q_ARG(QVariant, path));
    ASSERT_TRUE(Wait::until([&] { return QFileInfo::exists(path); }));
    const QImage png(path, "PNG");
    // Each side is rounded after doubling: a card 420.25 wide gives 840.5 and so 841, where
    // rounding first would give 840.
    EXPECT_EQ(png.size(), QSize(qRound(card->width() * 2), qRound(card->height() * 2)));
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// A saved picture offers Reveal; on a desktop where no file manager answers and no folder can be
// opened, Reveal says so on screen and names the folder.
TEST(ShareCard, RevealWithoutAFileManagerSaysWhereThePictureIs) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no private bus: dbus-daemon did not start";
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8()); // no file manager service on it
    ShareCardPage page(options(std::nullopt, {true, 72, "One thing is worth a look"}), nullptr);
    QmlHarness h;
    QQuickItem* root = loadView(h, page);
    ASSERT_NE(root, nullptr) << h.warnings().join(QChar(10)).toStdString();
    // Alerts come up in this window, which is where the timer below looks for them. The host is
    // set back to null while the harness, and so the window, still exists.
    Sheets::setHost(h.window());
    QQuickItem* reveal = findItem(root, "revealImage");
    ASSERT_NE(reveal, nullptr);
    EXPECT_FALSE(reveal->isVisible());
    QTemporaryDir dir;
    const QString path = dir.filePath("card.png");
    QMetaObject::invokeMethod(root, "saveTo", Q_ARG(QVariant, path));
    ASSERT_TRUE(Wait::until([&] { return QFileInfo::exists(path); }));
    h.settle();
    ASSERT_TRUE(reveal->isVisible());
    // The alert waits for its answer inside the click: this reads it and answers it.
    QString title, message;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QQuickItem* alert = findItem(h.window()->contentItem(), "alertSheet");
        // A tick before the sheet is up does nothing, and neither does one after it was read: the
        // title, once filled, marks the alert as answered, so Return is pressed only once.
        if (!alert || !title.isEmpty()) return;
        title = findItem(alert, "sheetTitle")->property("text").toString();
        message = findItem(alert, "sheetMessage")->property("text").toString();
        QTest::keyClick(h.window(), Qt::Key_Return);
    });
    // Started before the click, since the click comes back only after the alert has been answered.
    answer.start(50);
    clickItem(h, reveal);
    ASSERT_TRUE(Wait::until([&] { return !title.isEmpty(); }, 8000));
    h.settle();
    Sheets::setHost(nullptr);
    EXPECT_EQ(title, "No file manager could show “card.png”.");
    EXPECT_EQ(message, "Nothing on this desktop answers for showing files or opening folders. It is in " +
                           dir.path() + ".");
    // The sheet sizes itself to its text without going round in circles.
    EXPECT_FALSE(h.warnings().join('\n').contains("Binding loop")) << h.warnings().join('\n').toStdString();
}

// Saving the picture into a folder a lossy writer would garble: it lands where the user chose,
// the user's files at the garbled names stay, and the message names it as the helper does.
TEST(ShareCard, SavesIntoEveryHostileFolderByItsBytes) {
    ShareCardPage page(options(std::nullopt, {true, 72, "One thing is worth a look"}), nullptr);
    QmlHarness h;
    QQuickItem* root = loadView(h, page);
    ASSERT_NE(root, nullptr) << h.warnings().join(QChar(10)).toStdString();
    QTemporaryDir dir;
    // The paths are put together as bytes, since a folder name that isn't valid UTF-8 would not
    // survive an ordinary conversion to QString.
    const QByteArray top = FileName::toBytes(dir.path());
    for (const HostileName& f : hostileFolders()) {
        SCOPED_TRACE(f.label);
        ::mkdir((top + '/' + f.rel).constData(), 0755);
        const QByteArray path = top + '/' + f.rel + "/Share Card.png";
        // Planted before the save, so a picture written to a garbled name would replace a twin's
        // text and fail the last check.
        const QList<QByteArray> twins = plantTwins(path, "the user's own file");
        // Cleared so that the wait below ends on this save's message and not on the one left by
        // the folder before.
        root->setProperty("message", QString());
        QMetaObject::invokeMethod(root, "saveTo", Q_ARG(QVariant, FileName::fromBytes(path)));
        ASSERT_TRUE(Wait::until([&] { return !root->property("message").toString().isEmpty(); }));
        EXPECT_EQ(root->property("message").toString(),
                  "Saved to " + FileName::displayPath(FileName::fromBytes(path)));
        // The message holds a form meant for reading; `savedPath` has to turn back into the exact
        // bytes of the path.
        EXPECT_EQ(FileName::toBytes(root->property("savedPath").toString()), path);
        const std::optional<QByteArray> png = bytesAt(path);
        ASSERT_TRUE(png);
        EXPECT_FALSE(QImage::fromData(*png, "PNG").isNull());
        for (const QByteArray& twin : twins)
            EXPECT_EQ(bytesAt(twin), QByteArray("the user's own file"));
    }
}
