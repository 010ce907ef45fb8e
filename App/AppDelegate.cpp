#include "App/AppDelegate.h"

#include "App/AppShell.h"
#include "App/DisplayScreens.h"
#include "App/HotKey.h"
#include "App/MainWindowController.h"
#include "App/SnapshotMode.h"
#include "App/StatusItems.h"
#include "Core/Alerts/AlertEngine.h"
#include "Core/Base/SerialQueue.h"
#include "Core/Base/SettingDefaults.h"
#include "Core/Base/Settings.h"
#include "Core/Bluetooth/BluetoothBatteryLog.h"
#include "Core/Checkup/CheckupEngine.h"
#include "Core/Displays/DisplayController.h"
#include "Core/Fans/FanControl.h"
#include "Core/History/HistoryStore.h"
#include "Core/Monitor/ChargeReminder.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Processes/ProcessMonitor.h"
#include "Core/Sound/AppVolumes.h"
#include "Core/Storage/FreeSpaceLog.h"
#include "Core/Storage/StorageActions.h"
#include "Core/Storage/StorageScanner.h"
#include "Core/StressTest/DiskBenchmark.h"
#include "Core/Toggles/KeepAwake.h"
#include "Platform/Desktop/Notifier.h"
#include "Platform/Desktop/SchemeHandler.h"
#include "Views/Alerts/AlertsPageModel.h"
#include "Views/Alerts/OverviewPageModel.h"
#include "Views/Battery/BatterySources.h"
#include "Views/Components/Sheets.h"
#include "Views/MenuBar/MenuBar.h"
#include "Views/Onboarding/ShortcutKeys.h"
#include "Views/Processes/IconCache.h"
#include "Views/Storage/TrashAlert.h"
#include "Views/Style/FileImages.h"
#include "Views/Style/SymbolImages.h"
#include "Views/Style/Theme.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlApplicationEngine>

// The calls below stand in for engines this build does not have yet; each one becomes the call on
// its engine when that engine arrives, in the place of the launch or quit order it holds now.
namespace {
// Fans the user set are taken again once the helper is there to hold them.
void fanControlResyncIfControlling() {
    FanControl& fans = FanControl::shared();
    if (fans.helperInstalled() && fans.isControlling()) fans.sync();
}
// Fans under control go back to automatic; the settings stay for the next launch.
void fanControlReleaseNow() {
    FanControl::shared().releaseNow();
}
// A checkup already under way is not restarted.
void checkupEngineRun() {
    CheckupEngine::shared().run();
}
bool checkupEngineHasReport() {
    return CheckupEngine::shared().hasReport();
}

void applyAppearance() {
    Theme::shared().applySetting();
}
} // namespace

AppDelegate::AppDelegate(QObject* parent) : QObject(parent), m_engine(new QQmlApplicationEngine) {
    // The first touch constructs the monitor (its readers, series and stores); it starts nothing.
    // Its publishing step feeds the minute history, which comes into being with the first tick.
    // The alert engine reads every tick before the history does.
    SystemMonitor::shared().setConsumers(
        {[](SystemMonitor& m) { AlertEngine::shared().evaluate(m); },
         [](SystemMonitor& m, double interval) { HistoryStore::shared().record(m, interval); },
         [](const QList<InterfaceCounter>& c) { HistoryStore::shared().recordInterfaces(c); }});
    // Every process sample adds the apps' shares to the history; the tray's popover lists the
    // busiest of them while it is open.
    ProcessMonitor* processes = SystemMonitor::shared().processes();
    processes->setConsumers({[](const QList<AppGroup>& groups, double interval) {
                                 AlertEngine::shared().evaluateApps(groups, interval);
                             },
                             [](const QList<AppGroup>& groups, double interval) {
                                 QList<HistoryStore::AppSample> apps;
                                 apps.reserve(groups.size());
                                 for (const AppGroup& g : groups)
                                     apps.append({g.name, g.cpu, g.memory});
                                 HistoryStore::shared().recordApps(apps, interval);
                             }});
    MenuBar::shared().setProcessSource({[processes] { processes->retain(); },
                                        [processes] { processes->release(); },
                                        [processes] { return MenuBar::groupRows(processes->groups()); }});
    connect(processes, &ProcessMonitor::groupsChanged, &MenuBar::shared(), &MenuBar::groupsChanged);
    // The battery page's energy list reads the same groups.
    BatterySources::shared().setEnergy(
        {[processes] {
             QList<BatteryPage::EnergyApp> apps;
             for (const AppGroup& g : processes->groups())
                 apps.append({g.id, g.name, g.iconPath.value_or(QString()), g.power});
             return apps;
         },
         [processes] { return processes->energyInWatts(); }, [processes] { processes->retain(); },
         [processes] { processes->release(); },
         [](const QString& iconPath) {
             return iconPath.isEmpty() ? QString() : QStringLiteral("image://appicon/") + iconPath;
         }});
    connect(processes, &ProcessMonitor::groupsChanged, &BatterySources::shared(),
            &BatterySources::announceEnergy);
    // The strain shows in the popover, the tray's picture and the sidebar.
    AlertEngine& alerts = AlertEngine::shared();
    // The battery page's unplug reminder is the engine's "batteryCharged" rule.
    ChargeReminder::Options reminder;
    reminder.isOn = [&alerts] { return alerts.isOn("batteryCharged"); };
    reminder.threshold = [&alerts] { return alerts.threshold("batteryCharged"); };
    reminder.setThreshold = [&alerts](double v) { alerts.setThreshold("batteryCharged", v); };
    reminder.requestPermission = [&alerts] { alerts.requestPermission(); };
    ChargeReminder::shared().setOptions(reminder);
    connect(&alerts, &AlertEngine::strainedChanged, this, [this, &alerts] {
        MenuBar::shared().setStrained(alerts.strainedText());
        m_liveDebounce.start();
    });
    // A keep-awake that ended by itself says so.
    connect(&KeepAwake::shared(), &KeepAwake::endedByItself, &alerts, [&alerts](const QString& why) {
        alerts.fire("keepAwake", std::nullopt, "Keep Awake turned off", why, true);
    });
    // Each minute the history closes also notes the startup volume's free space.
    HistoryStore::shared().setFreeSpaceRecorder(
        [](std::optional<double> free) { FreeSpaceLog::shared().record(free); });
    // The process's one scanner, kept for its life.
    StorageScanner::shared();
    // Every confirm-and-trash asks through the one modal dialog.
    StorageActions::shared().setConfirmer(&TrashAlert::show);
    // A checkup a link started asks there before it writes its test file; staying safe is the
    // default answer.
    CheckupEngine::shared().setDiskTestConfirmer([](std::function<void(bool)> answer) {
        Sheets::ask({QStringLiteral("Run the disk speed test?"),
                     QStringLiteral("This checkup was started from a link. Its disk speed test writes a 1 GB "
                                    "file and reads it back, which takes about 10 seconds."),
                     {QStringLiteral("Skip Disk Test"), QStringLiteral("Run Disk Test")},
                     false},
                    [answer = std::move(answer)](int chosen) { answer(chosen == 1); });
    });
    // The display engine reads the window system's screens and follows their changes.
    DisplayScreens::install(this);
    SymbolImages::install(*m_engine);
    FileImages::install(*m_engine);
    IconCache::install(*m_engine);
    m_bridge = &AppShell::shared();
    m_windows = std::make_unique<MainWindowController>(*m_engine, m_nav);
    m_status = std::make_unique<StatusItems>(*m_engine, *this);
    m_snapshot = std::make_unique<SnapshotMode>(*m_windows, *this);
    // The overview's start-here card runs one whatever is kept.
    connect(&OverviewPageModel::shared(), &OverviewPageModel::checkupRequested, this,
            [this] { runCheckup(); });
    // The popover's Checkup runs one only while no report is kept.
    connect(&MenuBar::shared(), &MenuBar::checkupRequested, this, [this] {
        if (!hasCheckupReport()) runCheckup();
    });
    // A popover's way into the main window.
    connect(m_bridge, &AppShell::openMainRequested, this,
            [this](const QString& name) { showMain(Section::fromCaseName(name)); });

    // No wait: a timer due at once, which posts nothing and so costs no wake-up of its own.
    m_livePost.setSingleShot(true);
    m_livePost.setInterval(0);
    connect(&m_livePost, &QTimer::timeout, this, [this] {
        m_liveDebounce.stop();
        liveStateChanged();
    });
    m_liveDebounce.setSingleShot(true);
    m_liveDebounce.setInterval(50);
    connect(&m_liveDebounce, &QTimer::timeout, this, &AppDelegate::liveStateChanged);
    connect(m_windows.get(), &MainWindowController::opened, m_bridge, &AppShell::liveStateChanged);
    m_settingsDebounce.setSingleShot(true);
    m_settingsDebounce.setInterval(100);
    connect(&m_settingsDebounce, &QTimer::timeout, this, [this] {
        m_status->updateStatusImage();
        applyAppearance();
    });
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
    // Defaults first: everything after reads through them.
    SettingDefaults::registerDefaults();
    const bool snapshot = Settings::shared().contains(SettingKey::snapshot);
    m_windows->setSnapshotMode(snapshot);

    // Notification clicks come back with their rule.
    connect(&Notifier::shared(), &Notifier::clicked, this,
            [this](const QString& rule) { showMain(AlertEngine::section(rule)); });

    // No software-update feed is declared for this build, so there is no updater; the main menu
    // lives in the status item's menu and the window's shortcuts.

    // The monitor's interval, then its first sample at once and its timer.
    SystemMonitor& monitor = SystemMonitor::shared();
    monitor.setInterval(Settings::shared().number(SettingKey::refreshInterval));
    monitor.restart();

    m_status->create();

    // Redraws after the live state or the settings changed, in bursts.
    // A tick's readings are shown as soon as the publishing step is over, in the same turn of the
    // event loop: a wait after them would wake the app a second time every tick. A burst of them
    // (and what changed within it) is shown once.
    connect(&monitor, &SystemMonitor::published, this, [this] {
        if (!m_livePost.isActive()) m_livePost.start();
    });
    connect(&KeepAwake::shared(), &KeepAwake::activeChanged, this, [this] { m_liveDebounce.start(); });
    connect(&Settings::shared(), &Settings::changed, this, [this] { m_settingsDebounce.start(); });

    // The item's first image, which also shows it.
    m_status->updateStatusImage();

    // The hot key toggles the popover unless switched off (only the Boolean false counts).
    QPointer<StatusItems> status(m_status.get());
    HotKey::shared().action = [status] {
        if (status) status->togglePopover();
    };
    if (!Settings::shared().holdsFalse(SettingKey::hotkeyEnabled)) HotKey::shared().registerSaved();
    ShortcutKeys::setGrab({[] { HotKey::shared().registerSaved(); }, [] { HotKey::shared().unregister(); },
                           [] { return HotKey::shared().hasDisplay(); }});
    // The sampling rate follows its setting, whether the tab, an import or a reset changed it.
    Settings::shared().watch({SettingKey::refreshInterval}, this, [] {
        SystemMonitor::shared().setInterval(Settings::shared().number(SettingKey::refreshInterval));
    });

    applyAppearance();

    // Fans the user set keep their speed across a restart; a screenshot run leaves them to the
    // instance the user runs.
    if (!snapshot) fanControlResyncIfControlling();

    // A screenshot run leaves the desktop's link handler to the installed application.
    if (!snapshot) {
        const QString exe = QCoreApplication::applicationFilePath();
        static SerialQueue desktop("rurodida.desktop");
        desktop.async([exe] { SchemeHandler::install(exe); });
    }

    // Launch arguments, then the links the program was started with.
    LaunchRouting::handleArguments(Settings::shared(), *this);
    if (!snapshot) handleURLs(LaunchRouting::urlsIn(QCoreApplication::arguments()));
}

void AppDelegate::liveStateChanged() {
    if (m_windows->shown()) m_bridge->liveStateChanged();
    m_status->updateStatusImage();
}

void AppDelegate::applicationWillTerminate() {
    if (m_terminated) return;
    m_terminated = true;
    if (!m_windows->snapshotMode()) fanControlReleaseNow();
    SystemMonitor::shared().batteryHistory().save();
    HistoryStore::shared().save();
    BluetoothBatteryLog::saveAtQuit();
    m_windows->saveFrame();
    // A trial mode never outlives the program: the user has not said Keep.
    DisplayController& displays = DisplayController::shared();
    if (displays.hasPending()) displays.revert();
    // No app stays lowered past the program, neither live nor in the server's memory.
    AppVolumes::shared().stopAll();
    // A disk test under way ends at its next chunk and takes its test file with it.
    DiskBenchmark::shared().stopAndWait();
    // The window's frame and whatever the steps above wrote are the settings' last write.
    Settings::shared().flush();
}

void AppDelegate::handOffReceived(const QStringList& argv) {
    LaunchRouting::handleHandOff(argv, *this);
}

void AppDelegate::handleURLs(const QStringList& urls) {
    for (const QString& u : urls)
        LaunchRouting::handleURL(u, *this);
}

void AppDelegate::showMain(std::optional<Section> section) {
    m_status->closePopover();
    m_windows->show(section);
}

void AppDelegate::scan(const QString& path) {
    StorageScanner::shared().scan(path);
}

void AppDelegate::runCheckup() {
    checkupEngineRun();
}

void AppDelegate::runCheckupFromLink() {
    CheckupEngine::shared().runAskingBeforeDiskTest();
}

bool AppDelegate::hasCheckupReport() const {
    return checkupEngineHasReport();
}

void AppDelegate::startSnapshot(const QString& path) {
    m_snapshot->start(path);
}

void AppDelegate::openPopoverLater() {
    QTimer::singleShot(2500, m_status.get(), &StatusItems::togglePopover);
}
