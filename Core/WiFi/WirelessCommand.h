#pragma once
// One child process with its standard output and error kept apart, its exit status and a
// deadline: for the wireless tools whose status and error text matter.
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <sys/types.h>

class WirelessCommand {
public:
    struct Outcome {
        int status = -1;
        QString out;
        QString err;
        bool timedOut = false;
    };
    struct Result {
        int status = -1;
        QString out;
        QString err;
    };

    WirelessCommand() = default;
    ~WirelessCommand();
    WirelessCommand(const WirelessCommand&) = delete;
    WirelessCommand& operator=(const WirelessCommand&) = delete;

    bool launch(const QString& path, const QStringList& arguments);
    // Blocks until the child has exited and both pipes are drained. At the deadline (counted
    // from this call) the child is asked to stop; one that ignores it is killed after a grace.
    Outcome wait(double timeoutSeconds);
    // Asks a running child to stop; safe from another thread while `wait` runs.
    void terminate();

    static Result run(const QString& path, const QStringList& arguments, double timeoutSeconds);

private:
    // Held while signalling and while giving up the pid, so a signal never reaches a
    // process that merely reuses the number.
    std::mutex m_signal;
    pid_t m_pid = 0;
    int m_out = -1;
    int m_err = -1;
    std::atomic<bool> m_timedOut{false};
};
