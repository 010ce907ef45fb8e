// The overview as a pointer meets it: a card answers hovering and a click anywhere on it, and the
// header's info button says what it is for.
#include "Tests/Support/MonitorFixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Base/SettingDefaults.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Navigation/AppNavigation.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {
// The offset is added in the item's own coordinates before mapping; a 100 by 40 item at scene
// point (10, 20) with no offset gives (60, 40).
QPoint centreOf(QQuickItem* item, QPointF offset = {}) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2) + offset).toPoint();
}
} // namespace

TEST(OverviewView, CardAnswersThePointer) {
    SettingDefaults::registerDefaults();
    {
        // The reading is taken while the fixture stands in for the system's files, and it stays
        // published in the shared monitor after this block ends, so the page loads with it.
        ScopedRoots roots(monitorFixture("laptop"));
        SystemMonitor::shared().publish(SystemMonitor::shared().readTick(0));
    }
    // Starting on a section other than performance is what lets the later check prove that the
    // click changed it.
    AppNavigation::shared().setSectionName("overview");
    QmlHarness h;
    QQuickItem* page = h.loadUrl(ModuleFiles::url("Alerts/OverviewView"), QSize(900, 1400));
    ASSERT_TRUE(page) << h.warnings().join('\n').toStdString();
    h.settle();
    QQuickItem* card = findItem(page, "memoryCard");
    ASSERT_TRUE(card);
    QQuickItem* fill = nullptr;
    for (QQuickItem* i : itemsNamed(card, "cardHoverFill"))
        fill = i;
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->opacity(), 0);

    QTest::mouseMove(h.window(), centreOf(card));
    EXPECT_TRUE(Wait::until([&] { return fill->opacity() > 0.04; })) << fill->opacity();
    EXPECT_TRUE(card->property("hovering").toBool());
    QTest::mouseMove(h.window(), QPoint(2, 2));
    EXPECT_TRUE(Wait::until([&] { return fill->opacity() == 0; }));

    // In the card's padding, beside its content, a click still opens the card's screen.
    const QPoint corner = card->mapToScene(QPointF(card->width() - 4, card->height() - 4)).toPoint();
    // Four points in from the right and bottom edges: a 300 by 120 card is clicked at (296, 116)
    // of its own coordinates.
    QTest::mouseClick(h.window(), Qt::LeftButton, {}, corner);
    EXPECT_TRUE(Wait::equal([] { return AppNavigation::shared().sectionName(); }, QString("performance")));

    QQuickItem* info = findItem(page, "explainerToggle");
    // The lookup is skipped when the button is missing, so the assertion below reports either
    // absence instead of a null pointer being followed.
    QObject* tip = info ? info->findChild<QObject*>("symbolButtonTip") : nullptr;
    ASSERT_TRUE(info && tip);
    EXPECT_FALSE(tip->property("visible").toBool());
    QTest::mouseMove(h.window(), centreOf(info));
    EXPECT_TRUE(Wait::until([&] { return tip->property("opened").toBool(); }));
    EXPECT_EQ(tip->property("text").toString(), "What am I looking at?");

    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// A worn battery's concern names Apple's service rule only on Apple hardware; on any other
// machine it says the same in general words.
TEST(OverviewView, WornBatteryNamesTheMakerOnlyOnItsHardware) {
    SettingDefaults::registerDefaults();
    for (const bool apple : {false, true}) {
        SCOPED_TRACE(apple ? "Apple hardware" : "other hardware");
        QTemporaryDir machine;
        ASSERT_TRUE(copyTree(monitorFixture("laptop"), machine.path()));
        const QString uevent = machine.path() + "/sys/class/power_supply/BAT0/uevent";
        QFile f(uevent);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        // As 3750000 is 75 %, the fixture's 4500000 is 90 %, so the change takes the battery from
        // above the 80 % line to below it.
        text.replace("POWER_SUPPLY_CHARGE_FULL=4500000", "POWER_SUPPLY_CHARGE_FULL=3750000"); // 75 %
        ASSERT_TRUE(writeFixture(uevent, text));
        if (apple) ASSERT_TRUE(writeFixture(machine.path() + "/sys/class/dmi/id/sys_vendor", "Apple Inc.\n"));
        // Declared after the folder, this goes out of scope before it, so the roots are not left
        // pointing at a deleted copy.
        ScopedRoots roots(machine.path());
        SystemMonitor::shared().publish(SystemMonitor::shared().readTick(0));

        QmlHarness h;
        QQuickItem* page = h.loadUrl(ModuleFiles::url("Alerts/OverviewView"), QSize(900, 1400));
        ASSERT_TRUE(page) << h.warnings().join('\n').toStdString();
        h.settle();
        QStringList shown;
        for (QQuickItem* t : itemsNamed(page, "concernExplanation"))
            if (t->isVisible()) shown << t->property("text").toString();
        const QString all = shown.join('\n');
        EXPECT_TRUE(all.contains("of the charge it did when new") || all.contains("lost some capacity"))
            << all.toStdString();
        // Comparing with the flag demands the sentence in one pass and its absence in the other;
        // the check above makes sure that a battery concern is shown at all.
        EXPECT_EQ(all.contains("Apple recommends service below 80%."), apple) << all.toStdString();
        EXPECT_EQ(all.contains("A battery below 80% is usually due for service."), !apple)
            << all.toStdString();
        EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
    }
}
