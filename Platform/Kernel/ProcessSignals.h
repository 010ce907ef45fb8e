#pragma once
// Signals one process through a pid file descriptor, and only the process that was sampled:
// the descriptor pins the pid, and a start time other than the expected one means the pid now
// belongs to someone else.
#include <QString>
#include <optional>

namespace Platform {
// 0 when the signal was sent; otherwise an errno value: EPERM when the caller may not signal
// the process, ESTALE when its start time is not `expectedTicks`, EINVAL for a pid of 0 or less.
int signalProcess(qint32 pid, int signal, std::optional<quint64> expectedTicks, const QString& root = {});
} // namespace Platform
