#pragma once
// The headless screenshot run: the main window is shown, given time to settle, captured and
// written as a PNG, and the process exits with 0 exactly when the file was written.
#include <QImage>
#include <QObject>
#include <optional>

class MainWindowController;
class Settings;
class ShellActions;

class SnapshotMode : public QObject {
    Q_OBJECT
public:
    // When the window is resized and the image taken, from the `snapshot…` launch values.
    struct Timing {
        std::optional<int> height; // the window's height after 1.5 s, when one above 200 is asked for
        double waitSeconds = 3.0;  // from the start until the capture
        bool operator==(const Timing&) const = default;
    };
    static Timing timing(const Settings& settings);

    SnapshotMode(MainWindowController& windows, ShellActions& shell, QObject* parent = nullptr);

    // Shows the main window and writes the image to `path` once the wait is over.
    void start(const QString& path);
    // Captures the main window, writes the PNG and ends the event loop with the run's status.
    void save(const QString& path);
    // The main window as shown; nothing when it is not on screen.
    std::optional<QImage> windowSnapshot() const;

private:
    MainWindowController& m_windows;
    ShellActions& m_shell;
};
