// The Stress Test screen: it builds without a QML warning, offers the graphics load only where a
// graphics processor answered, and stops a run when the user leaves it.
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Base/Fmt.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/StressTest/StressGPUWorkers.h"
#include "Core/StressTest/StressTestEngine.h"

#include <gtest/gtest.h>

#include <QQmlProperty>

namespace {
QByteArray pageDocument() {
    return "import QtQuick\nLoader { objectName: \"pageLoader\"; source: \"" +
           ModuleFiles::url("StressTest/StressTestView").toString().toUtf8() + "\" }\n";
}

bool anyTextStartsWith(QQuickItem* item, const QString& start) {
    const QString text = QQmlProperty::read(item, "text").toString();
    if (item->isVisible() && text.startsWith(start)) return true;
    for (QQuickItem* child : item->childItems())
        if (anyTextStartsWith(child, start)) return true;
    return false;
}
} // namespace

TEST(StressTestView, OffersTheGraphicsLoadOnlyWhenAGraphicsProcessorAnswered) {
    QmlHarness h;
    QQuickItem* root = h.load(pageDocument(), {1100, 1400});
    ASSERT_NE(root, nullptr);
    StressTestEngine& engine = StressTestEngine::shared();
    ASSERT_TRUE(Wait::until([&] { return engine.gpuChecked(); }));
    QQuickItem* start = findItem(root, "startButton");
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isEnabled());
    clickItem(h, findItem(root, "segment gpu"));
    h.settle();
    if (engine.gpuReady()) {
        EXPECT_TRUE(start->isEnabled());
        EXPECT_TRUE(anyTextStartsWith(root, "Graphics work runs on " + engine.gpuDeviceName()));
    } else {
        EXPECT_FALSE(start->isEnabled());
        EXPECT_TRUE(anyTextStartsWith(root, "This computer reports no workable GPU for an OpenGL load"));
    }
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST(StressTestView, LeavingTheScreenStopsTheRun) {
    QmlHarness h;
    QQuickItem* root = h.load(pageDocument(), {1100, 1400});
    ASSERT_NE(root, nullptr);
    StressTestEngine& engine = StressTestEngine::shared();
    clickItem(h, findItem(root, "segment single"));
    clickItem(h, findItem(root, "startButton"));
    ASSERT_TRUE(engine.running());
    EXPECT_EQ(engine.workers(), 1);
    EXPECT_EQ(engine.statusText(), "Running 1 processor thread flat out…");
    QQmlProperty::write(root, "source", QUrl());
    h.settle();
    EXPECT_FALSE(engine.running());
    EXPECT_EQ(engine.stopReason(), StressStopReason::stoppedByUser);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// The live cards of a run: the per-core card's title and symbol, the tiles 16 apart, and an
// empty temperature chart that says why it is empty on a machine without a sensor.
TEST(StressTestView, LiveCardsNameTheCoresAndAMissingSensor) {
    QmlHarness h;
    QQuickItem* root = h.load(pageDocument(), {1100, 1400});
    ASSERT_NE(root, nullptr);
    StressTestEngine& engine = StressTestEngine::shared();
    clickItem(h, findItem(root, "segment single"));
    clickItem(h, findItem(root, "startButton"));
    ASSERT_TRUE(engine.running());
    ASSERT_TRUE(Wait::until([&] { return !engine.samples().isEmpty(); }));
    h.settle();
    QQuickItem* cores = findItem(root, "coreCard");
    ASSERT_NE(cores, nullptr);
    EXPECT_EQ(cores->property("title").toString(), "Per-core activity");
    EXPECT_EQ(cores->property("symbol").toString(), "square.grid.3x3");
    QQuickItem* speed = findItem(root, "speedTile");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->parentItem()->property("columnSpacing").toDouble(), 16);
    QQuickItem* note = findItem(root, "noSensorNote");
    ASSERT_NE(note, nullptr);
    bool sensed = false;
    for (const StressSample& s : engine.samples())
        sensed = sensed || s.cpuTemp > 0;
    EXPECT_EQ(note->isVisible(), !sensed);
    engine.stop(StressStopReason::stoppedByUser);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// Stop now: the tiles leave the run's last sample for what the machine reads now, so nothing
// stays frozen at the run's figures; the charts keep the run.
TEST(StressTestView, AfterStopTheTilesReadTheMachineAgain) {
    QmlHarness h;
    QQuickItem* root = h.load(pageDocument(), {1100, 1400});
    ASSERT_NE(root, nullptr);
    StressTestEngine& engine = StressTestEngine::shared();
    clickItem(h, findItem(root, "segment single"));
    clickItem(h, findItem(root, "startButton"));
    ASSERT_TRUE(engine.running());
    ASSERT_TRUE(Wait::until([&] { return !engine.samples().isEmpty(); }));
    h.settle();
    QQuickItem* speed = findItem(root, "speedTile");
    QQuickItem* busy = findItem(root, "cpuBusyTile");
    ASSERT_TRUE(speed && busy);
    EXPECT_EQ(busy->property("value").toString(), Fmt::percent(engine.samples().last().cpu, 0));
    // The live speed carries its unit, as the result does.
    ASSERT_TRUE(Wait::until([&] { return speed->property("value").toString() != "—"; }));
    EXPECT_TRUE(speed->property("value").toString().endsWith(" passes/s"))
        << speed->property("value").toString().toStdString();
    clickItem(h, findItem(root, "stopButton"));
    ASSERT_FALSE(engine.running());
    h.settle();
    EXPECT_TRUE(busy->isVisible()) << "the run's cards stay with its charts";
    EXPECT_EQ(speed->property("value").toString(), "—");
    EXPECT_EQ(busy->property("value").toString(), Fmt::percent(SystemMonitor::shared().cpu().total, 0));
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// While a run goes on every setup picker is out of use and looks it; after the run they are
// bright again. A click on a dimmed picker changes nothing.
TEST(StressTestView, PickersAreDimmedWhileARunGoesOn) {
    QmlHarness h;
    QQuickItem* root = h.load(pageDocument(), {1100, 1400});
    ASSERT_NE(root, nullptr);
    StressTestEngine& engine = StressTestEngine::shared();
    clickItem(h, findItem(root, "segment single"));
    const QList<const char*> pickers = {"workloadPicker", "threadsPicker", "durationPicker", "limitPicker"};
    for (const char* name : pickers) {
        ASSERT_NE(findItem(root, name), nullptr) << name;
        EXPECT_EQ(findItem(root, name)->opacity(), 1) << name;
    }
    clickItem(h, findItem(root, "startButton"));
    ASSERT_TRUE(engine.running());
    h.settle();
    for (const char* name : pickers) {
        QQuickItem* p = findItem(root, name);
        EXPECT_FALSE(p->isEnabled()) << name;
        EXPECT_LT(p->opacity(), 0.6) << name;
    }
    const QString duration = findItem(root, "durationPicker")->property("current").toString();
    QList<QQuickItem*> segments;
    collectNamed(findItem(root, "durationPicker"), "segment 300", segments);
    if (!segments.isEmpty() && duration != "300") {
        clickItem(h, segments.first());
        EXPECT_EQ(findItem(root, "durationPicker")->property("current").toString(), duration);
    }
    clickItem(h, findItem(root, "stopButton"));
    ASSERT_FALSE(engine.running());
    h.settle();
    for (const char* name : pickers)
        EXPECT_EQ(findItem(root, name)->opacity(), 1) << name;
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}
