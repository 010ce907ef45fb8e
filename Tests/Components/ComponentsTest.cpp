// The shared QML components, built offscreen: what they show for their inputs and settings.
#include "Tests/Support/MonitorFixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Base/SettingDefaults.h"
#include "Core/Base/Settings.h"
#include "Core/Navigation/Section.h"
#include "Views/Components/Explainers.h"
#include "Views/Style/Theme.h"

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>

namespace {
// Gives each test a harness and known settings. The teardown fails a test whose harness collected
// QML warnings. Harnesses that a test creates for itself are not covered by it, so those tests
// check their own.
class Components : public ::testing::Test {
protected:
    void SetUp() override {
        SettingDefaults::registerDefaults();
        // The settings are shared by the whole process, so a value left by an earlier test would
        // change what the components show.
        for (const char* k :
             {"appearance.compact", "appearance.explainers", "appearance.chartArea", "hoverAt"})
            Settings::shared().remove(QString::fromLatin1(k));
    }
    void TearDown() override { EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString(); }
    QmlHarness h;
};

// Puts the needed imports in front of a fragment, so that a test can write only the component
// itself.
QByteArray doc(const QByteArray& body) {
    return "import QtQuick\nimport QtQuick.Layouts\nimport Rurodida\n" + body;
}
} // namespace

TEST_F(Components, HeaderShowsTheInformationButtonOnlyWithAnExplanation) {
    // An explainer given in QML wins over the table, even when it is empty, and the setting
    // overrides both. The button follows whether any text is left.
    struct Case {
        const char* name;
        QByteArray header;
        bool explainersOn;
        bool button;
    } cases[] = {
        {"table entry", "ScreenHeader { title: 'Overview'; subtitle: 'x' }", true, true},
        {"no entry", "ScreenHeader { title: 'File Tools'; subtitle: 'x' }", true, false},
        {"empty explainer hides the table's", "ScreenHeader { title: 'Overview'; explainer: '' }", true,
         false},
        {"own explainer without entry", "ScreenHeader { title: 'File Tools'; explainer: 'Mine' }", true,
         true},
        {"switched off", "ScreenHeader { title: 'Overview'; explainer: 'Mine' }", false, false},
        {"page header", "PageHeader { title: 'Storage'; subtitle: 'x' }", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::shared().set("appearance.explainers", c.explainersOn);
        QmlHarness local;
        // The last character of each fragment is its closing brace. It is cut off so that a width
        // can be added, giving "ScreenHeader { title: 'Overview'; width: 400 } }" inside the Item.
        ASSERT_TRUE(local.load(doc("Item { " + c.header.chopped(1) + "; width: 400 } }")));
        // The button exists in every case and is merely hidden, so finding it proves nothing and
        // its visibility is what counts.
        auto* button = local.find("infoButton");
        ASSERT_TRUE(button);
        EXPECT_EQ(button->isVisible(), c.button);
        EXPECT_TRUE(local.warnings().isEmpty()) << local.warnings().join('\n').toStdString();
    }
}

TEST_F(Components, HeaderUnfoldsItsExplanationOnClick) {
    QQuickItem* root = h.load(
        doc("ScreenHeader { width: 460; title: 'File Tools'; subtitle: 'Tools'; explainer: 'Given text' }"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->property("explanation").toString(), "Given text");
    auto* panel = h.find("explanationPanel");
    auto* button = h.find("infoButton");
    ASSERT_TRUE(panel && button);
    EXPECT_FALSE(panel->isVisible());
    // The centre is mapped to the scene because mouse events are given in window coordinates.
    QPointF c = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(h.window(), Qt::LeftButton, {}, c.toPoint());
    h.settle();
    EXPECT_TRUE(root->property("expanded").toBool());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_GT(panel->height(), 20);
    // The panel follows the subtitle at the header's own spacing of 4, no more.
    auto* subtitle = h.find("subtitleText");
    ASSERT_TRUE(subtitle);
    // The visible shape may be offset inside the panel, so its own y is added to the panel's
    // before the gap to the subtitle is measured.
    const QQuickItem* shape = panel->childItems().first();
    EXPECT_EQ(panel->y() + shape->y() - (subtitle->y() + subtitle->height()), 4);
    // The same point is clicked again: unfolding the panel must not move the button away from
    // under the pointer.
    QTest::mouseClick(h.window(), Qt::LeftButton, {}, c.toPoint());
    h.settle();
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(Components, PageHeadersStartFolded) {
    struct Case {
        const char* name;
        QUrl url;
        QByteArray qml;
    } cases[] = {
        {"placeholder screen", ModuleFiles::url("Navigation/PlaceholderView"), {}},
        {"page header", {}, doc("PageHeader { width: 460; title: 'Storage'; subtitle: 'Disks' }")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QmlHarness local;
        // The placeholder is a screen of its own and is loaded by its URL at a fixed size; the
        // header is an inline fragment.
        QQuickItem* root = c.url.isEmpty() ? local.load(c.qml) : local.loadUrl(c.url, QSize(600, 300));
        ASSERT_TRUE(root) << local.warnings().join('\n').toStdString();
        // The screen takes its title and explanation from the section, so this has to be set
        // before the button is looked at.
        if (!c.url.isEmpty()) root->setProperty("section", "backup");
        local.settle();
        auto* panel = local.find("explanationPanel");
        auto* button = local.find("infoButton");
        ASSERT_TRUE(panel && button);
        EXPECT_TRUE(button->isVisible()) << "there is an explanation to unfold";
        EXPECT_FALSE(panel->isVisible());
        QTest::mouseClick(local.window(), Qt::LeftButton, {},
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        local.settle();
        EXPECT_TRUE(panel->isVisible()) << "the button still unfolds it";
        EXPECT_TRUE(local.warnings().isEmpty()) << local.warnings().join('\n').toStdString();
    }
    // Its inputs are the title, the subtitle and the explanation; whether it is unfolded is its own.
    QmlHarness local;
    // Setting a property that the component does not expose makes the whole document fail to load,
    // which gives a null root.
    EXPECT_FALSE(local.load(doc("PageHeader { title: 'Storage'; expanded: true }")));
}

TEST_F(Components, LongTitlesShrinkThenTruncate) {
    // At 220 pixels the title is too long even at its smallest size. It first shrinks to that
    // floor, 26 times 0.7 or 18 whole pixels, and only then is cut with an ellipsis on one line.
    QQuickItem* root =
        h.load(doc("Item { ScreenHeader { width: 220; title: 'Temperatures & Fans and everything else'; "
                   "subtitle: 'one two three four five six seven eight nine ten eleven twelve thirteen "
                   "fourteen fifteen sixteen seventeen eighteen nineteen twenty' } }"));
    ASSERT_TRUE(root);
    auto* title = h.find("titleText");
    auto* subtitle = h.find("subtitleText");
    ASSERT_TRUE(title && subtitle);
    EXPECT_EQ(title->property("font").value<QFont>().pixelSize(), 18); // 70 % of 26
    EXPECT_TRUE(title->property("truncated").toBool());
    EXPECT_EQ(title->property("lineCount").toInt(), 1);
    // The subtitle does not shrink; it wraps to two lines and is cut there.
    EXPECT_EQ(subtitle->property("lineCount").toInt(), 2);
    EXPECT_TRUE(subtitle->property("truncated").toBool());
    // A title that fits keeps its full size.
    QmlHarness local;
    ASSERT_TRUE(local.load(doc("Item { ScreenHeader { width: 400; title: 'GPU' } }")));
    EXPECT_EQ(local.find("titleText")->property("font").value<QFont>().pixelSize(), 26);
}

TEST_F(Components, CardPaddingHeaderAndHover) {
    // The card fragment is left open, without its closing brace, so that the body rectangle can be
    // placed inside it as content.
    struct Case {
        const char* name;
        bool compact;
        QByteArray card;
        double inset;
        bool header;
        bool clickable;
    } cases[] = {
        {"plain", false, "Card { width: 300; height: 200 ", 16, false, false},
        {"compact", true, "Card { width: 300; height: 200 ", 11, false, false},
        {"symbol without title", false, "Card { width: 300; height: 200; symbol: 'cpu' ", 16, false, false},
        {"titled and clickable", false, "Card { width: 300; height: 200; title: 'cpu'; clickable: true ", 16,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::shared().set("appearance.compact", c.compact);
        QmlHarness local;
        QQuickItem* root =
            local.load(doc("Item { " + c.card +
                           "\n Rectangle { objectName: 'body'; implicitWidth: 10; implicitHeight: 10 } } }"));
        ASSERT_TRUE(root);
        auto* card = root->childItems().first();
        auto* body = local.find("body");
        auto* header = local.find("cardHeader");
        ASSERT_TRUE(body && header);
        // The body's origin in the card's coordinates shows the padding directly: 16 normally and
        // 11 in compact mode.
        const QPointF at = body->mapToItem(card, QPointF(0, 0));
        // The left inset is the same with and without a header, since a header only pushes the
        // content down.
        EXPECT_EQ(at.x(), c.inset);
        EXPECT_EQ(header->isVisible(), c.header);
        if (!c.header) {
            EXPECT_EQ(at.y(), c.inset); // content starts at the top-leading corner
        } else {
            // A titled card puts its header between the top padding and the content. The exact
            // height depends on the font, so only a lower bound is checked.
            EXPECT_GT(at.y(), c.inset + 10);
        }
        // The pointer over the card: only a clickable one tints and strengthens its border.
        QTest::mouseMove(local.window(), QPoint(150, 100));
        // The hover state and its fade need time to settle before the opacity is read.
        local.settle();
        EXPECT_EQ(card->property("hovering").toBool(), c.clickable);
        auto* fill = local.find("cardHoverFill");
        EXPECT_NEAR(fill->opacity(), c.clickable ? 0.05 : 0, 1e-6);
        EXPECT_EQ(local.window()->cursor().shape() == Qt::PointingHandCursor, c.clickable);
        // This point lies outside the 300 by 200 card, so both the tint and the hand cursor have
        // to go.
        QTest::mouseMove(local.window(), QPoint(400, 300));
        local.settle();
        EXPECT_NEAR(fill->opacity(), 0, 1e-6);
        EXPECT_NE(local.window()->cursor().shape(), Qt::PointingHandCursor); // the previous cursor is back
        EXPECT_TRUE(local.warnings().isEmpty()) << local.warnings().join('\n').toStdString();
    }
}

// These texts can come from outside the program, such as device or file names. Shown as rich text,
// a name with tags in it would change the layout or load resources.
TEST_F(Components, OutsideTextIsNeverMarkup) {
    QQuickItem* root =
        h.load(doc("Column { width: 300; KeyValueRow { width: 300; key: '<b>k</b>'; value: '<i>v</i>' }"
                   " Pill { text: '<b>p</b>' } Metric { label: '<b>l</b>'; value: '<i>v</i>' } }"));
    ASSERT_TRUE(root);
    int texts = 0;
    for (QObject* o : root->findChildren<QObject*>()) {
        const QVariant f = o->property("textFormat");
        // Objects without a text format, and texts without an angle bracket, cannot show the
        // difference and are passed over.
        if (!f.isValid() || !o->property("text").toString().contains('<')) continue;
        ++texts;
        EXPECT_EQ(f.toInt(), 0 /* PlainText */) << o->metaObject()->className();
    }
    // Two texts in the row, one in the pill and two in the metric. Without this count the loop
    // would also pass if it found nothing to check.
    EXPECT_EQ(texts, 5);
}

TEST_F(Components, ChartFollowsThePointer) {
    QQuickItem* root = h.load(doc(R"(Item {
        TimeSeriesChart {
            objectName: "chart"; x: 20; y: 20; width: 400; height: 200; unit: "%"
            samples: [0, 1, 2, 3, 4].map(function (i) { return { date: new Date(Date.UTC(2025, 2, 3, 10, i)), value: i * 10 } })
        }
    })"));
    ASSERT_TRUE(root);
    auto* chart = h.find("chart");
    ASSERT_TRUE(chart);
    // The area inside the chart where the samples are drawn, in the chart's own coordinates,
    // without the room for the axis labels.
    const QRectF plot = chart->property("plotRect").toRectF();
    ASSERT_GT(plot.width(), 100);
    const double left = 20 + plot.left(); // the plot in window coordinates
    // Five samples stand at 0, 25, 50, 75 and 100 % of the width. A pointer at 74 % is nearest to
    // the fourth, which has index 3 and value 30.
    QTest::mouseMove(h.window(), QPoint(int(left + plot.width() * 0.74), 100));
    h.settle();
    EXPECT_EQ(chart->property("hoverIndex").toInt(), 3);
    auto* tip = qvariant_cast<QObject*>(chart->property("tip"));
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->property("visible").toBool());
    EXPECT_EQ(tip->property("value").toString(), "30.0%");
    // JavaScript counts months from zero, so the 2 in the sample dates is March, and index 3 is
    // three minutes past ten.
    EXPECT_EQ(tip->property("title").toString(), "3 Mar 2025 10:03");
    // Beyond 60 % of the plot the tooltip hangs left of the sample.
    auto* tipItem = qobject_cast<QQuickItem*>(tip);
    // The sample stands at 75 % of the plot, so the tooltip's right edge has to end before it.
    // Otherwise the tooltip could run out of the chart.
    EXPECT_LT(tipItem->x() + tipItem->width(), plot.left() + plot.width() * 0.75);
    QTest::mouseMove(h.window(), QPoint(int(left + 2), 100));
    h.settle();
    EXPECT_EQ(chart->property("hoverIndex").toInt(), 0);
    // Near the left edge the tooltip changes sides and starts to the right of the sample.
    EXPECT_GT(tipItem->x(), plot.left());
    // The chart ends at 420 across and 220 down, so this point is outside in both directions.
    QTest::mouseMove(h.window(), QPoint(460, 300)); // off the chart
    h.settle();
    EXPECT_EQ(chart->property("hoverIndex").toInt(), -1);
    EXPECT_FALSE(tip->property("visible").toBool());
}

TEST_F(Components, PinnedHoverFromTheSetting) {
    // Eleven values put one at every tenth of the width, so 0.5 pins index 5 and 1.0 pins index
    // 10. A position outside 0 to 1 pins nothing, which is index -1, and is not moved to the
    // nearest end.
    struct Case {
        double at;
        int index;
    } cases[] = {{0.5, 5}, {0.0, 0}, {1.0, 10}, {-0.5, -1}, {1.5, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        Settings::shared().set("hoverAt", c.at);
        QmlHarness local;
        QQuickItem* root = local.load(doc(R"(Item {
            Sparkline { objectName: "spark"; x: 40; y: 40; width: 200; height: 40; values: [1,2,3,4,5,6,7,8,9,10,11]; unit: "%" }
        })"));
        ASSERT_TRUE(root);
        EXPECT_EQ(local.find("spark")->property("hoverIndex").toInt(), c.index);
    }
    // An absent setting must give -1 too. Read as the number 0 it would pin the first value.
    Settings::shared().remove("hoverAt");
    QmlHarness local;
    ASSERT_TRUE(local.load(doc(
        "Item { Sparkline { objectName: 'spark'; x: 40; y: 40; width: 200; height: 40; values: [1, 2] } }")));
    EXPECT_EQ(local.find("spark")->property("hoverIndex").toInt(), -1);
}

TEST_F(Components, AreaUnderLinesFollowsTheSettingAtTheNextDraw) {
    // A flat line at half height: below it lies the area, or the bare window.
    const QByteArray page = doc(R"(Rectangle {
        color: "white"
        Sparkline { x: 40; y: 40; width: 200; height: 40; values: [10, 10, 10, 10]; maxValue: 20; color: "#0000ff" }
        TimeSeriesChart {
            x: 40; y: 100; width: 300; height: 120; yMax: 20; color: "#0000ff"
            samples: [0, 1, 2].map(function (i) { return { date: new Date(Date.UTC(2025, 2, 3, 10, i)), value: 10 } })
        }
    })");
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        // The setting is changed before the page is loaded, because it takes effect when a chart
        // is drawn.
        Settings::shared().set("appearance.chartArea", on);
        QmlHarness local;
        ASSERT_TRUE(local.load(page));
        const QImage img = local.grab();
        // The sparkline covers 40 to 80 down, and 10 out of 20 puts its line at about 60. Five
        // pixels below that there is only the area or the white background. The second point lies
        // under the chart's line in the same way.
        const QColor underSpark = img.pixelColor(140, 65);
        const QColor underChart = img.pixelColor(250, 185);
        EXPECT_EQ(underSpark == QColor(Qt::white), !on) << underSpark.name().toStdString();
        EXPECT_EQ(underChart == QColor(Qt::white), !on) << underChart.name().toStdString();
        EXPECT_GT(img.pixelColor(140, 60).blue(), 200); // the line itself is always drawn
    }
}

TEST_F(Components, TooltipsOfTheSparklinesAndTwoSeriesCharts) {
    QQuickItem* root = h.load(doc(R"(Item {
        function series(n, k) {
            var out = []
            for (var i = 0; i < n; ++i) out.push({ date: new Date(Date.UTC(2025, 2, 3, 10, i)), value: (i + 1) * k })
            return out
        }
        DualTimeSeriesChart { objectName: "dual"; x: 20; y: 20; width: 300; height: 120; unit: "MB"
                              a: series(10, 1); b: series(12, 100) }
        Sparkline { objectName: "spark"; x: 20; y: 160; width: 200; height: 30; unit: "%"
                    values: [5, 6, 7, 8, 9, 10] }
        DualSparkline { objectName: "dualSpark"; x: 20; y: 200; width: 200; height: 30; unit: "B"
                        a: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]; b: [1, 2, 3] }
    })"));
    ASSERT_TRUE(root);
    // Sets the index directly instead of moving the pointer, so a test can also ask for an index
    // that no pointer position would give.
    auto tipOf = [&](const char* name, int index) {
        QQuickItem* chart = h.find(name);
        chart->setProperty("hoverIndex", index);
        return qvariant_cast<QObject*>(chart->property("tip"));
    };
    // Beyond the first series the tooltip reads 0 for it and takes its time from the second.
    QObject* tip = tipOf("dual", 11);
    ASSERT_TRUE(tip);
    // The first series has ten values, so index 11 is past its end. The second has twelve, and its
    // last value is 12 times 100.
    EXPECT_EQ(tip->property("valueA").toString(), "0 MB");
    EXPECT_EQ(tip->property("valueB").toString(), "1200 MB");
    EXPECT_EQ(tip->property("title").toString(), "3 Mar 2025 10:11");
    tip = tipOf("dual", 2);
    // Index 2 is the third value, 3 times 1. Small numbers get two decimals, while the 1200 above
    // has none.
    EXPECT_EQ(tip->property("valueA").toString(), "3.00 MB");
    EXPECT_EQ(tip->property("title").toString(), "3 Mar 2025 10:02");
    // Without times a sparkline counts back from the newest value.
    tip = tipOf("spark", 5);
    EXPECT_EQ(tip->property("title").toString(), "Now");
    EXPECT_EQ(tip->property("value").toString(), "10.0%");
    // The age is counted from the end: with six values, index 4 is one sample before the newest
    // and index 0 is five before it.
    EXPECT_EQ(tipOf("spark", 4)->property("title").toString(), "1 sample ago");
    EXPECT_EQ(tipOf("spark", 0)->property("title").toString(), "5 samples ago");
    tip = tipOf("dualSpark", 7);
    EXPECT_EQ(tip->property("valueA").toString(), "8.00 B");
    // The shorter series has three values, so index 7 reads as zero there while the longer one
    // still gives its eighth value.
    EXPECT_EQ(tip->property("valueB").toString(), "0 B");
    // An index beyond the samples shows nothing.
    tip = tipOf("spark", 6);
    // Six values end at index 5, so 6 has nothing to show. The tooltip hides instead of keeping
    // its last text.
    EXPECT_FALSE(tip->property("visible").toBool());
}

TEST_F(Components, SparklineDrawsValuesAboveItsTopAtTheTop) {
    Settings::shared().set("appearance.chartArea", false); // the line alone, no area below it
    QQuickItem* root = h.load(doc(R"(Rectangle {
        color: "white"
        Sparkline { objectName: "spark"; x: 40; y: 40; width: 200; height: 40; unit: "%"
                    values: [130, 130, 130]; maxValue: 100; color: "#0000ff" }
    })"));
    ASSERT_TRUE(root);
    const QImage img = h.grab();
    // The sparkline starts at 40 down, so row 41 is just inside its top edge. A line scaled
    // without a limit would lie above the item.
    EXPECT_GT(img.pixelColor(140, 41).blue(), 200); // the line runs along the top edge
    // White is full in blue as well, so the low red value is what tells the blue line from the
    // background.
    EXPECT_LT(img.pixelColor(140, 41).red(), 160);
    QQuickItem* spark = h.find("spark");
    spark->setProperty("hoverIndex", 1);
    auto* tip = qvariant_cast<QObject*>(spark->property("tip"));
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->property("value").toString(), "130%"); // the reading itself, not the top
}

// A missing reading can reach QML as NaN, and an infinite one would break a scale computed from
// the largest value. The teardown catches the warnings that such values cause.
TEST_F(Components, ReadingsThatAreNotNumbersDrawWithoutComplaint) {
    QQuickItem* root = h.load(doc(R"(Item {
        Sparkline { x: 10; y: 10; width: 200; height: 30; values: [1, NaN, 3, Infinity, 2] }
        DualSparkline { x: 10; y: 50; width: 200; height: 30; a: [NaN, NaN]; b: [1, NaN] }
        TimeSeriesChart { x: 10; y: 90; width: 300; height: 120; unit: "W"
            samples: [0, 1, 2].map(function (i) { return { date: new Date(Date.UTC(2025, 2, 3, 10, i)), value: i === 1 ? NaN : i } })
        }
        RingGauge { x: 320; y: 10; width: 60; height: 60; value: NaN; label: "?" }
    })"));
    ASSERT_TRUE(root);
    // Taking the picture makes the window render, so the drawing code runs on these values and not
    // just the bindings.
    EXPECT_FALSE(h.grab().isNull());
}

TEST_F(Components, HoverHighlightOnlyWhenEnabled) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        QmlHarness local;
        // The flag is written into the QML as text, so the item is created enabled or disabled and
        // does not change afterwards.
        QQuickItem* root =
            local.load(doc("Item { Rectangle { x: 20; y: 20; width: 200; height: 30; color: 'transparent'\n"
                           " HoverHighlight { objectName: 'hl'; anchors.fill: parent; radius: 8; enabled: " +
                           QByteArray(enabled ? "true" : "false") + " } } }"));
        ASSERT_TRUE(root);
        // Inside the rectangle, which covers 20 to 220 across and 20 to 50 down.
        QTest::mouseMove(local.window(), QPoint(100, 35));
        local.settle();
        auto* hl = local.find("hl");
        // A disabled highlight must ignore the pointer entirely, with no tint and no hand cursor,
        // so that a row without an action does not look clickable.
        EXPECT_EQ(hl->property("hovering").toBool(), enabled);
        EXPECT_EQ(local.window()->cursor().shape() == Qt::PointingHandCursor, enabled);
        auto* fill = hl->childItems().first();
        // The tint is a transparency of 6 %. The tolerance allows for the rounding of stored
        // colour channels.
        EXPECT_NEAR(fill->property("color").value<QColor>().alphaF(), enabled ? 0.06 : 0, 0.01);
        QTest::mouseMove(local.window(), QPoint(400, 300));
        local.settle();
        EXPECT_FALSE(hl->property("hovering").toBool());
        EXPECT_NEAR(fill->property("color").value<QColor>().alphaF(), 0, 0.01);
    }
}

// Observing calls retain when it is created and release when it goes. The pair has to stay
// balanced, or whatever it keeps running would go on without a viewer.
TEST_F(Components, ObservingRetainsWhileShown) {
    QQuickItem* root = h.load(doc(R"(Item {
        property var calls: []
        property bool shown: true
        Loader {
            active: parent.shown
            sourceComponent: Item {
                Observing {
                    retain: function () { calls.push("retain") }
                    release: function () { calls.push("release") }
                }
            }
        }
    })"));
    ASSERT_TRUE(root);
    // Turning the loader off destroys its content, which is how a screen goes away.
    root->setProperty("shown", false);
    h.settle();
    root->setProperty("shown", true);
    h.settle();
    // The last retain has no partner yet because the content is still loaded when the list is
    // read.
    EXPECT_EQ(root->property("calls").toStringList(), (QStringList{"retain", "release", "retain"}));
}

// Every control of the shared set is reached by Tab in the order it is laid out, pressed by
// Space, and shows the theme's focus ring only while it has the focus.
TEST_F(Components, ControlsTakeTabAndSpaceAndShowWhereTheFocusIs) {
    // The handlers append to one log, so the final string shows which controls reacted, in what
    // order and how often.
    QQuickItem* root = h.load(
        doc("Column {\n property string log\n"
            " PushButton { objectName: 'button'; text: 'Scan'; onClicked: parent.log += 'button;' }\n"
            " PushButton { objectName: 'off'; text: 'Never'; enabled: false; onClicked: parent.log += 'off;' "
            "}\n"
            " Toggle { objectName: 'toggle'; text: 'Show'; onToggled: on => parent.log += 'toggle ' + on + "
            "';' }\n"
            " FilterChip { objectName: 'chip'; label: 'Videos'; onClicked: parent.log += 'chip;' }\n"
            " StorageButton { objectName: 'storage'; title: 'Done'; onClicked: parent.log += 'storage;' }\n"
            " Segmented { objectName: 'picker'; options: ['a', 'b']; current: 'a'; onChosen: v => parent.log "
            "+= 'picker ' + v + ';' }\n"
            " TickBox { objectName: 'tick'; text: 'Keep'; onToggled: parent.log += 'tick ' + checked + ';' "
            "}\n"
            " SymbolButton { objectName: 'symbol'; name: 'info.circle'; help: 'What is this?'; onClicked: "
            "parent.log += 'symbol;' }\n"
            " Card { objectName: 'card'; width: 120; height: 40; clickable: true; title: 'CPU'; onClicked: "
            "parent.log += 'card;' }\n"
            " ValueSlider { objectName: 'slider'; from: 0; to: 10; stepSize: 1; onMoved: parent.log += "
            "'slider ' "
            "+ value + ';' }\n"
            " TextBox { objectName: 'text'; onTextEdited: parent.log += 'text;' }\n"
            "}"),
        {480, 600});
    ASSERT_TRUE(root);
    QQuickWindow* w = h.window();
    // The expected Tab order, which leaves out the disabled button.
    const QStringList order{"button", "toggle", "chip", "storage", "picker",
                            "tick",   "symbol", "card", "slider",  "text"};
    const auto ringOf = [](QQuickItem* control) {
        const QList<QQuickItem*> rings = itemsNamed(control, "focusRing");
        // The ring is found by name inside the control. A control without one gives null, which
        // the test reports as a failure.
        return rings.isEmpty() ? nullptr : rings.first();
    };
    for (const QString& name : order) {
        SCOPED_TRACE(name.toStdString());
        QTest::keyClick(w, Qt::Key_Tab);
        h.settle();
        QQuickItem* focus = w->activeFocusItem();
        ASSERT_TRUE(focus);
        EXPECT_EQ(focus->objectName(), name) << "the disabled button is passed over";
        QQuickItem* ring = ringOf(focus);
        ASSERT_TRUE(ring);
        EXPECT_TRUE(ring->isVisible());
        // Every other ring has to be hidden at each step, so that a ring left behind by the
        // previous control is noticed.
        for (const QString& other : order)
            if (other != name)
                EXPECT_FALSE(ringOf(findItem(root, other.toLatin1().constData()))->isVisible());
        // A picker and a slider change their value with the arrow keys: Right moves the picker
        // from a to b and the slider from 0 to 1. In the text box Space types a character, which
        // counts as an edit.
        QTest::keyClick(w, name == "picker" || name == "slider" ? Qt::Key_Right : Qt::Key_Space);
        h.settle();
    }
    // Each control appears once and in order, so no key press was handled twice and the disabled
    // button did not react.
    EXPECT_EQ(root->property("log").toString(),
              "button;toggle true;chip;storage;picker b;tick true;symbol;card;slider 1;text;");
}

// Return presses a focused button as Space does; Home and End choose a picker's first and last
// option; a drop-down shows the ring every control shows.
TEST_F(Components, ReturnPressesButtonsAndPickersTakeHomeAndEnd) {
    QQuickItem* root = h.load(
        doc("Column {\n property string log\n"
            " PushButton { objectName: 'button'; text: 'Scan'; onClicked: parent.log += 'button;' }\n"
            " StorageButton { objectName: 'storage'; title: 'Done'; onClicked: parent.log += 'storage;' }\n"
            " SymbolButton { objectName: 'symbol'; name: 'info.circle'; onClicked: parent.log += 'symbol;' "
            "}\n"
            " Segmented { id: picker; objectName: 'picker'; options: ['a', 'b', 'c']; current: 'b'\n"
            "   onChosen: v => { parent.log += v + ';'; picker.current = v } }\n"
            " DropDown { objectName: 'drop'; model: ['one', 'two'] }\n"
            "}"),
        {480, 400});
    ASSERT_TRUE(root);
    QQuickWindow* w = h.window();
    // The drop-down gets no keys. It is in the list so that its place in the Tab order and its
    // focus ring are checked.
    const struct {
        const char* control;
        QList<Qt::Key> keys;
    } steps[] = {{"button", {Qt::Key_Return}},
                 {"storage", {Qt::Key_Enter}},
                 {"symbol", {Qt::Key_Return}},
                 {"picker", {Qt::Key_End, Qt::Key_Home, Qt::Key_Home}},
                 {"drop", {}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.control);
        QTest::keyClick(w, Qt::Key_Tab);
        h.settle();
        ASSERT_TRUE(w->activeFocusItem());
        EXPECT_EQ(w->activeFocusItem()->objectName(), step.control);
        const QList<QQuickItem*> rings = itemsNamed(w->activeFocusItem(), "focusRing");
        ASSERT_FALSE(rings.isEmpty());
        EXPECT_TRUE(rings.first()->isVisible());
        // The picker starts at b. End chooses c, the first Home chooses a, and the second Home
        // finds a already chosen and reports nothing.
        for (const Qt::Key k : step.keys)
            QTest::keyClick(w, k);
        h.settle();
    }
    // The log holds c and a once each, so choosing the current option again does not count as a
    // choice.
    EXPECT_EQ(root->property("log").toString(), "button;storage;symbol;c;a;");
}

// A list with no row to walk is no stop of Tab, either way; once it has rows it is one.
TEST_F(Components, AListWithoutRowsIsPassedOverByTab) {
    QQuickItem* root = h.load(doc("Column {\n property int rows: 0\n"
                                  " PushButton { objectName: 'before'; text: 'Before' }\n"
                                  " ListView { objectName: 'list'; width: 200; height: 80; model: "
                                  "parent.rows; RowKeys.enabled: true\n"
                                  "   delegate: Item { required property int index; width: 200; height: 20\n"
                                  "     RowFocus { list: ListView.view; index: parent.index } } }\n"
                                  " PushButton { objectName: 'after'; text: 'After' }\n"
                                  "}"),
                              {480, 400});
    ASSERT_TRUE(root);
    QQuickWindow* w = h.window();
    // An empty name stands for no focus at all, so the waiting comparison can run before the focus
    // has arrived.
    const auto focused = [&] {
        return w->activeFocusItem() ? w->activeFocusItem()->objectName() : QString();
    };
    // Starting from a known control makes the next Tab depend only on what follows it.
    findItem(root, "before")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(w, Qt::Key_Tab);
    EXPECT_TRUE(Wait::equal(focused, QString("after")));
    // The way back is checked separately, since going forward and going backward each have to skip
    // the empty list.
    QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Wait::equal(focused, QString("before")));
    // The rows are added while the page is shown, so the list has to become a stop without being
    // created again.
    root->setProperty("rows", 3);
    h.settle();
    QTest::keyClick(w, Qt::Key_Tab);
    h.settle();
    QQuickItem* list = findItem(root, "list");
    // A ListView is a focus scope, so it counts as having the active focus even when an item
    // inside it holds the focus.
    EXPECT_TRUE(list->hasActiveFocus());
}

// A strip that scrolls sideways brings the control Tab lands on into sight.
TEST_F(Components, ASidewaysStripScrollsToTheFocusedControl) {
    // Twelve buttons of 80 with gaps of 8 make a row of 1,048 pixels in a strip of 300. The fourth
    // runs from 264 to 344 and is the first that needs scrolling.
    QQuickItem* root = h.load(
        doc("Flickable {\n objectName: 'strip'; width: 300; height: 40; contentWidth: row.width\n"
            " FocusFollower { page: parent.parent; across: true }\n"
            " Row { id: row; spacing: 8\n"
            "   Repeater { model: 12; PushButton { required property int index; objectName: 'chip' + index\n"
            "     width: 80; text: 'Chip ' + index } } }\n"
            "}"),
        {300, 40});
    ASSERT_TRUE(root);
    QQuickWindow* w = h.window();
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(w, Qt::Key_Tab);
        h.settle();
        QQuickItem* f = w->activeFocusItem();
        ASSERT_TRUE(f);
        // The position is taken in the scene, so it includes how far the strip has scrolled.
        const QRectF r = f->mapRectToScene(QRectF(0, 0, f->width(), f->height()));
        // Both edges are checked: a button wider in view on one side only would still be cut off
        // for the user.
        EXPECT_GE(r.left(), 0) << f->objectName().toStdString();
        EXPECT_LE(r.right(), 300) << f->objectName().toStdString();
    }
}

// A click outside an open drop-down closes it and does nothing else.
TEST_F(Components, AnOutsideClickOnlyClosesADropDown) {
    // The tap handler behind the drop-down counts the clicks that get through to the page.
    QQuickItem* root =
        h.load(doc("Item {\n property int taps\n"
                   " Rectangle { anchors.fill: parent; TapHandler { onTapped: parent.parent.taps++ } }\n"
                   " DropDown { objectName: 'box'; x: 10; y: 10; model: ['One', 'Two', 'Three'] }\n"
                   "}"),
               {480, 320});
    ASSERT_TRUE(root);
    QQuickItem* box = findItem(root, "box");
    ASSERT_TRUE(box);
    clickItem(h, box);
    h.settle();
    QObject* list = box->property("popup").value<QObject*>();
    // The list has to be fully open first, or the click outside would have nothing to close.
    ASSERT_TRUE(list && list->property("opened").toBool());
    QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier, {400, 280});
    h.settle();
    EXPECT_FALSE(list->property("visible").toBool());
    // The click that closes the list is used up by it. If it passed through, closing a list could
    // press whatever lies beneath the pointer.
    EXPECT_EQ(root->property("taps").toInt(), 0);
    QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier, {400, 280});
    h.settle();
    EXPECT_EQ(root->property("taps").toInt(), 1) << "once closed, the click is the window's again";
}

// An open list that holds more choices than it shows says so with a scroll bar; one that shows
// them all has none.
TEST_F(Components, ADropDownThatScrollsShowsItsScrollBar) {
    // Three choices fit into the list and forty do not.
    for (const auto& [count, shown] : {std::pair{3, false}, {40, true}}) {
        QQuickItem* root = h.load(doc(QStringLiteral("Item { DropDown { objectName: 'box'; x: 10; y: 10; "
                                                     "model: %1 } }")
                                          .arg(count)
                                          .toUtf8()),
                                  {480, 480});
        ASSERT_TRUE(root);
        QQuickItem* box = findItem(root, "box");
        clickItem(h, box);
        h.settle();
        QObject* list = box->property("popup").value<QObject*>();
        ASSERT_TRUE(list && list->property("opened").toBool()) << count;
        const QList<QQuickItem*> bars =
            itemsNamed(list->property("contentItem").value<QQuickItem*>(), "dropDownScrollBar");
        // The bar is present in both cases and only its visibility differs, so its presence alone
        // says nothing.
        ASSERT_EQ(bars.size(), 1) << count;
        QQuickItem* bar = bars.first();
        EXPECT_EQ(bar->isVisible(), shown) << count;
        // The list is closed before the next page is loaded into the same harness, so the second
        // pass starts with no popup open.
        QTest::keyClick(h.window(), Qt::Key_Escape);
        h.settle();
    }
}

TEST(Theme, AccentAndAppearanceFollowTheSettings) {
    Theme& theme = Theme::shared();
    int changes = 0;
    // The connection ends with this object. Without it the shared theme could call the lambda
    // after the test, when the counter it refers to is gone.
    QObject guard;
    QObject::connect(&theme, &Theme::changed, &guard, [&] { ++changes; });
    Settings::shared().set("appearance.accent", "purple");
    EXPECT_EQ(theme.accent(), QColor(175, 82, 222));
    // An unknown name falls back to the default accent, and this counts as a change because the
    // colour was purple before.
    Settings::shared().set("appearance.accent", "no such colour");
    EXPECT_EQ(theme.accent(), QColor(0, 122, 255)); // the platform's blue
    EXPECT_EQ(changes, 2);
    Settings::shared().set("appearance.theme", "dark");
    EXPECT_TRUE(theme.dark());
    // The accent is still the fallback blue, but the dark appearance has its own shade of it.
    EXPECT_EQ(theme.accent(), QColor(10, 132, 255));
    EXPECT_EQ(theme.bad(), Theme::color(Palette::bad(true)));
    Settings::shared().set("appearance.theme", "light");
    EXPECT_FALSE(theme.dark());
    // The theme is shared, so both settings are taken out again for the tests that follow.
    Settings::shared().remove("appearance.accent");
    Settings::shared().remove("appearance.theme");
}

TEST(ScreenExplainers, TableAndPrecedence) {
    // The count catches an entry added or lost. It has to be changed together with the table.
    EXPECT_EQ(ScreenExplainers::count(), 33);
    EXPECT_FALSE(ScreenExplainers::text("File Tools"));
    EXPECT_TRUE(ScreenExplainers::text("Settings")->startsWith("Every option in one place."));
    EXPECT_EQ(ScreenExplainers::explanation(true, std::nullopt, "Settings"),
              ScreenExplainers::text("Settings"));
    // A screen's own text comes before the table's.
    EXPECT_EQ(ScreenExplainers::explanation(true, QString("Own"), "Settings"), QString("Own"));
    // An empty text means that the screen wants no explanation, so the table is not consulted.
    // This is different from giving no text at all, as in the first case.
    EXPECT_FALSE(ScreenExplainers::explanation(true, QString(""), "Settings"));
    // With explanations switched off, even a screen's own text is withheld.
    EXPECT_FALSE(ScreenExplainers::explanation(false, QString("Own"), "Settings"));
    // Keyed by the sidebar titles: every section but File Tools has its text.
    for (Section s : Section::allCases()) {
        SCOPED_TRACE(s.rawValue().toStdString());
        // Looked up by the section's raw value, so renaming a section without its table entry
        // fails here.
        EXPECT_EQ(ScreenExplainers::text(s.rawValue()).has_value(), s != Section::fileTools);
    }
}

// A text that names Apple's accessories does so only on Apple hardware.
TEST(ScreenExplainers, AccessoriesNamedByTheirMakerOnlyOnItsHardware) {
    for (const bool apple : {false, true}) {
        // A small system tree of its own, with nothing in it but the vendor file, so the real
        // machine does not affect the result.
        QTemporaryDir machine;
        ASSERT_TRUE(writeFixture(machine.filePath("sys/class/dmi/id/sys_vendor"),
                                 apple ? "Apple Inc.\n" : "LENOVO\n"));
        // Directs the system paths to that tree for one pass of the loop.
        ScopedRoots roots(machine.path());
        // A missing text becomes an empty one, which fails in both passes, since each expects one
        // of the two sentences.
        const QString t = ScreenExplainers::text("Bluetooth Devices").value_or(QString());
        EXPECT_EQ(t.contains("AirPods report left, right and case separately"), apple) << t.toStdString();
        // Exactly one wording may appear, so a text that carried both would fail as well.
        EXPECT_EQ(t.contains("earbuds report left, right and case separately"), !apple) << t.toStdString();
    }
}

TEST(ScreenExplainers, TextsSpeakOfThisComputerAndItsSystem) {
    // The platform's own names; a text about its hardware as such (AirPods) may keep its words.
    const QRegularExpression platform(QStringLiteral("\\bMac\\b|macOS|Finder|Activity Monitor"));
    for (Section s : Section::allCases()) {
        const std::optional<QString> t = ScreenExplainers::text(s.rawValue());
        // A section without a text has nothing to search. Which section that may be is checked by
        // the table test above.
        if (!t) continue;
        SCOPED_TRACE(s.rawValue().toStdString());
        EXPECT_FALSE(t->contains(platform)) << t->toStdString();
    }
    // Texts that need wording of their own for this system, each checked by a phrase from it.
    struct Case {
        const char* title;
        const char* words;
    } cases[] = {
        {"Computer Info", "The specs of this computer:"},
        {"Troubleshooter", "a stuck file manager,"},
        {"CPU & Memory", "the system uses spare RAM"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(ScreenExplainers::text(c.title)->contains(QString::fromUtf8(c.words))) << c.title;
}

// The emoji some texts end in (the duplicates' "No duplicates found. 🎉") has a font on this
// machine: the laid-out text holds no missing-glyph box.
TEST_F(Components, TextsWithAnEmojiFindAGlyphForIt) {
    // The doubled backslashes leave the escapes for QML to read. The two code units are a
    // surrogate pair and form one emoji.
    QQuickItem* root =
        h.load(doc("PlainText { objectName: \"t\"; text: \"No duplicates found. \\uD83C\\uDF89\" }"));
    ASSERT_TRUE(root);
    // The item's own text and font are laid out again here, because the item does not hand out the
    // glyphs it drew.
    QTextLayout layout(root->property("text").toString(), root->property("font").value<QFont>());
    layout.beginLayout();
    // A layout has glyphs only after at least one line was created between begin and end.
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    // A run holds glyphs of one font, so an emoji taken from a fallback font comes in a run of its
    // own.
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 g : run.glyphIndexes()) {
            ++glyphs;
            // Glyph 0 is what a font draws for a character it lacks, usually an empty box.
            EXPECT_NE(g, 0u) << run.rawFont().familyName().toStdString();
        }
    // The text has 21 characters before the emoji, so a lower count means that the layout was
    // incomplete and the loop above checked too little.
    EXPECT_GT(glyphs, 20);
}

// A unit change redraws what every screen shows: a text that formats a temperature, a size and a
// rate reads again, though none of the values it formats moved.
TEST_F(Components, AUnitChangeRedrawsTheShownTexts) {
    // Both units start from their defaults, whatever an earlier test stored.
    Settings::shared().remove(SettingKey::unitsTemperature);
    Settings::shared().remove(SettingKey::unitsStorage);
    QQuickItem* root = h.load(doc(R"(Column {
        property real celsius: 50
        Text { objectName: "temp"; text: Formatters.temp(parent.celsius) }
        Text { objectName: "size"; text: "Free " + Formatters.bytes(1073741824, 1) }
    })"));
    ASSERT_TRUE(root);
    // Reads the property at the time of the call, so each check sees what the binding holds by
    // then.
    auto text = [&](const char* name) { return h.find(name)->property("text").toString(); };
    EXPECT_EQ(text("temp"), "50 °C");
    // 1,073,741,824 bytes are 1.07 billion, which rounds to 1.1 in decimal units. Counted in steps
    // of 1,024 the same number is exactly 1.0.
    EXPECT_EQ(text("size"), "Free 1.1 GB");
    Settings::shared().set(SettingKey::unitsTemperature, "F");
    // 50 times 9 / 5 plus 32 is 122. The text is read right after the setting changes, with no
    // wait, so the update has to be immediate.
    EXPECT_EQ(text("temp"), "122 °F");
    EXPECT_EQ(text("size"), "Free 1.1 GB");
    Settings::shared().set(SettingKey::unitsStorage, "binary");
    EXPECT_EQ(text("size"), "Free 1.0 GB"); // counted in steps of 1,024
    Settings::shared().remove(SettingKey::unitsTemperature);
    Settings::shared().remove(SettingKey::unitsStorage);
    // Removing a setting has to notify like setting one does, and the text returns to the default
    // unit.
    EXPECT_EQ(text("temp"), "50 °C");
}

// The QML face: each setting a property that follows the store by itself and writes it back.
TEST_F(Components, PrefsPropertiesFollowAndWriteTheSettings) {
    Settings::shared().remove(SettingKey::sidebarWidth);
    Settings::shared().remove(SettingKey::appearanceAccent);
    // Three properties bind to the store and one function writes to it, so both directions pass
    // through real QML.
    QQuickItem* root = h.load(doc(R"(Item {
        property real width_: Prefs.sidebarWidth
        property string accent: Prefs.appearanceAccent
        property bool serial: Prefs.privacyShowSerial
        function write() { Prefs.privacyShowSerial = true; Prefs.historyRetentionDays = 7.4 }
    })"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->property("width_").toDouble(), 0);
    EXPECT_EQ(root->property("accent").toString(), "blue");
    Settings::shared().set(SettingKey::sidebarWidth, 1e9);
    // The value is limited when it is read, so a stored number far out of range cannot give a
    // sidebar wider than 10,000.
    EXPECT_EQ(root->property("width_").toDouble(), 10000); // within the table's range
    Settings::shared().set(SettingKey::appearanceAccent, "5");
    // A stored value that is not among the choices reads as the default, so QML does not see it.
    EXPECT_EQ(root->property("accent").toString(), "blue"); // none of the choices
    Settings::shared().set(SettingKey::appearanceAccent, "green");
    EXPECT_EQ(root->property("accent").toString(), "green");
    // Writes from inside QML, the way a settings page would.
    QMetaObject::invokeMethod(root, "write");
    // The bound property has to follow a write made through the same object as well, not just one
    // made from C++.
    EXPECT_TRUE(root->property("serial").toBool());
    EXPECT_EQ(Settings::shared().storedObject(SettingKey::privacyShowSerial), QVariant(true));
    // The number of days is stored whole: 7.4 becomes the integer 7, and its stored type is
    // checked along with the value.
    EXPECT_EQ(Settings::shared().storedObject(SettingKey::historyRetentionDays), QVariant(qint64(7)));
    // The settings outlive this test, so the four keys it touched are removed again.
    for (const char* key : {SettingKey::sidebarWidth, SettingKey::appearanceAccent,
                            SettingKey::privacyShowSerial, SettingKey::historyRetentionDays})
        Settings::shared().remove(key);
}
