// A tick that brings the same readings marks nothing dirty: no painted item repaints and the
// window renders no frame; a changed reading repaints only the items that show it.
#include "Tests/Support/QmlHarness.h"
#include "Views/Charts/RingArc.h"
#include "Views/Charts/UsageBarShape.h"
#include "Views/Charts/Sparkline.h"
#include "Views/Charts/TimeSeriesChart.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QtQml/qqml.h>
#include <atomic>
#include <string>
#include <tuple>

namespace {
// The charts as the screens use them, counting the pictures they paint.
template <class Chart> class Counting : public Chart {
public:
    using Chart::Chart;
    // Counts here and leaves the drawing to the real chart, so the counted items behave like the
    // ones on the screens. The counter is atomic because Qt Quick may paint on its render thread.
    void paint(QPainter* p) override {
        ++paints;
        Chart::paint(p);
    }
    // A static member of a template exists once per chart type, so the three charts count
    // separately.
    static inline std::atomic<int> paints = 0;
};
// Q_OBJECT does not work in a class template, so each chart needs a concrete class that can be
// registered for QML.
class CountingSparkline : public Counting<Sparkline> {
    Q_OBJECT
    using Counting::Counting;
};
class CountingSeries : public Counting<TimeSeriesChart> {
    Q_OBJECT
    using Counting::Counting;
};
class CountingRing : public Counting<RingArc> {
    Q_OBJECT
    using Counting::Counting;
};

void registerCounting() {
    static bool done = false;
    if (done) return;
    done = true;
    qmlRegisterType<CountingSparkline>("PaintCount", 1, 0, "CountingSparkline");
    qmlRegisterType<CountingSeries>("PaintCount", 1, 0, "CountingSeries");
    qmlRegisterType<CountingRing>("PaintCount", 1, 0, "CountingRing");
}

// Each chart is bound to one property, so a repaint can be traced to the reading behind it. Only
// load feeds two items, the ring and the label.
const QByteArray kScreen = R"(
import QtQuick
import PaintCount
Item {
    id: screen
    property var history: []
    property var samples: []
    property real load: 0
    Column {
        CountingSparkline { width: 200; height: 40; values: screen.history; color: "steelblue" }
        CountingSeries { width: 300; height: 120; samples: screen.samples; color: "orange"; unit: "%" }
        CountingRing { width: 60; height: 60; value: screen.load / 100; color: "green" }
        Text { objectName: "label"; text: screen.load.toFixed(0) + " %" }
    }
}
)";

struct Paints {
    // The initialisers run when an object is made, so a plain Paints is a snapshot of the counters
    // at that moment, while {0, 0, 0} stands for the state before any painting.
    int sparkline = CountingSparkline::paints, series = CountingSeries::paints, ring = CountingRing::paints;
};
// The names of the items that painted between two counts.
std::string repainted(const Paints& before, const Paints& after) {
    std::string out;
    for (auto [name, b, a] :
         {std::tuple{"sparkline", before.sparkline, after.sparkline},
          std::tuple{"series", before.series, after.series}, std::tuple{"ring", before.ring, after.ring}})
        if (a != b) out += out.empty() ? name : std::string(" ") + name;
    return out;
}

// One tick's worth of readings, built afresh each time as the monitor publishes them.
void tick(QQuickItem* screen, double load) {
    QVariantList history, samples;
    // A fixed start makes the samples of every tick equal in content although the lists are new,
    // so an item has to compare values to notice that nothing changed.
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    for (int i = 0; i < 30; ++i) {
        history << 20.0 + i % 7;
        samples << QVariantMap{{"date", start.addSecs(2 * i)}, {"value", 10.0 + i % 5}};
    }
    screen->setProperty("history", history);
    screen->setProperty("samples", samples);
    screen->setProperty("load", load);
}
} // namespace

TEST(Repaint, SameReadingsPaintNothingAndAChangedOneOnlyItsItem) {
    registerCounting();
    QmlHarness h;
    QQuickItem* screen = h.load(kScreen, {400, 300});
    ASSERT_TRUE(screen) << h.warnings().join('\n').toStdString();
    tick(screen, 40);
    // The snapshot must wait until the window is quiet, or a late first paint would be counted
    // against the next tick.
    h.settle();
    const Paints first;
    ASSERT_EQ(repainted({0, 0, 0}, first), "sparkline series ring");

    int frames = 0;
    // Connected after the first paint, so only frames caused by the later ticks are counted.
    QObject::connect(h.window(), &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    for (int i = 0; i < 2; ++i) {
        tick(screen, 40);
        h.settle();
    }
    const Paints same;
    EXPECT_EQ(repainted(first, same), "");
    EXPECT_EQ(frames, 0) << "the scene rendered with nothing changed";

    tick(screen, 55);
    h.settle();
    // This tick also sets history and samples again, with equal content, so only the ring may
    // paint. The label is not a counted item and is checked by its text below.
    EXPECT_EQ(repainted(same, Paints()), "ring");
    EXPECT_GT(frames, 0);
    EXPECT_EQ(screen->findChild<QObject*>("label")->property("text").toString(), "55 %");
}

#include "RepaintTest.moc"
