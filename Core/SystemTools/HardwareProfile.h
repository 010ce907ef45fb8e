#pragma once
// This machine's hardware facts in the shape of a hardware profiler's JSON report (hardware and
// displays sections, in the words of HardwareProfileKeys.h), read from DMI, /proc/cpuinfo, the
// memory blocks and the DRM devices.
#include <QString>

namespace HardwareProfile {
struct Options {
    QString sysRoot;  // default: Platform::sysRoot()
    QString procRoot; // default: Platform::procRoot()
};
QString json(const Options& options = {});
// The monitor name and preferred mode ("W x H @ RATEHz") an EDID block describes.
struct EdidFacts {
    QString name;
    int width = 0, height = 0;
    double rate = 0;
};
EdidFacts parseEdid(const QByteArray& edid);
} // namespace HardwareProfile
