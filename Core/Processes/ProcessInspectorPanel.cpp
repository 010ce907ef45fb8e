/*
 * Keeps what the inspector shows: the loader of one process's details, its CPU series and the two
 * finished panel maps. processSelected() starts a new series and load, sampled() extends the
 * series, and update() rebuilds the maps and reports whether the view needs telling. On a change
 * of selection processSelected() has to come before update(), or the previous process's details
 * would be drawn under the new row.
 */
#include "Core/Processes/ProcessInspectorPanel.h"

#include "Core/Base/FileName.h"
#include "Core/Processes/ProcessInspector.h"
#include "Core/Processes/ProcessLists.h"

#include <sys/stat.h>

namespace {
// Only an absolute path that names something on disk is handed on.
bool revealable(const QString& path) {
    struct stat st;
    // The slash is tested first, so a relative path is never looked up against the working
    // directory. lstat() doesn't follow a final link, so a dangling link still counts as present.
    return path.startsWith(u'/') && ::lstat(FileName::toBytes(path).constData(), &st) == 0;
}
} // namespace

ProcessInspectorPanel::ProcessInspectorPanel(const ProcessDetailLoader::Options& loader)
    : m_loader(std::make_unique<ProcessDetailLoader>(loader)) {}

ProcessInspectorPanel::~ProcessInspectorPanel() = default;

QVariantList ProcessInspectorPanel::cpuHistoryValues() const {
    QVariantList out;
    for (double v : m_cpuHistory.values)
        out << v;
    return out;
}

void ProcessInspectorPanel::processSelected(const std::optional<ProcessRow>& row) {
    m_cpuHistory = History(90);
    // Set even when the selection is cleared, because the emptied series has to be announced
    // though both maps may read the same.
    m_historyGrew = true;
    if (row)
        m_loader->load(*row);
    else
        m_loader->clear();
}

void ProcessInspectorPanel::sampled(const ProcessRow& row) {
    m_cpuHistory.append(row.cpu);
    m_historyGrew = true;
}

bool ProcessInspectorPanel::update(const std::optional<ProcessRow>& row, const std::optional<AppGroup>& group,
                                   bool energyInWatts, const QString& loginName) {
    using ProcessRowFields::iconSource;
    // Both maps start empty and a row wins over a group, so at most one is filled and the other
    // panel is cleared.
    QVariantMap process, app;
    if (row) {
        ProcessInspector::Context c{energyInWatts, loginName, QDateTime::currentDateTime(),
                                    int(m_cpuHistory.values.size())};
        process = ProcessInspector::process(*row, m_loader->info(), c);
        process.insert({{"name", FileName::display(row->name)},
                        {"pid", row->pid},
                        {"icon", iconSource(row->appBundlePath)}});
        ProcessRowFields::merge(process, ProcessRowFields::kind(row->kind));
    } else if (group) {
        app = ProcessInspector::group(*group);
        app.insert({{"id", group->id},
                    {"name", FileName::display(group->name)},
                    {"icon", iconSource(group->iconPath)}});
    }
    // Nothing selected, or a selection that reads the same: the panels are left alone.
    if (process == m_processPanel && app == m_groupPanel && !m_historyGrew) return false;
    m_processPanel = std::move(process);
    m_groupPanel = std::move(app);
    m_historyGrew = false;
    return true;
}

QString ProcessInspectorPanel::revealPath(const std::optional<ProcessRow>& row,
                                          const std::optional<AppGroup>& group) {
    QString path;
    if (row) {
        path = row->path;
    } else if (group) {
        if (!group->iconPath) return {};
        // The desktop entry that stands for the app is no place to find a program: its leader's.
        for (const ProcessRow& p : group->processes)
            if (p.pid == group->mainPid) path = p.path;
        // When the leader isn't in the list or has no path, the first process stands in. The
        // choice still has to pass revealable().
        if (path.isEmpty() && !group->processes.isEmpty()) path = group->processes.first().path;
    }
    return revealable(path) ? path : QString();
}

QString ProcessInspectorPanel::copyText(const ProcessRow& row) const {
    return ProcessInspector::copyText(row, m_loader->info(), QDateTime::currentDateTime());
}
