#pragma once
// logind's inhibitor locks: the returned descriptor is the lock, and closing it releases it.
// Without logind (a container, a test) nothing is held.
#include <QString>

namespace Platform {

// Manager.Inhibit(what, who, why, mode) on the system bus; the lock's descriptor, or -1 with
// the bus error in `error` when given (empty when there is no system bus at all).
int takeLogindLock(const QString& what, const QString& who, const QString& why, const QString& mode,
                   int timeoutMs = 2000, QString* error = nullptr);

// Keeps the machine from idle sleep while held: an "idle" lock, released when the object goes.
class IdleInhibitor {
public:
    explicit IdleInhibitor(const QString& why);
    ~IdleInhibitor();
    IdleInhibitor(const IdleInhibitor&) = delete;
    IdleInhibitor& operator=(const IdleInhibitor&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
} // namespace Platform
