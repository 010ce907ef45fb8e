/*
 * Reports no hwmon access: open gives null, call answers 1 leaving its output untouched, and
 * layout is empty.
 */
#include "Platform/SMCHwmonDriver.h"

void setHwmonFanWriter(HwmonFanWriter) {}
std::shared_ptr<SMCHwmonDriver> SMCHwmonDriver::open() {
    return nullptr;
}
SMCHwmonDriver::SMCHwmonDriver(QList<Key> keys) : m_keys(std::move(keys)) {}
int SMCHwmonDriver::call(uint32_t, const SMCParam&, SMCParam&) {
    return 1;
}
QList<SMCHwmonDriver::Key> SMCHwmonDriver::layout(const QString&) {
    return {};
}
