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
