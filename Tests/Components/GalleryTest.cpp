// Renders the page of every shared component with fixed data and a pinned hover, in the light
// and the dark appearance, and keeps the pictures for a person to look at.
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Base/SettingDefaults.h"
#include "Core/Base/Settings.h"
#include "Views/Style/Theme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>

namespace {
// How many distinct colours a picture holds; a blank or one-colour page has almost none.
int distinctColours(const QImage& img) {
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            seen.insert(img.pixel(x, y));
    return int(seen.size());
}

} // namespace

class Gallery : public ::testing::TestWithParam<bool> {};

TEST_P(Gallery, RendersEveryComponentWithoutWarnings) {
    const bool dark = GetParam();
    SettingDefaults::registerDefaults();
    Settings::shared().set("hoverAt", 0.7);
    Theme::shared().setDark(dark);
    {
        QmlHarness h;
        QQuickItem* root = h.loadUrl(ModuleFiles::url("Components/Gallery"), QSize(1100, 1090));
        ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
        h.settle(); // the gauges' sweep and the header's unfolding
        QImage img = h.grab();
        ASSERT_FALSE(img.isNull());
        const QString file = picturesDir() + (dark ? "/gallery-dark.png" : "/gallery-light.png");
        ASSERT_TRUE(img.save(file)) << file.toStdString();
        EXPECT_GT(distinctColours(img), 200) << "the page looks blank: " << file.toStdString();
        EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
    }
    Settings::shared().remove("hoverAt");
    Theme::shared().setDark(false);
}

INSTANTIATE_TEST_SUITE_P(Appearances, Gallery, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });
