// The display engine against a private X server with the dummy driver, whose outputs have real
// modes: list, switch, keep, revert (by its timer and at once), a second output made main and
// mirrored, and the night light's gamma ramps written and read back.
#include "Core/Displays/DisplayController.h"
#include "Core/Displays/NightLight.h"
#include "Platform/Desktop/RandR.h"
#include "Tests/Support/DummyXorg.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/Wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class DummyDisplays : public ::testing::Test {
protected:
    static inline DummyXorg* x = nullptr;
    static void SetUpTestSuite() { x = new DummyXorg; }
    static void TearDownTestSuite() {
        delete x;
        x = nullptr;
    }
    void SetUp() override {
        ASSERT_FALSE(x->display.isEmpty()) << "no private X server: Xorg with the dummy driver did not start";
        x->xrandr({"--output", "DUMMY1", "--off", "--output", "DUMMY0", "--mode", "1920x1080", "--pos", "0x0",
                   "--primary"});
    }
    DisplayController::Options options(int revertMs = 15000) const {
        DisplayController::Options o;
        o.xDisplay = x->display;
        o.gsettings = "/nonexistent/gsettings"; // no desktop night light: the ramps serve
        o.revertMs = revertMs;
        return o;
    }
    static std::optional<DisplayMode> find(const QList<DisplayMode>& modes, const QString& id) {
        for (const DisplayMode& m : modes)
            if (m.id() == id) return m;
        return std::nullopt;
    }
};
} // namespace

// A display is named by its monitor, else by its connector; a number only when neither is known.
TEST(DisplayNames, MonitorThenConnector) {
    DisplayController::Options o;
    o.screens = [] {
        QList<DisplayController::ScreenFacts> list;
        for (const auto& [connector, model] :
             {std::pair{"HDMI-1", ""}, {"eDP-1", ""}, {"DP-2", " DELL U2720Q "}, {"", ""}}) {
            DisplayController::ScreenFacts s;
            s.name = connector;
            s.model = model;
            s.geometry = QRect(0, 0, 800, 600);
            list << s;
        }
        return list;
    };
    DisplayController dc(o);
    dc.reload();
    QStringList names;
    for (const DisplayInfo& d : dc.displays())
        names << d.name;
    names.sort();
    EXPECT_EQ(names, (QStringList{"Built-in Display", "DELL U2720Q", "Display 4", "HDMI-1"}));
}

TEST_F(DummyDisplays, ListsTheOutputWithItsModes) {
    DisplayController dc(options());
    dc.reload();
    ASSERT_EQ(dc.displays().size(), 1);
    const DisplayInfo& d = dc.displays().first();
    EXPECT_TRUE(d.isMain);
    EXPECT_FALSE(d.isBuiltin);
    EXPECT_EQ(d.name, "DUMMY0"); // no EDID name: the connector, never the output's number
    EXPECT_EQ(d.pixelSize, QSizeF(1920, 1080));
    EXPECT_NEAR(d.refresh, 60, 0.01);
    EXPECT_FALSE(d.diagonalInches); // the dummy monitor reports 0 mm
    EXPECT_EQ(d.bounds, QRectF(0, 0, 1920, 1080));
    const QList<DisplayMode> modes = dc.modes(d.id);
    ASSERT_TRUE(find(modes, "1920x1080@120"));
    EXPECT_EQ(modes.first().width, 1920);
    EXPECT_EQ(modes.first().refresh > modes[1].refresh, modes[1].width == 1920);
    EXPECT_EQ(dc.currentMode(d.id)->id(), "1920x1080@60");
}

// The colour service is asked off the main thread: the list is there at once, the profile's
// title once the service answers.
TEST_F(DummyDisplays, ASlowColourServiceHoldsNothing) {
    auto answer = std::make_shared<QSemaphore>();
    DisplayController::Options o = options();
    o.colorProfile = [answer](const QString& connector) -> std::optional<QString> {
        answer->acquire();
        return connector == "DUMMY0" ? std::optional<QString>("sRGB built-in") : std::nullopt;
    };
    DisplayController dc(o);
    QElapsedTimer t;
    t.start();
    dc.reload();
    EXPECT_LT(t.elapsed(), 500);
    ASSERT_EQ(dc.displays().size(), 1);
    EXPECT_EQ(dc.displays().first().colorSpace, "—");
    answer->release(8);
    EXPECT_TRUE(Wait::until([&] { return dc.displays().value(0).colorSpace == "sRGB built-in"; }, 5000));
}

// The app hands its options over after the controller exists, naming no colour reader of its
// own: the desktop's is asked, and the list still comes.
TEST_F(DummyDisplays, OptionsGivenLaterKeepTheColourReader) {
    DisplayController dc;
    dc.setOptions(options());
    dc.reload();
    ASSERT_EQ(dc.displays().size(), 1);
    EXPECT_TRUE(Wait::until([&] { return !dc.displays().value(0).colorSpace.isEmpty(); }, 5000));
}

TEST_F(DummyDisplays, SwitchKeepAndRevert) {
    DisplayController dc(options());
    dc.reload();
    const quint32 id = dc.displays().first().id;
    const auto small = find(dc.modes(id), "1280x720@60");
    ASSERT_TRUE(small);

    ASSERT_TRUE(dc.apply(*small, id));
    EXPECT_EQ(x->currentOf("DUMMY0"), "1280x720");
    ASSERT_TRUE(dc.pending());
    EXPECT_EQ(dc.pending()->previous.id(), "1920x1080@60");
    EXPECT_EQ(dc.displays().first().pixelSize, QSizeF(1280, 720)); // reloaded by itself
    dc.revert();
    EXPECT_FALSE(dc.pending());
    EXPECT_EQ(x->currentOf("DUMMY0"), "1920x1080");

    ASSERT_TRUE(dc.apply(*small, id));
    dc.keep();
    EXPECT_FALSE(dc.pending());
    QCoreApplication::processEvents();
    EXPECT_EQ(x->currentOf("DUMMY0"), "1280x720");

    // A mode the server does not know is refused: no window opens.
    DisplayMode bogus = *small;
    bogus.mode = 0x7fffffff;
    EXPECT_FALSE(dc.apply(bogus, id));
    EXPECT_FALSE(dc.pending());
}

TEST_F(DummyDisplays, TheTimerRevertsWhenNobodyAnswers) {
    DisplayController dc(options(300));
    dc.reload();
    const quint32 id = dc.displays().first().id;
    ASSERT_TRUE(dc.apply(*find(dc.modes(id), "1024x768@60"), id));
    EXPECT_EQ(x->currentOf("DUMMY0"), "1024x768");
    ASSERT_TRUE(Wait::until([&] { return !dc.pending(); }, 10000));
    EXPECT_EQ(x->currentOf("DUMMY0"), "1920x1080");
}

TEST_F(DummyDisplays, SecondOutputMainAndMirroring) {
    x->xrandr({"--addmode", "DUMMY1", "1024x768"});
    x->xrandr({"--output", "DUMMY1", "--mode", "1024x768", "--right-of", "DUMMY0"});
    // The dummy driver updates an output's connection only when probed, as a real server does on a
    // hotplug; the engine reads the current state without probing.
    x->xrandr({"--query"});
    DisplayController dc(options());
    dc.reload();
    ASSERT_EQ(dc.displays().size(), 2);
    EXPECT_TRUE(dc.displays()[0].isMain);
    EXPECT_FALSE(dc.displays()[1].mirrored);
    const quint32 second = dc.displays()[1].id;
    EXPECT_EQ(dc.displays()[1].bounds, QRectF(1920, 0, 1024, 768));

    dc.makeMain(second);
    ASSERT_EQ(dc.displays().size(), 2);
    EXPECT_EQ(dc.displays()[0].id, second); // the main display sorts first
    EXPECT_TRUE(dc.displays()[0].isMain);
    EXPECT_EQ(dc.displays()[0].bounds.topLeft(), QPointF(1920, 0));
    EXPECT_EQ(dc.displays()[1].bounds.topLeft(), QPointF(0, 0));
    EXPECT_TRUE(x->xrandr({"--query"}).contains("DUMMY1 connected primary"));

    dc.setMirroring(true);
    EXPECT_TRUE(dc.displays()[0].mirrored);
    EXPECT_TRUE(dc.displays()[1].mirrored);
    dc.setMirroring(false);
    EXPECT_FALSE(dc.displays()[0].mirrored);
    EXPECT_NE(dc.displays()[0].bounds.topLeft(), dc.displays()[1].bounds.topLeft());
}

TEST_F(DummyDisplays, GammaNightLightWrittenAndReadBack) {
    DisplayController dc(options());
    dc.reload();
    EXPECT_FALSE(dc.nightShiftScheduled());
    ASSERT_EQ(dc.nightShiftEnabled(), std::optional<bool>(false));
    int notices = 0;
    QObject::connect(&dc, &DisplayController::changed, [&] { ++notices; });
    dc.setNightShift(true);
    EXPECT_EQ(dc.nightShiftEnabled(), std::optional<bool>(true));
    ASSERT_TRUE(dc.nightShiftStrength());
    EXPECT_NEAR(*dc.nightShiftStrength(), 0.5, 0.02);
    dc.setNightShiftStrength(1.4);
    EXPECT_NEAR(*dc.nightShiftStrength(), 1.0, 0.02);
    dc.setNightShiftStrength(0.2);
    EXPECT_NEAR(*dc.nightShiftStrength(), 0.2, 0.02);
    dc.setNightShift(false);
    EXPECT_EQ(dc.nightShiftEnabled(), std::optional<bool>(false));
    EXPECT_NEAR(*dc.nightShiftStrength(), 0.2, 0.001); // kept for the next warm-up
    EXPECT_EQ(notices, 4);
}

// Ramps of another shape are not the night light: all zeros (what Xvfb reports), a plain curve
// that only dims, or the colours out of order.
TEST_F(DummyDisplays, OnlyAWarmShapedRampReadsAsNightShift) {
    DisplayController dc(options());
    dc.reload();
    const auto outs = Platform::readRandR(x->display);
    ASSERT_TRUE(outs && !outs->isEmpty());
    const quint32 crtc = outs->first().crtc;
    const int size = Platform::crtcGammaSize(x->display, crtc);
    ASSERT_GT(size, 1);
    auto ramp = [size](double f) { return NightLight::ramp(size, f); };
    struct Case {
        const char* what;
        Platform::GammaRamp ramp;
        bool warm;
    };
    const Case cases[] = {
        {"all zero", {ramp(0), ramp(0), ramp(0)}, false},
        {"dimmed", {ramp(0.6), ramp(0.6), ramp(0.6)}, false},
        {"blue above green", {ramp(1), ramp(0.5), ramp(0.8)}, false},
        {"neutral", {ramp(1), ramp(1), ramp(1)}, false},
        {"warm", {ramp(1), ramp(0.7), ramp(0.4)}, true},
    };
    for (const Case& c : cases) {
        for (const Platform::RandROutput& o : *outs)
            if (o.crtc) ASSERT_TRUE(Platform::setCrtcGamma(x->display, o.crtc, c.ramp)) << c.what;
        EXPECT_EQ(dc.nightShiftEnabled(), std::optional<bool>(c.warm)) << c.what;
        if (!c.warm) EXPECT_NEAR(*dc.nightShiftStrength(), 0.5, 0.001) << c.what;
    }
    dc.setNightShift(false);
}
