#pragma once
// The hub of the application shell: the launch and quit sequences, the main window and the
// screenshot mode, the status item and its popover, and the outside ways in (arguments,
// links, a second start, notification clicks, the hot key).
#include "Core/Navigation/AppNavigation.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <memory>
#include <optional>

class QQmlApplicationEngine;
class QQuickWindow;
class QSystemTrayIcon;
class QMenu;
class ShellBridge;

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
    bool hasCheckupReport() const override;
    void startSnapshot(const QString& path) override;
    void openPopoverLater() override;

    void togglePopover();
    void updateStatusImage();
    void applyAppearance();
    void openSettings() { showMain(Section::settings); }

    void saveSnapshot(const QString& path);
    // The main window (or the sheet over it) as shown; nothing when it is not on screen.
    std::optional<QImage> windowSnapshot();

    AppNavigation& nav() { return m_nav; }
    QQuickWindow* window() const { return m_window; }
    QQmlApplicationEngine& engine() { return *m_engine; }
    bool snapshotMode() const { return m_snapshotMode; }

private:
    void createWindow();
    void createStatusItem();
    void placePopover();
    void saveFrame();
    void windowClosed();

    AppNavigation& m_nav = AppNavigation::shared();
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    ShellBridge* m_bridge = nullptr;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickWindow> m_popover;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_menu = nullptr;
    QTimer m_liveDebounce;
    QTimer m_settingsDebounce;
    QColor m_trayTint;
    bool m_snapshotMode = false;
    bool m_terminated = false;
};
