#pragma once
// The main window: made on the first show from the module's MainWindow, placed at the standard
// size or the frame an earlier run saved, shown again after a close, its frame kept.
#include "Core/Navigation/Section.h"

#include <QObject>
#include <QPointer>
#include <optional>

class AppNavigation;
class QQmlApplicationEngine;
class QQuickWindow;

class MainWindowController : public QObject {
    Q_OBJECT
public:
    static constexpr int kContentWidth = 1120, kContentHeight = 760;

    MainWindowController(QQmlApplicationEngine& engine, AppNavigation& nav, QObject* parent = nullptr);

    // Switches to the section when one is given, then brings the window forward.
    void show(std::optional<Section> section);
    // Writes the window's frame to the settings, unless this is a screenshot run.
    void saveFrame();

    // A screenshot run keeps the standard size and leaves the user's saved frame alone.
    void setSnapshotMode(bool on) { m_snapshotMode = on; }
    bool snapshotMode() const { return m_snapshotMode; }

    // Nothing until the first show.
    QQuickWindow* window() const;
    // The window is on screen (minimised counts): what only it shows is worth keeping up to date.
    bool shown() const;

signals:
    // The window has just come on screen.
    void opened();

private:
    void create();

    QQmlApplicationEngine& m_engine;
    AppNavigation& m_nav;
    QPointer<QQuickWindow> m_window;
    bool m_snapshotMode = false;
};
