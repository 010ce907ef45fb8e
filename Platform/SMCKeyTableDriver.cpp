/*
 * Both factories return null and call answers 1 without recording anything. The write log and the
 * two counters share one mutex, which each reader and the reset take.
 */
#include "Platform/SMCKeyTableDriver.h"

std::shared_ptr<SMCKeyTableDriver> SMCKeyTableDriver::fromFile(const QString&, QString*) {
    return nullptr;
}
std::shared_ptr<SMCKeyTableDriver> SMCKeyTableDriver::fromJson(const QByteArray&, QString*) {
    return nullptr;
}
SMCKeyTableDriver::SMCKeyTableDriver(QList<Entry> entries) : m_entries(std::move(entries)) {}
int SMCKeyTableDriver::call(uint32_t, const SMCParam&, SMCParam&) {
    return 1;
}
QByteArray SMCKeyTableDriver::encode(uint32_t, double) {
    return {};
}
QList<SMCKeyTableDriver::Write> SMCKeyTableDriver::writes() const {
    std::lock_guard g(m_mutex);
    return m_writes;
}
int SMCKeyTableDriver::calls() const {
    std::lock_guard g(m_mutex);
    return m_total;
}
int SMCKeyTableDriver::calls(uint8_t command) const {
    std::lock_guard g(m_mutex);
    // A command with no count reads as 0, and looking it up adds no entry.
    return m_calls.value(command);
}
void SMCKeyTableDriver::resetCounts() {
    std::lock_guard g(m_mutex);
    // The total and the per-command counts go back to zero under one lock; the write log is kept.
    m_calls.clear();
    m_total = 0;
}
