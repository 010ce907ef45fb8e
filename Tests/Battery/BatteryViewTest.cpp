// The battery page over the laptop fixture machine and a stand-in process sampler: it builds
// without a QML warning, holds the sampler exactly while the energy card is shown, writes the
// reminder's settings, and shows only its header on a machine without a battery.
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/MonitorFixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Base/Prefs.h"
#include "Core/Base/Settings.h"
#include "Core/Monitor/ChargeReminder.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Views/Battery/BatteryPageModel.h"
#include "Views/Battery/BatterySources.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlProperty>

namespace {
struct FakeSampler {
    int retains = 0;
    int releases = 0;
    FakeSampler() {
        BatterySources::Energy e;
        e.groups = [] {
            QList<BatteryPage::EnergyApp> out;
            int n = 0;
            for (double p : {5.0, 4.0, 4.0, 3.0, 2.0, 2.0, 1.0, 1.0, 0.5, 0.2, -1.0}) {
                const QString id = QString::number(n++);
                out.append({id, "App <b>" + id + "</b>", {}, p});
            }
            return out;
        };
        e.energyInWatts = [] { return false; };
        e.retain = [this] { ++retains; };
        e.release = [this] { ++releases; };
        BatterySources::shared().setEnergy(e);
    }
    ~FakeSampler() { BatterySources::shared().setEnergy({}); }
};

// The page inside a Loader, so the test can take it away while the harness still listens.
QByteArray pageDocument() {
    return "import QtQuick\nLoader { objectName: \"pageLoader\"; source: \"" +
           ModuleFiles::url("Battery/BatteryView").toString().toUtf8() + "\" }\n";
}

void publish(const QString& machine) {
    ScopedRoots roots(monitorFixture(machine));
    SystemMonitor& m = SystemMonitor::shared();
    m.publish(m.readTick(0));
}

void click(QmlHarness& h, QQuickItem* item) {
    clickItem(h, item);
}
} // namespace

TEST(BatteryView, LaptopPageHoldsTheSamplerWhileShown) {
    Prefs::registerDefaults();
    publish("laptop");
    FakeSampler sampler;
    int permissionAsks = 0;
    ChargeReminder::Options reminder;
    reminder.requestPermission = [&] { ++permissionAsks; };
    ChargeReminder::shared().setOptions(reminder);
    Settings::shared().set("alert.batteryCharged.threshold", 55);

    QmlHarness h;
    QQuickItem* loader = h.load(pageDocument(), QSize(1000, 2200));
    ASSERT_TRUE(loader) << h.warnings().join('\n').toStdString();
    h.settle(300);
    ASSERT_TRUE(findItem(loader, "cards"));
    for (const char* card : {"chargeCard", "healthCard", "powerCard", "chargeLimitCard", "chargeHistoryCard",
                             "powerDrawCard", "healthTrendCard", "energyAppsCard", "detailsCard", "tipsCard"})
        EXPECT_TRUE(findItem(loader, card)) << card;
    EXPECT_EQ(sampler.retains, 1);
    EXPECT_EQ(sampler.releases, 0);

    auto* model = loader->findChild<BatteryPageModel*>();
    ASSERT_TRUE(model);
    EXPECT_EQ(QQmlProperty::read(model, "statusLabel").toString(), "Full in");
    EXPECT_EQ(model->energyApps().size(), 8);
    EXPECT_EQ(model->energyApps().first().toMap().value("value"), "5.0% CPU")
        << "a figure without a power reading names what it counts";
    EXPECT_EQ(model->energyApps().first().toMap().value("name"), "App <b>0</b>");
    EXPECT_EQ(model->powerRange(), "6 hours");
    // Kept for a person to look at the energy list, which the application fills only once the
    // process sampler is part of it.
    h.grab().save(picturesDir() + "/battery-page.png");

    // A threshold set elsewhere below the slider's range still reads as stored.
    EXPECT_EQ(findItem(loader, "thresholdText")->property("text").toString(), "55%");
    QQuickItem* slider = findItem(loader, "thresholdSlider");
    EXPECT_FALSE(slider->isEnabled());
    click(h, findItem(loader, "reminderSwitch"));
    EXPECT_TRUE(Settings::shared().boolean("alert.batteryCharged.on"));
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_EQ(permissionAsks, 1);
    click(h, findItem(loader, "reminderSwitch"));
    EXPECT_FALSE(Settings::shared().boolean("alert.batteryCharged.on"));
    EXPECT_EQ(permissionAsks, 1);

    click(h, findItem(loader, "segment 7 days"));
    EXPECT_EQ(model->powerRange(), "7 days");

    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
    loader->setProperty("active", false);
    h.settle();
    EXPECT_EQ(sampler.retains, 1);
    EXPECT_EQ(sampler.releases, 1);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();

    ChargeReminder::shared().setOptions({});
    Settings::shared().remove("alert.batteryCharged.threshold");
    Settings::shared().remove("alert.batteryCharged.on");
}

TEST(BatteryView, WithoutABatteryOnlyTheHeaderShows) {
    publish("bare");
    FakeSampler sampler;
    QmlHarness h;
    QQuickItem* loader = h.load(pageDocument(), QSize(900, 600));
    ASSERT_TRUE(loader) << h.warnings().join('\n').toStdString();
    h.settle(100);
    EXPECT_FALSE(findItem(loader, "cards"));
    // The header alone in its column still gets the page's width.
    for (const char* text : {"titleText", "subtitleText"}) {
        QQuickItem* t = findItem(loader, text);
        ASSERT_TRUE(t) << text;
        EXPECT_GT(t->width(), 50) << text;
    }
    auto* model = loader->findChild<BatteryPageModel*>();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->subtitle(), "No battery found on this computer");
    loader->setProperty("active", false);
    h.settle();
    EXPECT_EQ(sampler.retains, 0);
    EXPECT_EQ(sampler.releases, 0);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}
