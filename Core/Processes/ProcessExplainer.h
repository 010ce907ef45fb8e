#pragma once
// Plain-language explanations of well-known process names: what the process is, why it may be
// busy, and whether quitting it does lasting harm. A name it does not know gets none.
#include <QString>
#include <optional>

namespace ProcessExplainer {
struct Entry {
    QString title;
    QString detail;
    bool safeToQuit = false;
    bool operator==(const Entry&) const = default;
};
// Any thread: the tables are built once, on first use, and only read afterwards.
std::optional<Entry> explain(const QString& name);
// The same for a listed process: a thread of the kernel that no name explains is still one.
std::optional<Entry> explain(const QString& name, bool kernelThread);
} // namespace ProcessExplainer
