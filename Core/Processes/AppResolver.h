#pragma once
// Which processes belong to an app: the desktop's entries play the app bundles. A process in an
// app's own unit (app-…scope/service/slice) belongs to that entry, and the unit's main process
// is responsible for the others; outside units a process running an entry's program belongs to
// it when the entry is shown and its fixed arguments follow the program.
#include "Platform/Desktop/DesktopEntries.h"
#include "Platform/Kernel/LinuxProcesses.h"

#include <QHash>
#include <functional>
#include <optional>

class AppResolver {
public:
    struct Options {
        std::function<QList<Platform::DesktopEntry>()> entries; // default: the desktop's own
        std::function<QStringList(qint32 pid)> arguments;       // argv of a process
        std::function<QByteArray()> stamp; // changes when the entries may have; default: their folders'
    };
    struct Claim {
        std::optional<QString> bundle;
        qint32 responsible = 0; // 0: the process itself
    };

    explicit AppResolver(Options options = {});
    QHash<qint32, Claim> resolve(const QList<Platform::ProcessEntry>& processes);
    // The entry's Name for a bundle path; empty when unknown.
    QString name(const QString& bundle) const;
    // The process runs the entry's own program: it carries the app's name and leads its group.
    bool isMainExecutable(const QString& bundle, const QString& path) const;

    // The desktop ids an app unit may be named after, the full one first; empty for other units.
    static QStringList unitIds(const QString& cgroupPath);
    // Shells, interpreters and launchers run many programs: they name no app by themselves.
    static bool isLauncher(const QString& program);

private:
    void refresh();
    Options m_options;
    std::optional<QByteArray> m_loadedStamp;
    QList<Platform::DesktopEntry> m_entries;
    QHash<QString, int> m_byId;
    QHash<QString, int> m_byFile;
    QMultiHash<QString, int> m_byProgram; // shown entries with a program that names them
};
