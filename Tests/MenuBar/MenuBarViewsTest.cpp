// The tray's pictures and popovers drawn offscreen: one label image per style, the main popover
// and every metric's popover from this machine's live readings. The pictures are kept in the
// build folder for a person to look at.
#include "Core/Base/Fmt.h"
#include "Core/Base/SettingDefaults.h"
#include "Core/Base/Settings.h"
#include "Core/MenuBar/MenuBarLabel.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Processes/ProcessTypes.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/MenuBarFixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Views/MenuBar/LabelPainter.h"
#include "Views/MenuBar/MenuBar.h"
#include "Views/MenuBar/MenuBarPreview.h"

#include <QDir>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

namespace {
int opaquePixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) > 0;
    return n;
}

int distinctColours(const QImage& img) {
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            seen.insert(img.pixel(x, y));
    return int(seen.size());
}

void publishLive(SystemMonitor& m) {
    m.publish(m.readTick(0));
    m.publish(m.readTick(1));
}

double luma(QColor c) {
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

// A tray slot of the panel's colour with the label laid over it.
QImage overPanel(const QImage& label, QColor panel) {
    QImage slot(label.size(), QImage::Format_ARGB32_Premultiplied);
    slot.fill(panel);
    QPainter(&slot).drawImage(QPoint(0, 0), label);
    return slot;
}

// The dark and the light panel, each with the tint its label is drawn in.
struct Panel {
    const char* name;
    QColor colour;
    Rgb tint;
};
const Panel kPanels[] = {{"dark", QColor(0x22, 0x22, 0x22), Rgb{1, 1, 1}},
                         {"light", QColor(0xee, 0xee, 0xee), Rgb{0, 0, 0}}};

// The share of a slot's pixels that stand out from the panel once the label is laid over it:
// at least a quarter of a luminance scale apart.
double contrastingShare(const QImage& label, QColor panel) {
    const QImage slot = overPanel(label, panel);
    int hits = 0;
    for (int y = 0; y < slot.height(); ++y)
        for (int x = 0; x < slot.width(); ++x)
            hits += std::abs(luma(slot.pixelColor(x, y)) - luma(panel)) >= 0.3;
    return double(hits) / (slot.width() * slot.height());
}

// A square tray slot of 16, 22 and 24 pixels on a dark and on a light panel, the label in the
// colour that panel asks for: every combined and per-metric style stays readable there, where
// the wide label squeezed into the slot is a thin line.
TEST(LabelImages, SquareSlotsAreFilledOnDarkAndLightPanels) {
    SettingDefaults::registerDefaults();
    SystemMonitor m;
    publishTicks(m, menuBarReadings(), 20);
    Settings& d = Settings::shared();
    for (const QString& k : SettingDefaults::menuItems())
        d.set(k, true);
    struct Style {
        const char* key;
        const char* value;
        std::optional<MenuMetric> metric; // a per-metric item, else the combined one
    };
    const Style styles[] = {
        {"menubar.style", "stacked", std::nullopt},
        {"menubar.style", "compact", std::nullopt},
        {"menubar.style", "icon", std::nullopt},
        {"menubar.itemStyle", "iconValue", MenuMetric::cpu},
        {"menubar.itemStyle", "value", MenuMetric::memory},
        {"menubar.itemStyle", "icon", MenuMetric::cpu},
        {"menubar.itemStyle", "graph", MenuMetric::cpu},
        {"menubar.itemStyle", "stacked", MenuMetric::network},
    };
    for (const Panel& panel : kPanels)
        for (const Style& st : styles)
            for (const int side : {16, 22, 24}) {
                d.set(st.key, QString::fromLatin1(st.value));
                const std::string what = std::string(panel.name) + " " + st.value +
                                         (st.metric ? " item " : " ") + std::to_string(side);
                LabelModel wide, square;
                if (st.metric) {
                    const auto reading = MetricReading::of(*st.metric, m);
                    ASSERT_TRUE(reading) << what;
                    const MetricMenuLabel l = MetricMenuLabel::from(*st.metric, *reading, d, panel.tint);
                    wide = l.model();
                    square = l.squareModel(side);
                } else {
                    const MenuBarLabel l = MenuBarLabel::from(m, d, panel.tint, false, false);
                    wide = l.model(d);
                    square = l.squareModel(d, side);
                }
                const QImage img = LabelPainter::render(square, 1);
                ASSERT_EQ(img.size(), QSize(side, side)) << what;
                const double share = contrastingShare(img, panel.colour);
                EXPECT_GE(share, 1.0 / 8) << what;
                if (side == 22) {
                    img.save(picturesDir() + "/label-square-" + panel.name + "-" + st.value +
                             (st.metric ? "-item" : "") + ".png");
                    // The wide label as a tray scales it into the slot, for comparison.
                    const QImage squeezed = LabelPainter::render(wide, 1).scaled(
                        side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                    QImage slot(side, side, QImage::Format_ARGB32_Premultiplied);
                    slot.fill(Qt::transparent);
                    QPainter(&slot).drawImage(QPoint(0, (side - squeezed.height()) / 2), squeezed);
                    if (wide.elements.size() > 1 || squeezed.height() < side / 2)
                        EXPECT_GT(share, contrastingShare(slot, panel.colour)) << what;
                }
            }
    d.remove("menubar.style");
    d.remove("menubar.itemStyle");
}

// The share of pixels two labels of one slot draw differently over the panel: a quarter of a
// luminance scale apart or more.
double differingShare(const QImage& a, const QImage& b, QColor panel) {
    const QImage x = overPanel(a, panel), y = overPanel(b, panel);
    int hits = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i)
            hits += std::abs(luma(x.pixelColor(i, j)) - luma(y.pixelColor(i, j))) >= 0.25;
    return double(hits) / (x.width() * x.height());
}

// In a square slot the five per-metric styles keep what marks each of them, so that a person
// tells them apart at 16, 22 and 24 pixels on a dark and on a light panel: every two styles'
// images differ in a good share of their pixels. One sheet of them all is kept for a person.
TEST(LabelImages, PerMetricStylesAreToldApartInASquare) {
    SettingDefaults::registerDefaults();
    SystemMonitor m;
    publishTicks(m, menuBarReadings(), 20);
    Settings& d = Settings::shared();
    const QStringList styles = {"iconValue", "value", "icon", "graph", "stacked"};
    const int sides[] = {16, 22, 24};
    const MenuMetric metrics[] = {MenuMetric::cpu, MenuMetric::memory, MenuMetric::network,
                                  MenuMetric::cpuTemp};
    constexpr int zoom = 4, gap = 4;
    QImage sheet(zoom * (16 + 22 + 24 + 3 * gap) * int(std::size(metrics)),
                 zoom * (24 + gap) * int(styles.size()) * 2, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::gray);
    QPainter sp(&sheet);
    for (int pi = 0; pi < 2; ++pi) {
        const Panel& panel = kPanels[pi];
        for (int mi = 0; mi < int(std::size(metrics)); ++mi) {
            const MenuMetric metric = metrics[mi];
            const auto reading = MetricReading::of(metric, m);
            ASSERT_TRUE(reading);
            int x0 = zoom * (16 + 22 + 24 + 3 * gap) * mi;
            for (const int side : sides) {
                QList<QImage> images;
                for (int si = 0; si < styles.size(); ++si) {
                    d.set("menubar.itemStyle", styles[si]);
                    const LabelModel model =
                        MetricMenuLabel::from(metric, *reading, d, panel.tint).squareModel(side);
                    const QImage img = LabelPainter::render(model, 1);
                    ASSERT_EQ(img.size(), QSize(side, side));
                    images << img;
                    QImage slot(side, side, QImage::Format_ARGB32_Premultiplied);
                    slot.fill(panel.colour);
                    QPainter(&slot).drawImage(QPoint(0, 0), img);
                    sp.drawImage(QRect(x0, zoom * (24 + gap) * (pi * int(styles.size()) + si), zoom * side,
                                       zoom * side),
                                 slot);
                }
                x0 += zoom * (side + gap);
                for (int a = 0; a < images.size(); ++a)
                    for (int b = a + 1; b < images.size(); ++b)
                        EXPECT_GE(differingShare(images[a], images[b], panel.colour), 0.08)
                            << panel.name << " " << MenuMetrics::rawValue(metric).toStdString() << " " << side
                            << ": " << styles[a].toStdString() << " and " << styles[b].toStdString()
                            << " look alike";
            }
        }
    }
    sp.end();
    sheet.save(picturesDir() + "/label-square-styles.png");

    // What marks each style is in its model, too.
    const auto reading = MetricReading::of(MenuMetric::cpu, m);
    auto kinds = [&](const QString& style) {
        d.set("menubar.itemStyle", style);
        QList<LabelElement::Kind> out;
        for (const LabelElement& e :
             MetricMenuLabel::from(MenuMetric::cpu, *reading, d, Rgb{}).squareModel(22).elements)
            out << e.kind;
        return out;
    };
    using K = LabelElement::Kind;
    EXPECT_EQ(kinds("iconValue"), QList<K>({K::symbol, K::text}));
    EXPECT_EQ(kinds("value"), QList<K>({K::text, K::text}));
    EXPECT_EQ(kinds("icon"), QList<K>({K::levelIcon}));
    EXPECT_EQ(kinds("graph"), QList<K>({K::miniBars, K::text}));
    EXPECT_EQ(kinds("stacked"), QList<K>({K::column}));
    d.remove("menubar.itemStyle");
}

// The combined item's square holds every switched-on reading, one level bar each, and the
// warning stands beside them, never in their place.
TEST(LabelImages, CombinedSquareShowsEveryReadingAndTheWarningBeside) {
    SettingDefaults::registerDefaults();
    SystemMonitor m;
    publishTicks(m, menuBarReadings(), 20);
    Settings& d = Settings::shared();
    d.set("menubar.style", "stacked");
    using K = LabelElement::Kind;
    const auto bars = [](const LabelModel& l) {
        for (const LabelElement& e : l.elements)
            if (e.kind == K::levels) return int(e.bars.size());
        return 0;
    };
    const auto hasWarning = [](const LabelModel& l) {
        return std::any_of(l.elements.begin(), l.elements.end(), [](const LabelElement& e) {
            return e.kind == K::symbol && e.symbol == "exclamationmark.triangle.fill";
        });
    };
    struct Case {
        QStringList on;
        int readings;
    };
    const Case cases[] = {{SettingDefaults::menuItems(), 8},
                          {{"menubar.cpu", "menubar.memory", "menubar.network"}, 3},
                          {{"menubar.cpu", "menubar.battery"}, 2}};
    constexpr int zoom = 6;
    QImage sheet(zoom * 26 * 2, zoom * 26 * int(std::size(cases)), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x22, 0x22, 0x22));
    QPainter sp(&sheet);
    int row = 0;
    for (const Case& c : cases)
        for (const bool warning : {false, true}) {
            for (const QString& k : SettingDefaults::menuItems())
                d.set(k, c.on.contains(k));
            const MenuBarLabel label = MenuBarLabel::from(m, d, Rgb{1, 1, 1}, warning, false);
            const LabelModel sq = label.squareModel(d, 22);
            EXPECT_EQ(bars(sq), c.readings) << c.readings << (warning ? " strained" : "");
            EXPECT_EQ(hasWarning(sq), warning) << c.readings;
            const QImage img = LabelPainter::render(sq, 1);
            EXPECT_EQ(img.size(), QSize(22, 22));
            sp.drawImage(QRect(zoom * 26 * int(warning), zoom * 26 * (row / 2), zoom * 22, zoom * 22), img);
            ++row;
        }
    sp.end();
    sheet.save(picturesDir() + "/label-square-combined.png");
    // One reading: its tag over its value, the warning beside it.
    for (const QString& k : SettingDefaults::menuItems())
        d.set(k, k == "menubar.cpu");
    const LabelModel one = MenuBarLabel::from(m, d, Rgb{1, 1, 1}, true, false).squareModel(d, 22);
    ASSERT_EQ(one.elements.size(), 2);
    EXPECT_TRUE(hasWarning(one));
    EXPECT_EQ(one.elements[1].kind, K::column);
    EXPECT_EQ(one.elements[1].top, "CPU");
    // Nothing to read: the symbol alone, the warning in its place while strained.
    for (const QString& k : SettingDefaults::menuItems())
        d.set(k, false);
    const LabelModel none = MenuBarLabel::from(m, d, Rgb{1, 1, 1}, true, false).squareModel(d, 22);
    ASSERT_EQ(none.elements.size(), 1);
    EXPECT_TRUE(hasWarning(none));
    for (const QString& k : SettingDefaults::menuItems())
        d.remove(k);
    d.remove("menubar.style");
}

// The settings tab's preview draws what this session's tray draws: a square per item where an
// XEmbed tray gives square slots, the wide labels where a StatusNotifier host shows them.
TEST(LabelImages, PreviewDrawsWhatTheTrayDraws) {
    SettingDefaults::registerDefaults();
    publishLive(SystemMonitor::shared());
    Settings& d = Settings::shared();
    for (const QString& k : SettingDefaults::menuItems())
        d.set(k, k == "menubar.cpu" || k == "menubar.memory");
    for (const char* mode : {"combined", "separate"}) {
        d.set("menubar.mode", mode);
        const int items = QString(mode) == "combined" ? 1 : 2;
        MenuBar::shared().setTraySlot(22);
        MenuBarPreview square;
        EXPECT_EQ(square.implicitHeight(), 22) << mode;
        EXPECT_EQ(square.implicitWidth(), 22 * items + 10 * (items - 1)) << mode;
        MenuBar::shared().setTraySlot(std::nullopt);
        MenuBarPreview wide;
        EXPECT_GT(wide.implicitWidth(), 22 * items + 10 * (items - 1)) << mode;
        // The tray's slot changing (docked in a taller panel) redraws the preview that shows.
        MenuBar::shared().setTraySlot(24);
        EXPECT_EQ(wide.implicitHeight(), 24) << mode;
        MenuBar::shared().setTraySlot(std::nullopt);
    }
    d.remove("menubar.mode");
    for (const QString& k : SettingDefaults::menuItems())
        d.remove(k);
}

TEST(LabelImages, EveryStyleDrawsAtTheScreenScaleAndKeepsItsWidth) {
    SettingDefaults::registerDefaults();
    SystemMonitor m;
    SystemMonitor::Readings r = menuBarReadings();
    publishTicks(m, r, 20);
    Settings& d = Settings::shared();
    for (const QString& k : SettingDefaults::menuItems())
        d.set(k, true);
    for (const char* style : {"stacked", "compact", "icon"}) {
        d.set("menubar.style", style);
        const QImage img =
            LabelPainter::render(MenuBarLabel::from(m, d, Rgb{1, 1, 1}, true, true).model(d), 2);
        EXPECT_EQ(img.height(), 44) << style;
        EXPECT_GT(img.width(), 20) << style;
        EXPECT_GT(opaquePixels(img), img.width() * 2) << style;
        img.save(picturesDir() + "/label-" + style + ".png");
    }
    for (const char* style : {"iconValue", "value", "icon", "graph", "stacked"}) {
        d.set("menubar.itemStyle", style);
        const auto reading = MetricReading::of(MenuMetric::cpu, m);
        ASSERT_TRUE(reading);
        const QImage img =
            LabelPainter::render(MetricMenuLabel::from(MenuMetric::cpu, *reading, d, Rgb{}).model(), 1.5);
        EXPECT_EQ(img.height(), 33) << style;
        EXPECT_GT(opaquePixels(img), 20) << style;
        img.save(picturesDir() + "/label-item-" + style + ".png");
    }
    // Digits in equal cells: 11% and 88% draw equally wide.
    MetricMenuLabel a{MenuMetric::cpu, {}, "value", Rgb{}, false}, b = a;
    a.reading.value = "11%";
    b.reading.value = "88%";
    EXPECT_EQ(LabelPainter::size(a.model()), LabelPainter::size(b.model()));
    d.remove("menubar.style");
    d.remove("menubar.itemStyle");
}

TEST(PopoverViews, MainPopoverFromLiveReadings) {
    SettingDefaults::registerDefaults();
    Settings::shared().remove("popover.hiddenRows");
    publishLive(SystemMonitor::shared());
    QmlHarness h;
    QQuickItem* root = h.loadUrl(ModuleFiles::url("MenuBar/PopoverView"), QSize(340, 700));
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    h.settle();
    for (const char* row : {"row.CPU", "row.Memory", "row.Network"})
        EXPECT_TRUE(findItem(root, row)) << row;
    EXPECT_EQ(findItem(root, "row.Disk") != nullptr, SystemMonitor::shared().rootVolume().has_value());
    EXPECT_EQ(findItem(root, "row.Battery") != nullptr, SystemMonitor::shared().battery().present);
    QQuickItem* sampling = findItem(root, "sampling");
    ASSERT_TRUE(sampling);
    EXPECT_TRUE(sampling->isVisible()); // no sampler in this build yet
    EXPECT_GT(root->implicitHeight(), 200);
    const QImage img = h.grab();
    img.save(picturesDir() + "/popover-main.png");
    EXPECT_GT(distinctColours(img), 40);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// The busiest apps say what the Processes list says of the same group: the kernel's memory, which
// is not counted, reads "—", never "0 B".
TEST(PopoverViews, TheBusiestAppsShowMemoryAsTheProcessesListDoes) {
    AppGroup kernel;
    kernel.id = QString::fromLatin1(kKernelGroup);
    kernel.name = "Kernel";
    kernel.cpu = 5;
    AppGroup editor;
    editor.id = "pid:10";
    editor.name = "Editor";
    editor.cpu = 3;
    editor.memory = 2.5e9;
    const QVariantList rows = MenuBar::groupRows({kernel, editor});
    MenuBar::shared().setProcessSource({[] {}, [] {}, [rows] { return rows; }});
    QmlHarness h;
    QQuickItem* root = h.loadUrl(ModuleFiles::url("MenuBar/PopoverView"), QSize(340, 700));
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    h.settle();
    QStringList shown;
    for (QQuickItem* text : itemsNamed(root, "appMemory"))
        shown << text->property("text").toString();
    EXPECT_EQ(shown, (QStringList{"—", Fmt::mem(2.5e9)}));
    MenuBar::shared().setProcessSource({});
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST(PopoverViews, EveryMetricPopoverFromLiveReadings) {
    SettingDefaults::registerDefaults();
    publishLive(SystemMonitor::shared());
    for (MenuMetric metric : MenuMetrics::allCases()) {
        const QString name = MenuMetrics::rawValue(metric);
        QmlHarness h;
        QQuickItem* root = h.load("import Rurodida\nMetricPopoverView { metric: \"" + name.toUtf8() + "\" }",
                                  QSize(280, 360));
        ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
        h.settle();
        const bool available = MetricReading::of(metric, SystemMonitor::shared()).has_value();
        QQuickItem* value = findItem(root, "value");
        ASSERT_TRUE(value);
        EXPECT_EQ(value->isVisible(), available) << name.toStdString();
        if (available) {
            EXPECT_FALSE(value->property("text").toString().isEmpty()) << name.toStdString();
        }
        const QImage img = h.grab();
        img.save(picturesDir() + "/popover-" + name + ".png");
        EXPECT_GT(distinctColours(img), 10) << name.toStdString();
        EXPECT_TRUE(h.warnings().isEmpty()) << name.toStdString() << h.warnings().join('\n').toStdString();
    }
}
} // namespace
