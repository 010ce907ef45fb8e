// The Quick Toggles and Troubleshooter screens as drawn: a switch this desktop lacks says so, a
// switch shows the state read back, the panel fix is not offered where there is none, and a
// fix's outcome is shown as it came.
#include "Core/Toggles/QuickTogglesPage.h"
#include "Core/Toggles/TroubleshooterPage.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"

#include <QElapsedTimer>
#include <QQmlContext>
#include <QSemaphore>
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
    h.engine().rootContext()->setContextProperty("testPage", &page);
    QQuickItem* root =
        h.load("import QtQuick\nimport Rurodida\nQuickTogglesView { page: testPage }", {800, 900});
    ASSERT_NE(root, nullptr) << h.warnings().join(QChar(10)).toStdString();
    h.settle();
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

// The disk service is asked off the main thread: while it keeps quiet the screen stays as it was,
// and its answer, when it comes, is shown.
TEST(QuickTogglesView, ASilentDiskServiceHoldsNothing) {
    qputenv("GSETTINGS_BACKEND", "memory");
    auto answer = std::make_shared<QSemaphore>();
    QuickTogglesPage::Options o = onlyInterface();
    o.removableDisks = [answer]() -> std::optional<QList<RemovableDisk>> {
        answer->acquire();
        return QList<RemovableDisk>{RemovableDisk{}};
    };
    QuickTogglesPage page(o, nullptr);
    QElapsedTimer t;
    t.start();
    page.refresh();
    EXPECT_LT(t.elapsed(), 100);
    EXPECT_FALSE(page.ejectAvailable());
    answer->release();
    EXPECT_TRUE(Wait::until([&] { return page.ejectAvailable(); }));
    EXPECT_EQ(page.removableCount(), 1);
}

TEST(TroubleshooterView, OffersWhatThisDesktopHasAndShowsTheOutcome) {
    TroubleshooterPage::Options o;
    o.currentDesktop = "GNOME";
    o.clearDnsCache = [] { return FixOutcome{false, "The DNS cache couldn't be cleared: Not authorized"}; };
    o.runAway = [](std::function<FixOutcome()> fix, std::function<void(FixOutcome)> done) { done(fix()); };
    TroubleshooterPage page(o, nullptr);
    QmlHarness h;
    h.engine().rootContext()->setContextProperty("testPage", &page);
    QQuickItem* root =
        h.load("import QtQuick\nimport Rurodida\nTroubleshooterView { page: testPage }", {800, 900});
    ASSERT_NE(root, nullptr) << h.warnings().join(QChar(10)).toStdString();
    h.settle();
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
