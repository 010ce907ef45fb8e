#pragma once
// The NVMe drives that report SMART health, as the SMART access function needs them: a list of
// controllers in system order, each of which can be opened into an interface that reads the
// SMART / Health log page and the Identify Controller data. On Linux that is /sys/class/nvme and
// the admin ioctls on /dev/nvme*; with RURODIDA_NVME_FIXTURES set, folders of page images
// (nvme0/smart-log.bin, nvme0/identify.bin; a missing file is a failed request, a file named
// open-fails makes the controller refuse to open).
#include "CSMART/CSMARTPages.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

using NvmeSmartInterface = csmart::NvmeSmartInterface;
using NvmeService = csmart::NvmeService;

std::vector<std::unique_ptr<NvmeService>> nvmeServices();

// Page images in one folder, as the fixture mode reads them; tests build drives from these.
std::unique_ptr<NvmeService> nvmeFixtureService(const QString& folder);

} // namespace Platform

// The NVMe SMART access function over the system's drives: fills out[0 … result − 1] (each with
// ok = 1), at most max records; never negative.
extern "C" int csmart_read_all(CSMARTInfo* out, int max);
