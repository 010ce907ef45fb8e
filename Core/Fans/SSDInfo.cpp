/*
 * Reads the drives' SMART records through the C function csmart_read_all and turns them into
 * SSDInfo values, which work out their verdict and identity when asked. Reading passes through the
 * plain conversion, so that step also runs on records from elsewhere. The texts are copied out of
 * the records, which need not outlive the call.
 */
#include "Core/Fans/SSDInfo.h"
#include "CSMART/CSMART.h"
#include "Platform/Kernel/NvmeDevices.h"

#include <algorithm>
#include <cstring>

namespace {
// The field may be filled to its last byte with no terminating zero, so the length is bounded by
// the array's size.
template <size_t N> QString text(const char (&field)[N]) {
    return QString::fromUtf8(field, int(strnlen(field, N)));
}
} // namespace

QString SSDInfo::id() const {
    return serial.isEmpty() ? model : serial;
}

SSDVerdict SSDInfo::verdict() const {
    // The first match wins, so warnings come before wear: a drive 3 percent worn with a critical
    // warning is "Critical", not "Like New".
    if (criticalWarning != 0)
        return {"Critical", "The drive is reporting a critical warning. Back up your data now."};
    // A threshold of 0 is taken as none given; otherwise a drive reporting 0 for both would be
    // called "Failing".
    if (spareThreshold > 0 && availableSpare <= spareThreshold)
        return {"Failing", "Spare blocks are below the safe threshold. Back up and plan a replacement."};
    if (percentageUsed < 5)
        return {"Like New", "Your SSD has barely been worn. It has almost its entire lifespan left."};
    if (percentageUsed < 30) return {"Healthy", "Normal wear for its age. Nothing to worry about."};
    if (percentageUsed < 70) return {"Used", "Moderate wear. The drive is fine, but keep regular backups."};
    if (percentageUsed < 100) return {"Worn", "Heavy wear. Keep backups current and watch this number."};
    return {"End of Rated Life",
            "The drive has passed its rated endurance. It may keep working, but back up often."};
}

bool SSDInfo::temperatureKnown() const {
    // A drive that leaves the composite temperature at 0 K reads as −273 °C; no working drive is
    // outside this band.
    return temperature >= -40 && temperature <= 150;
}

SSDInfo SSDInfo::from(const CSMARTInfo& r) {
    SSDInfo s;
    s.model = text(r.model);
    s.serial = text(r.serial);
    s.firmware = text(r.firmware);
    s.criticalWarning = r.criticalWarning;
    s.temperature = r.temperatureC;
    s.availableSpare = r.availableSpare;
    s.spareThreshold = r.availableSpareThreshold;
    s.percentageUsed = r.percentageUsed;
    // NVMe counts data in units of 1000 blocks of 512 bytes, so 2000 units are 1.024 GB.
    s.bytesRead = r.dataUnitsRead * 512000.0;
    s.bytesWritten = r.dataUnitsWritten * 512000.0;
    s.readCommands = r.hostReadCommands;
    s.writeCommands = r.hostWriteCommands;
    s.powerCycles = r.powerCycles;
    s.powerOnHours = r.powerOnHours;
    s.unsafeShutdowns = r.unsafeShutdowns;
    s.mediaErrors = r.mediaErrors;
    s.errorLogEntries = r.errorLogEntries;
    return s;
}

QList<SSDInfo> SSDReader::convert(const CSMARTInfo* records, int count) {
    QList<SSDInfo> out;
    for (int i = 0; i < count; ++i)
        out.append(SSDInfo::from(records[i]));
    return out;
}

QList<SSDInfo> SSDReader::readAll() {
    CSMARTInfo records[8];
    // Fields the read does not fill then stay 0 or empty.
    std::memset(records, 0, sizeof records);
    const int n = csmart_read_all(records, 8);
    // A negative count gives an empty list, and one above 8 cannot lead past the array. The 8s
    // here must match its size.
    return convert(records, std::clamp(n, 0, 8));
}
