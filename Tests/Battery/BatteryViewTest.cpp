// The battery page over the laptop fixture machine and a stand-in process sampler: it builds
// without a QML warning, holds the sampler exactly while the energy card is shown, writes the
// reminder's settings, and shows only its header on a machine without a battery.
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/MonitorFixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Base/SettingDefaults.h"
#include "Core/Base/Settings.h"
#include "Core/Monitor/ChargeReminder.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Views/Battery/BatteryChartsModel.h"
#include "Views/Battery/BatteryPageModel.h"
#include "Views/Battery/BatterySources.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlProperty>
#include <QTemporaryDir>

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

// A fixture machine by its name, or a folder of its own.
void publish(const QString& machine) {
    ScopedRoots roots(machine.startsWith('/') ? machine : monitorFixture(machine));
    SystemMonitor& m = SystemMonitor::shared();
    m.publish(m.readTick(0));
}

void click(QmlHarness& h, QQuickItem* item) {
    clickItem(h, item);
}
} // namespace

TEST(BatteryView, LaptopPageHoldsTheSamplerWhileShown) {
    SettingDefaults::registerDefaults();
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
    h.settle();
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
    EXPECT_EQ(loader->findChild<BatteryChartsModel*>()->powerRange(), "6 hours");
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
    EXPECT_EQ(loader->findChild<BatteryChartsModel*>()->powerRange(), "7 days");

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
    h.settle();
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

// The card shows the kernel's charge limit where the battery's driver holds one, else the
// reminder with its button and note; both buttons open the desktop's power settings, and the
// card says so when none is installed.
TEST(BatteryView, ChargeLimitRowOrReminderRow) {
    SettingDefaults::registerDefaults();
    FakeSampler sampler;
    int opens = 0;
    bool installed = true;
    BatterySources::shared().setPowerSettings([&] {
        ++opens;
        return installed;
    });
    struct Case {
        const char* what;
        QByteArray end, start;
        QString line;
    };
    const QList<Case> cases = {
        {"end and start", "80\n", "75\n",
         "Your system has a built-in Charge Limit: charging stops at 80% and starts again below 75%."},
        {"end only", "60\n", "", "Your system has a built-in Charge Limit: charging stops at 60%."},
        {"a limit of 100 stops nothing", "100\n", "", ""},
        {"none", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir machine;
        ASSERT_TRUE(copyTree(monitorFixture("laptop"), machine.path()));
        const QString bat = machine.path() + "/sys/class/power_supply/BAT0/";
        if (!c.end.isEmpty()) ASSERT_TRUE(writeFixture(bat + "charge_control_end_threshold", c.end));
        if (!c.start.isEmpty()) ASSERT_TRUE(writeFixture(bat + "charge_control_start_threshold", c.start));
        publish(machine.path());

        QmlHarness h;
        QQuickItem* loader = h.load(pageDocument(), QSize(1000, 2200));
        ASSERT_TRUE(loader) << h.warnings().join('\n').toStdString();
        h.settle();
        const bool limit = !c.line.isEmpty();
        EXPECT_EQ(findItem(loader, "chargeLimitRow")->isVisible(), limit);
        EXPECT_EQ(findItem(loader, "reminderRow")->isVisible(), !limit);
        EXPECT_EQ(findItem(loader, "chargeLimitNote")->isVisible(), !limit);
        if (limit) EXPECT_EQ(findItem(loader, "chargeLimitLabel")->property("text").toString(), c.line);

        const int before = opens;
        installed = true;
        click(h, findItem(loader, limit ? "setChargeLimitButton" : "optimizedChargingButton"));
        EXPECT_EQ(opens, before + 1);
        EXPECT_FALSE(findItem(loader, "settingsMessage")->isVisible());
        installed = false;
        click(h, findItem(loader, limit ? "setChargeLimitButton" : "optimizedChargingButton"));
        EXPECT_EQ(opens, before + 2);
        QQuickItem* message = findItem(loader, "settingsMessage");
        EXPECT_TRUE(message->isVisible());
        EXPECT_EQ(message->property("text").toString(),
                  "No power settings program is installed here, so the system's power settings can't open.");
        EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
    }
    BatterySources::shared().setPowerSettings({});
}
