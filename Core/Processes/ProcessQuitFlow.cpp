/*
 * Holds one question at a time: ask keeps a copy of the selection, confirmation builds its texts
 * from that copy, take hands it over, and send signals what the request names. Since send works on
 * the copy, a selection that changes meanwhile does not change what is quit.
 */
#include "Core/Processes/ProcessQuitFlow.h"

#include "Core/Processes/ProcessInspector.h"

bool ProcessQuitFlow::ask(bool force, const std::optional<ProcessRow>& row,
                          const std::optional<AppGroup>& group) {
    Request r;
    r.force = force;
    if (row) {
        r.row = *row;
    } else if (group) {
        r.group = true;
        r.app = *group;
    } else {
        // With nothing selected, a question already pending stays as it was.
        return false;
    }
    m_pending = r;
    return true;
}

QVariantMap ProcessQuitFlow::confirmation() const {
    if (!m_pending) return {};
    const Request& p = *m_pending;
    const QString name = p.group ? p.app.name : p.row.name;
    return {{"title", ProcessInspector::confirmTitle(name, p.force)},
            {"detail", ProcessInspector::confirmDetail(p.group ? int(p.app.processes.size()) : 1)},
            {"button", ProcessInspector::confirmButton(p.force)}};
}

std::optional<ProcessQuitFlow::Request> ProcessQuitFlow::take() {
    auto r = m_pending;
    // Cleared on handing over, so a second call returns nothing.
    m_pending.reset();
    return r;
}

ProcessQuitFlow::Outcome ProcessQuitFlow::send(const Request& p) const {
    if (p.group) {
        const auto result = ProcessMonitor::quit(p.app, p.force, m_signaller);
        if (result == ProcessMonitor::KillResult::done) return {true, {}};
        return {false, ProcessInspector::groupOutcome(result, p.app.name)};
    }
    // A start of 0 counts as unknown and goes as none, not as a start to match.
    const auto ticks = p.row.startTicks ? std::optional(p.row.startTicks) : std::nullopt;
    const auto result = ProcessMonitor::quit(p.row.pid, p.force, ticks, m_signaller);
    if (result == ProcessMonitor::KillResult::done) return {true, {}};
    return {false, ProcessInspector::processOutcome(result, p.row.name)};
}
