// The hardware screens as drawn: the disk speed card in each of its states over a stand-in
// benchmark, and the overview's memory card holding a wide figure inside its edge.
#include "Tests/Support/MonitorFixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Base/SettingDefaults.h"
#include "Core/Monitor/SystemMonitor.h"

#include <gtest/gtest.h>

#include <QQmlProperty>

namespace {

// A missing item yields a marker text, so a failed lookup shows up as a readable mismatch instead
// of a null dereference or an empty string.
QString text(QQuickItem* root, const char* name) {
    QQuickItem* item = findItem(root, name);
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}
// False means either hidden or not found. A misspelt name would satisfy an EXPECT_FALSE, so each
// name checked that way in the speed card test is also expected to be visible at another step.
// isVisible() also takes hidden parents into account.
bool shown(QQuickItem* root, const char* name) {
    QQuickItem* item = findItem(root, name);
    return item && item->isVisible();
}

} // namespace

TEST(HardwareViews, SpeedCardFollowsTheBenchmark) {
    QmlHarness h;
    QQuickItem* root = h.load("import QtQuick\nimport Rurodida\nItem {\n"
                              "  QtObject { id: fake; objectName: \"bench\"\n"
                              "    property bool running: false; property real progress: 0\n"
                              "    property string phase: \"\"; property var latestForStartupDisk: null\n"
                              "    property var error: null; property int runs: 0\n"
                              "    function run(path, size) { runs++ }\n"
                              "    function verdictFor(w, r) { return DiskBenchmark.verdictFor(w, r) } }\n"
                              "  property alias fake: fake\n"
                              "  DiskSpeedCard { objectName: \"card\"; bench: fake; width: 860 }\n"
                              "}\n",
                              QSize(900, 400));
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    QObject* bench = qvariant_cast<QObject*>(root->property("fake"));
    ASSERT_TRUE(bench);
    h.settle();

    // No result yet: what the test does.
    EXPECT_TRUE(shown(root, "speedTestIdle"));
    EXPECT_FALSE(shown(root, "speedTestProgress"));
    EXPECT_FALSE(shown(root, "speedTestResult"));
    EXPECT_FALSE(shown(root, "speedTestError"));
    clickItem(h, findItem(root, "speedTestButton"));
    EXPECT_EQ(bench->property("runs").toInt(), 1);

    // Running: the phase over the progress, the button waiting.
    bench->setProperty("running", true);
    bench->setProperty("phase", "Reading…");
    bench->setProperty("progress", 0.75);
    h.settle();
    EXPECT_TRUE(shown(root, "speedTestProgress"));
    EXPECT_EQ(text(root, "speedTestPhase"), "Reading…");
    EXPECT_DOUBLE_EQ(findItem(root, "speedTestBar")->property("value").toDouble(), 0.75);
    EXPECT_EQ(text(root, "speedTestButton"), "Testing…");
    // While a run is going the button is disabled as well as relabelled, so a second click cannot
    // start another.
    EXPECT_FALSE(findItem(root, "speedTestButton")->isEnabled());
    EXPECT_FALSE(shown(root, "speedTestIdle"));

    // Done: the speeds with the fraction dropped and their verdict; the idle sentence is gone.
    bench->setProperty("latestForStartupDisk",
                       QVariantMap{{"volume", "/"}, {"readMBps", 2987.6}, {"writeMBps", 1820.2}});
    // Phase and progress keep their old values here. Clearing running alone has to hide the
    // progress, and the result set just before keeps the idle text from coming back.
    bench->setProperty("running", false);
    h.settle();
    EXPECT_FALSE(shown(root, "speedTestProgress"));
    EXPECT_FALSE(shown(root, "speedTestIdle"));
    EXPECT_TRUE(shown(root, "speedTestResult"));
    EXPECT_EQ(findItem(root, "speedTestRead")->property("value").toString(), "2987 MB/s");
    EXPECT_EQ(findItem(root, "speedTestWrite")->property("value").toString(), "1820 MB/s");
    // The card must hand over write before read, the order verdictFor() takes them in.
    EXPECT_EQ(text(root, "speedTestVerdict"), "Very fast");
    EXPECT_EQ(text(root, "speedTestButton"), "Run Speed Test");

    // A later failure shows beside the older result.
    bench->setProperty("error", "Not enough free space for the test.");
    h.settle();
    EXPECT_TRUE(shown(root, "speedTestError"));
    EXPECT_EQ(text(root, "speedTestError"), "Not enough free space for the test.");
    EXPECT_TRUE(shown(root, "speedTestResult"));
    // QML reports a broken binding as a warning and carries on, so an empty list is needed to show
    // that the card found every property it reads.
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST(HardwareViews, MemoryFigureShrinksToStayInItsCard) {
    // The defaults are registered before the shared monitor and the page are used, since a setting
    // read earlier would not see them.
    SettingDefaults::registerDefaults();
    SystemMonitor& m = SystemMonitor::shared();
    SystemMonitor::Readings r;
    {
        // The roots are redirected only while the tick is read. The block ends before the values
        // are changed and published.
        ScopedRoots roots(monitorFixture("laptop"));
        r = m.readTick(0);
    }
    // The sizes are in bytes with steps of 1024, and the page shows 10.03 × 1024³ as "10.03 GB".
    // Two digits before the point and two after make the figure wide.
    r.memory.total = 15.5 * 1024 * 1024 * 1024;
    r.memory.used = 10.03 * 1024 * 1024 * 1024;
    r.memory.measured = r.memory.pressureKnown = true;
    r.memory.pressure = 2;
    // Published before the page loads, so the first layout already has the wide figure. The
    // monitor is shared by the whole process, so these readings outlast the test.
    m.publish(r);

    QmlHarness h;
    QQuickItem* page = h.loadUrl(ModuleFiles::url("Alerts/OverviewView"), QSize(600, 1400));
    ASSERT_TRUE(page) << h.warnings().join('\n').toStdString();
    h.settle();
    QQuickItem* card = findItem(page, "memoryCard");
    QQuickItem* figure = findItem(page, "memoryFigure");
    QQuickItem* pill = findItem(page, "memoryPressure");
    // All three are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(card && figure && pill);
    EXPECT_EQ(figure->property("text").toString(), "10.03 GB");
    // Two cards a row at this width: the row is short of room, and the figure gives way.
    const QPointF pillEnd = pill->mapToItem(card, QPointF(pill->width(), 0));
    // The badge's right edge is converted to the card's coordinates, because its own x is relative
    // to its parent and could not be compared with the card's width.
    EXPECT_LE(pillEnd.x(), card->width()) << "the pressure badge runs past the card";
    // contentWidth is the width of the text as drawn, which can exceed the item that holds it.
    // Half a pixel allows for rounding.
    EXPECT_LE(figure->property("contentWidth").toDouble(), figure->width() + 0.5);
    // Shrinking has a floor of 60% of the natural width, less one pixel for rounding: a figure 100
    // wide may not go below 59.
    EXPECT_GE(figure->width(), 0.6 * figure->implicitWidth() - 1);
}

// A fan that reports no speed range offers only Automatic and says why; one with a range offers
// all three modes.
TEST(HardwareViews, AFanWithoutARangeOffersOnlyAutomatic) {
    const struct {
        const char* name;
        double min, max;
        bool settable;
    } cases[] = {{"range unknown", 0, 0, false}, {"range known", 1200, 6000, true}};
    for (const auto& c : cases) {
        // Adds the case's name to a failure's message, since both cases run through the same
        // lines.
        SCOPED_TRACE(c.name);
        QmlHarness h;
        // The parentheses make QML read the braces as an object, not a block of statements. Each
        // arg() call fills the lowest placeholder left, so the minimum must come before the
        // maximum.
        QQuickItem* root =
            h.load(QStringLiteral("import QtQuick\nimport Rurodida\nFanControlRow { width: 700; "
                                  "fan: ({ id: 0, rpm: 2100, min: %1, max: %2 }); fans: [fan]; "
                                  "cpuTemp: 60 }")
                       .arg(c.min)
                       .arg(c.max)
                       .toUtf8(),
                   {720, 240});
        ASSERT_NE(root, nullptr) << h.warnings().join('\n').toStdString();
        h.settle();
        EXPECT_TRUE(findItem(root, "segment auto")->isVisible());
        EXPECT_EQ(findItem(root, "segment fixed")->isVisible(), c.settable);
        EXPECT_EQ(findItem(root, "segment curve")->isVisible(), c.settable);
        QQuickItem* line = findItem(root, "rangeUnknownLine");
        ASSERT_NE(line, nullptr);
        // The explanation and the two manual modes exclude each other: exactly when the range is
        // missing, the line appears and they vanish.
        EXPECT_EQ(line->isVisible(), !c.settable);
        EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
    }
}
