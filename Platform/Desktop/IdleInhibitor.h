#pragma once
// logind's inhibitor locks: the returned descriptor is the lock, and closing it releases it.
// Without logind (a container, a test) nothing is held.
#include <QString>
#include <memory>

namespace Platform {

// Manager.Inhibit(what, who, why, mode) on the system bus; the lock's descriptor, or -1 with
// the bus error in `error` when given (empty when there is no system bus at all).
int takeLogindLock(const QString& what, const QString& who, const QString& why, const QString& mode,
                   int timeoutMs = 2000, QString* error = nullptr);

// Keeps the machine from idle sleep while held: an "idle" lock, released when the object goes.
// Asked for without waiting (made and destroyed on a thread with an event loop, the main one):
// the lock is held from logind's answer on, and one that comes after the object went is let go.
class IdleInhibitor {
public:
    explicit IdleInhibitor(const QString& why);
    ~IdleInhibitor();
    IdleInhibitor(const IdleInhibitor&) = delete;
    IdleInhibitor& operator=(const IdleInhibitor&) = delete;
    bool held() const { return *m_fd >= 0; }

private:
    std::shared_ptr<int> m_fd;
};
} // namespace Platform
