#include "Platform/Kernel/ProcessSignals.h"

#include "Platform/Kernel/LinuxProcesses.h"
#include "Platform/Kernel/Roots.h"

#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

int Platform::signalProcess(qint32 pid, int signal, std::optional<quint64> expectedTicks,
                            const QString& root) {
    // kill(0) and kill(-1) reach whole groups: never.
    if (pid <= 0) return EINVAL;
    const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0u));
    if (fd < 0) return errno;
    int result = 0;
    // Read after the descriptor exists: from here the pid cannot pass to a new process.
    const auto start = processStart(root.isEmpty() ? procRoot() : root, pid);
    if (expectedTicks && (!start || start->ticks != *expectedTicks)) {
        result = ESTALE;
    } else if (::syscall(SYS_pidfd_send_signal, fd, signal, nullptr, 0u) != 0) {
        result = errno;
    }
    ::close(fd);
    return result;
}
