#include "Core/WiFi/WirelessCommand.h"
#include "Platform/Kernel/ChildEnvironment.h"

#include "Platform/Tools/ToolRunner.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
QString strictUtf8(const QByteArray& bytes) {
    QStringDecoder dec(QStringDecoder::Utf8);
    QString s = dec(bytes);
    return dec.hasError() ? QString() : s;
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}
} // namespace

WirelessCommand::~WirelessCommand() {
    closeFd(m_out);
    closeFd(m_err);
    std::lock_guard g(m_signal);
    if (m_pid > 0) {
        // Launched but never waited for: stop it rather than leave it behind.
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

bool WirelessCommand::launch(const QString& path, const QStringList& arguments) {
    if (m_pid > 0) return false;
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return false;
    }
    const QByteArray exe = QFile::encodeName(path);
    std::vector<QByteArray> argBytes{exe};
    for (const QString& a : arguments)
        argBytes.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The application's own standard input is nobody's business but its own.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_adddup2(&fa, err[1], 2);
    std::vector<QByteArray> envBytes = Platform::ChildEnvironment::entries();
    std::vector<char*> envp;
    for (QByteArray& e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, exe.constData(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ::close(out[1]);
    ::close(err[1]);
    if (rc != 0) {
        ::close(out[0]);
        ::close(err[0]);
        return false;
    }
    m_out = out[0];
    m_err = err[0];
    std::lock_guard g(m_signal);
    m_pid = pid;
    return true;
}

void WirelessCommand::terminate() {
    std::lock_guard g(m_signal);
    if (m_pid > 0) ::kill(m_pid, SIGTERM);
}

WirelessCommand::Outcome WirelessCommand::wait(double timeoutSeconds) {
    Outcome o;
    pid_t pid;
    {
        std::lock_guard g(m_signal);
        pid = m_pid;
    }
    if (pid <= 0) return o;
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = timeoutSeconds > 0 ? qint64(timeoutSeconds * 1000) : 0;
    qint64 killAt = -1;
    QByteArray out, err;
    bool exited = false;
    // Both pipes are read as the child writes, so a child filling either one never stalls.
    while (true) {
        pollfd fds[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
        const int open = (m_out >= 0) + (m_err >= 0);
        if (open == 0 && exited) break;
        if (!exited) {
            siginfo_t info{};
            if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
                exited = true;
        }
        const qint64 now = clock.elapsed();
        if (!exited && !m_timedOut && now >= limit) {
            m_timedOut = true;
            terminate();
            killAt = now + Platform::kToolTerminateGraceMs;
        }
        if (!exited && killAt >= 0 && now >= killAt) {
            std::lock_guard g(m_signal);
            ::kill(pid, SIGKILL);
            killAt = -1;
        }
        // Once the child is gone, what is still buffered is read without waiting: a grandchild
        // holding the pipes open must not keep the caller here.
        const int pollMs = exited ? 0 : 50;
        const int ready = ::poll(fds, 2, open ? pollMs : 0);
        if (open == 0) {
            if (!exited) ::usleep(20000);
            continue;
        }
        if (ready < 0 && errno != EINTR) break;
        bool progressed = false;
        for (int i = 0; i < 2; ++i) {
            int& fd = i == 0 ? m_out : m_err;
            if (fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[65536];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                (i == 0 ? out : err).append(buf, n);
                progressed = true;
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                closeFd(fd);
            }
        }
        if (exited && !progressed) {
            closeFd(m_out);
            closeFd(m_err);
        }
    }
    int status = 0;
    {
        std::lock_guard g(m_signal);
        m_pid = 0;
    }
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    o.out = strictUtf8(out);
    o.err = strictUtf8(err);
    o.timedOut = m_timedOut;
    return o;
}

WirelessCommand::Result WirelessCommand::run(const QString& path, const QStringList& arguments,
                                             double timeoutSeconds) {
    WirelessCommand c;
    if (!c.launch(path, arguments)) return {-1, QString(), "couldn't run " + path};
    const Outcome o = c.wait(timeoutSeconds);
    return {o.status, o.out, o.err};
}
