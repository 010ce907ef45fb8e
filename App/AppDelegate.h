#pragma once
// The application shell's launch and quit order: what starts in which order when the program
// comes up, what is saved when it goes, and where the outside ways in (arguments, links, a second
// start, notification clicks, the hot key) are routed.
#include "Core/Navigation/AppNavigation.h"

#include <QObject>
#include <QTimer>
#include <memory>

class MainWindowController;
class QQmlApplicationEngine;
class AppShell;
class SnapshotMode;
class StatusItems;

class AppDelegate : public QObject, public ShellActions {
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    // A second start of the program, with its arguments.
    void handOffReceived(const QStringList& argv);
    void handleURLs(const QStringList& urls);

    // ShellActions
    void showMain(std::optional<Section> section) override;
    void setSection(Section section) override { m_nav.setSection(section); }
    void scan(const QString& path) override;
    void runCheckup() override;
    void runCheckupFromLink() override;
    bool hasCheckupReport() const override;
    void startSnapshot(const QString& path) override;
    void openPopoverLater() override;

    AppNavigation& nav() { return m_nav; }
    MainWindowController& windows() { return *m_windows; }
    StatusItems& statusItems() { return *m_status; }
    SnapshotMode& snapshot() { return *m_snapshot; }

private:
    // The live state redrawn: the menu bar's image, and the sidebar's badges while the window is
    // shown (they are seen only there; built again as it opens).
    void liveStateChanged();

    AppNavigation& m_nav = AppNavigation::shared();
    // Declared before what it makes, so the popover and the window go before the engine does.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    AppShell* m_bridge = nullptr;
    std::unique_ptr<MainWindowController> m_windows;
    std::unique_ptr<StatusItems> m_status;
    std::unique_ptr<SnapshotMode> m_snapshot;
    QTimer m_liveDebounce;
    QTimer m_livePost;
    QTimer m_settingsDebounce;
    bool m_terminated = false;
};
