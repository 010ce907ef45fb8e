// The Quick Toggles and Troubleshooter screens as drawn: a switch this desktop lacks says so, a
// switch shows the state read back, the panel fix is not offered where there is none, and a
// fix's outcome is shown as it came.
#include "Core/Toggles/QuickTogglesPage.h"
#include "Core/Toggles/TroubleshooterPage.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {
// gsettings that knows only the interface schema (dark) and no file chooser.
QuickTogglesPage::Options onlyInterface() {
    QuickTogglesPage::Options o;
    o.removableDisks = [] { return std::nullopt; };
    o.switches.run = [](const QString&, const QStringList& args, int) {
        Platform::ToolResult r;
        r.started = true;
        r.exitCode = args.value(1) == "org.gnome.desktop.interface" ? 0 : 1;
        r.output = args.value(0) == "writable" ? "true" : "'prefer-dark'";
        return r;
    };
    return o;
}

// The screen `type` drawn over `page`, settled; null when it does not load.
QQuickItem* loadOver(QmlHarness& h, QObject* page, const char* type) {
    h.engine().rootContext()->setContextProperty("testPage", page);
    QQuickItem* root =
        h.load(QByteArray("import QtQuick\nimport Rurodida\n") + type + " { page: testPage }", {800, 900});
    if (root) h.settle();
    return root;
}

QQuickItem* row(QQuickItem* root, const char* name) {
    QQuickItem* r = findItem(root, name);
    EXPECT_NE(r, nullptr) << name;
    return r;
}
} // namespace

TEST(QuickTogglesView, ShowsTheStateReadAndWhatIsMissing) {
    qputenv("GSETTINGS_BACKEND", "memory");
    QuickTogglesPage page(onlyInterface(), nullptr);
    QmlHarness h;
    QQuickItem* root = loadOver(h, &page, "QuickTogglesView");
    ASSERT_NE(root, nullptr) << h.warnings().join(QChar(10)).toStdString();
    QQuickItem* dark = findItem(row(root, "darkMode"), "switch");
    ASSERT_NE(dark, nullptr);
    EXPECT_TRUE(dark->isVisible());
    EXPECT_TRUE(dark->property("checked").toBool());
    QQuickItem* hidden = row(root, "hiddenFiles");
    EXPECT_FALSE(findItem(hidden, "switch")->isVisible());
    bool saysMissing = false;
    for (QQuickItem* t : itemsNamed(hidden, ""))
        saysMissing = saysMissing || t->property("text").toString() == "Not available on this desktop";
    EXPECT_TRUE(saysMissing);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// gsettings exits cleanly on a change its store never keeps: each switch snaps back and says so.
TEST(QuickTogglesView, AChangeTheStoreDidNotKeepSaysSo) {
    QuickTogglesPage::Options o;
    o.removableDisks = [] { return std::nullopt; };
    o.switches.run = [](const QString&, const QStringList& args, int) {
        Platform::ToolResult r;
        r.started = true;
        r.exitCode = 0;
        if (args.value(0) == "writable") r.output = "true";
        if (args.value(0) == "get") r.output = args.value(2) == "color-scheme" ? "'default'" : "false";
        return r;
    };
    QuickTogglesPage page(o, nullptr);
    QmlHarness h;
    QQuickItem* root = loadOver(h, &page, "QuickTogglesView");
    ASSERT_NE(root, nullptr) << h.warnings().join(QChar(10)).toStdString();
    for (const char* name : {"darkMode", "hiddenFiles"}) {
        SCOPED_TRACE(name);
        QQuickItem* sw = findItem(row(root, name), "switch");
        ASSERT_TRUE(sw && sw->isVisible());
        EXPECT_FALSE(sw->property("checked").toBool());
        clickItem(h, sw);
        h.settle();
        EXPECT_FALSE(sw->property("checked").toBool());
        QQuickItem* error = findItem(row(root, name), "error");
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(error->isVisible());
        EXPECT_TRUE(error->property("text").toString().startsWith(
            "The desktop's settings store didn't keep the change"))
            << error->property("text").toString().toStdString();
    }
}

// The disk service is asked off the main thread: while it keeps quiet the screen stays as it was,
// and its answer, when it comes, is shown.
TEST(QuickTogglesView, ASilentDiskServiceHoldsNothing) {
    qputenv("GSETTINGS_BACKEND", "memory");
    auto answer = std::make_shared<QSemaphore>();
    auto askedOn = std::make_shared<std::atomic<QThread*>>(nullptr);
    QuickTogglesPage::Options o = onlyInterface();
    o.removableDisks = [answer, askedOn]() -> std::optional<QList<RemovableDisk>> {
        askedOn->store(QThread::currentThread());
        // Asked on the main thread, the refresh would wait here for an answer the test gives
        // only once it returned: the wait ends with no answer, and the test fails below.
        if (!answer->tryAcquire(1, Wait::kDefaultMs)) return std::nullopt;
        return QList<RemovableDisk>{RemovableDisk{}};
    };
    QuickTogglesPage page(o, nullptr);
    page.refresh();
    EXPECT_FALSE(page.ejectAvailable());
    answer->release();
    EXPECT_TRUE(Wait::until([&] { return page.ejectAvailable(); }));
    EXPECT_EQ(page.removableCount(), 1);
    EXPECT_NE(askedOn->load(), QCoreApplication::instance()->thread());
}

TEST(TroubleshooterView, OffersWhatThisDesktopHasAndShowsTheOutcome) {
    TroubleshooterPage::Options o;
    o.currentDesktop = "GNOME";
    o.findPanel = [] { return Troubleshooter::RunningPanel{"gnome-shell", {}, true}; };
    o.clearDnsCache = [] { return FixOutcome{false, "The DNS cache couldn't be cleared: Not authorized"}; };
    o.runAway = [](std::function<FixOutcome()> fix, std::function<void(FixOutcome)> done) { done(fix()); };
    TroubleshooterPage page(o, nullptr);
    QmlHarness h;
    QQuickItem* root = loadOver(h, &page, "TroubleshooterView");
    ASSERT_NE(root, nullptr) << h.warnings().join(QChar(10)).toStdString();
    EXPECT_TRUE(row(root, "run_fileManager")->isVisible());
    EXPECT_FALSE(row(root, "run_panel")->isVisible());
    EXPECT_TRUE(row(root, "run_dns")->isVisible());
    page.run("dns");
    h.settle();
    QStringList outcomes;
    for (QQuickItem* i : itemsNamed(root, "outcome"))
        if (i->isVisible()) outcomes << i->property("text").toString();
    EXPECT_EQ(outcomes, QStringList{"The DNS cache couldn't be cleared: Not authorized"});
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// Run… on the file manager fix checks first: with nothing to restart it says why and never asks;
// with one, it asks.
TEST(TroubleshooterView, TheFileManagerIsLookedForBeforeAsking) {
    const struct {
        const char* name;
        std::optional<FixOutcome> missing;
        bool asks;
        QString outcome;
    } cases[] = {
        {"none", FixOutcome{false, "No file manager is set as the default for folders."}, false,
         "No file manager is set as the default for folders."},
        {"one running", std::nullopt, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TroubleshooterPage::Options o;
        o.currentDesktop = "GNOME";
        o.fileManagerMissing = [&] { return c.missing; };
        int restarts = 0;
        o.restartFileManager = [&] { return ++restarts, FixOutcome{true, "Files was restarted."}; };
        o.runAway = [](std::function<FixOutcome()> fix, std::function<void(FixOutcome)> done) {
            done(fix());
        };
        TroubleshooterPage page(o, nullptr);
        QmlHarness h;
        QQuickItem* root = loadOver(h, &page, "TroubleshooterView");
        ASSERT_NE(root, nullptr) << h.warnings().join(QChar(10)).toStdString();
        clickItem(h, row(root, "run_fileManager"));
        h.settle();
        QObject* confirm = root->findChild<QObject*>("confirm");
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->property("shown").toBool(), c.asks);
        QStringList outcomes;
        for (QQuickItem* i : itemsNamed(root, "outcome"))
            if (i->isVisible() && !i->property("text").toString().isEmpty())
                outcomes << i->property("text").toString();
        EXPECT_EQ(outcomes, c.outcome.isEmpty() ? QStringList{} : QStringList{c.outcome});
        EXPECT_EQ(restarts, 0) << "nothing runs before the answer";
    }
}
