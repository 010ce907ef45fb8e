// The Alerts and Privacy settings tabs write the keys the alert engine reads, and the screen
// offers exactly the tabs this build has.
#include "Tests/Support/QmlHarness.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Base/Prefs.h"
#include "Core/Base/Settings.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {
// The switch's track sits at the row's trailing end.
void click(QmlHarness& h, QQuickItem* item) {
    ASSERT_TRUE(item);
    clickItem(h, item, QPointF(item->width() - 8, item->height() / 2));
}

QByteArray settingsScreen() {
    return "import QtQuick\nLoader { source: \"" +
           ModuleFiles::url("Onboarding/SettingsView").toString().toUtf8() +
           "\"; width: 900; height: 700 }\n";
}
} // namespace

TEST(SettingsTabs, TheAlertsAndPrivacySwitchesWriteTheirSettings) {
    Prefs::registerDefaults();
    Settings& s = Settings::shared();
    struct Case {
        const char* tab;
        const char* item;
        const char* key;
    } cases[] = {
        {"Alerts", "quietSwitch", "alerts.quiet"},
        {"Privacy", "publicIPSwitch", "privacy.publicIP"},
    };
    for (const Case& c : cases) {
        s.set("settings.tab", c.tab);
        const bool before = s.boolean(c.key);
        QmlHarness h;
        QQuickItem* root = h.load(settingsScreen(), QSize(900, 700));
        ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
        h.settle(100);
        click(h, findItem(root, c.item));
        EXPECT_EQ(s.boolean(c.key), !before) << c.tab;
        h.settle(600); // two clicks in a row would be one double click
        click(h, findItem(root, c.item));
        EXPECT_EQ(s.boolean(c.key), before) << c.tab;
        EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
    }
}

TEST(SettingsTabs, AnUnknownTabShowsGeneralAndResetAsksFirst) {
    Prefs::registerDefaults();
    Settings& s = Settings::shared();
    s.set("settings.tab", "Updates");
    {
        QmlHarness h;
        QQuickItem* root = h.load(settingsScreen(), QSize(900, 700));
        ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
        h.settle(100);
        EXPECT_TRUE(findItem(root, "hotKeySwitch"));
        EXPECT_TRUE(findItem(root, "loginSwitch"));
    }

    s.set("settings.tab", "Advanced");
    s.set("appearance.theme", "dark");
    s.set("onboarded", true);
    QmlHarness h;
    QQuickItem* root = h.load(settingsScreen(), QSize(900, 700));
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    h.settle(100);
    QQuickItem* reset = findItem(root, "resetAll");
    ASSERT_TRUE(reset);
    clickItem(h, reset, QPointF(reset->width() / 2, reset->height() / 2));
    h.settle(100);
    EXPECT_EQ(s.string("appearance.theme"), "dark"); // only asked so far
    QQuickItem* confirm = findItem(h.window()->contentItem(), "sheetButton0"); // "Reset"
    ASSERT_TRUE(confirm && confirm->isVisible());
    clickItem(h, confirm, QPointF(confirm->width() / 2, confirm->height() / 2));
    h.settle(100);
    EXPECT_EQ(s.string("appearance.theme"), "system");
    EXPECT_EQ(s.storedObject("onboarded"), QVariant(true));
    EXPECT_EQ(s.string("settings.tab"), "Advanced");
    QQuickItem* line = findItem(root, "settingsResult");
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->property("text").toString().startsWith("Reset "))
        << line->property("text").toString().toStdString();
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}
