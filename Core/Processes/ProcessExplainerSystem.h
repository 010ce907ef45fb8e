#pragma once
// The explainer's knowledge of this system's own processes: the daemons, sessions and shells a
// Linux desktop runs, and the kernel's threads by family. Used by ProcessExplainer only.
#include "Core/Processes/ProcessExplainer.h"

#include <QHash>
#include <initializer_list>

namespace ProcessExplainer {
// One row of an explanation table, and the table built from such rows.
struct Row {
    const char* name;
    const char* title;
    const char* detail;
    bool safe;
};
using Table = QHash<QString, Entry>;
Table build(std::initializer_list<Row> rows);
} // namespace ProcessExplainer

namespace ProcessExplainer::System {
std::optional<Entry> byName(const QString& name);
// A kernel thread's family from its name ("kworker/3:1-events", "migration/0", "rcu_preempt").
std::optional<Entry> kernelThread(const QString& name);
} // namespace ProcessExplainer::System
