/*
 * A drive is identified by its serial number, or by its model when the serial is empty; the other
 * functions return empty results.
 */
#include "Core/SSDInfo.h"
#include "CSMART/CSMART.h"

QString SSDInfo::id() const {
    return serial.isEmpty() ? model : serial;
}
SSDVerdict SSDInfo::verdict() const {
    return {};
}
bool SSDInfo::temperatureKnown() const {
    return false;
}
SSDInfo SSDInfo::from(const CSMARTInfo&) {
    return {};
}
QList<SSDInfo> SSDReader::readAll() {
    return {};
}
QList<SSDInfo> SSDReader::convert(const CSMARTInfo*, int) {
    return {};
}
