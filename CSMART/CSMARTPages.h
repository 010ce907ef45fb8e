#pragma once
// The parts of the SMART access function that work on page images, and the walk over a given
// list of drives; csmart_read_all runs them on the system's drives.
#include "CSMART/CSMART.h"
#include "Platform/Kernel/NvmeDevices.h"

#include <memory>
#include <vector>

// SMART / Health log (512 bytes) into the health fields; sets ok.
void csmart_fill_smart(CSMARTInfo* info, const uint8_t* log);
// Identify Controller data (4096 bytes) into model, serial and firmware.
void csmart_fill_identity(CSMARTInfo* info, const uint8_t* identify);
// A fixed-width identity field into a NUL-terminated text without padding (out: width + 1 bytes).
void csmart_copy_text(char* out, const uint8_t* field, int width);
int csmart_read_services(std::vector<std::unique_ptr<Platform::NvmeService>>& services, CSMARTInfo* out,
                         int max);
