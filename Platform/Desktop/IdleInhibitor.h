#pragma once
// Keeps the machine from idle sleep while held: a logind "idle" inhibitor lock, released when
// the object goes away. Without logind (a container, a test) it holds nothing and says so.
#include <QString>

namespace Platform {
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
