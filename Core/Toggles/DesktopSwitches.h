#pragma once
// Dark mode and hidden files as the desktop's settings store (GSettings) holds them, read and
// written through the gsettings tool with fixed arguments and a time limit. What a switch shows
// is always what was read back, never what was asked for.
#include "Platform/Tools/ToolRunner.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class DesktopSwitches {
public:
    using Runner =
        std::function<Platform::ToolResult(const QString& path, const QStringList& args, int timeoutMs)>;
    struct Options {
        Runner run; // empty: Platform::runTool on the real gsettings
        int timeoutMs = 3000;
    };

    // One switch as read: `value` is absent when it could not be read; `available` false when
    // this desktop has no such setting (or it is locked); `error` says why a change failed.
    struct State {
        bool available = false;
        std::optional<bool> value;
        QString error;
    };

    static inline const QString kInterfaceSchema = QStringLiteral("org.gnome.desktop.interface");
    static inline const QStringList kChooserSchemas = {QStringLiteral("org.gtk.Settings.FileChooser"),
                                                       QStringLiteral("org.gtk.gtk4.Settings.FileChooser")};

    DesktopSwitches();
    explicit DesktopSwitches(Options options);

    State darkMode();
    State hiddenFiles();
    State setDarkMode(bool on);
    State setHiddenFiles(bool on);

private:
    struct Answer {
        bool ok = false;
        QString text;  // trimmed output
        QString error; // why it failed
    };
    Answer gsettings(const QStringList& args);
    bool writable(const QString& schema, const QString& key);
    QStringList chooserSchemas();

    Options m_options;
    QString m_tool;
};
