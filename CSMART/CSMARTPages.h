#pragma once
// The parts of the SMART access function that work on page images, the drive interface they are
// read through, and the walk over a given list of drives. The platform layer implements the
// drives and runs the walk on the system's own (csmart_read_all, Platform/Kernel/NvmeDevices.h).
#include "CSMART/CSMART.h"

#include <QString>
#include <memory>
#include <vector>

namespace csmart {

// One opened drive: the SMART / Health log page and the Identify Controller data.
class NvmeSmartInterface {
public:
    virtual ~NvmeSmartInterface() = default;
    virtual bool readSmartLog(uint8_t* page512) = 0;
    virtual bool readIdentify(uint8_t* page4096) = 0;
};

// A drive that reports SMART health, as the system lists it.
class NvmeService {
public:
    virtual ~NvmeService() = default;
    virtual QString name() const = 0;
    // Null when the drive cannot be opened (no permission, gone).
    virtual std::unique_ptr<NvmeSmartInterface> open() = 0;
};

} // namespace csmart

// SMART / Health log (512 bytes) into the health fields; sets ok.
void csmart_fill_smart(CSMARTInfo* info, const uint8_t* log);
// Identify Controller data (4096 bytes) into model, serial and firmware.
void csmart_fill_identity(CSMARTInfo* info, const uint8_t* identify);
// A fixed-width identity field into a NUL-terminated text without padding (out: width + 1 bytes).
void csmart_copy_text(char* out, const uint8_t* field, int width);
// Fills out[0 … result − 1] from the drives in their order, at most max records; a drive whose
// SMART page cannot be read leaves no record.
int csmart_read_services(std::vector<std::unique_ptr<csmart::NvmeService>>& services, CSMARTInfo* out,
                         int max);
