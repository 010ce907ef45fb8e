#pragma once
// The NVMe drives that report SMART health, as the SMART access function needs them: a list of
// controllers in system order, each of which can be opened into an interface that reads the
// SMART / Health log page and the Identify Controller data. On Linux that is /sys/class/nvme and
// the admin ioctls on /dev/nvme*; with RURODIDA_NVME_FIXTURES set, folders of page images
// (nvme0/smart-log.bin, nvme0/identify.bin; a missing file is a failed request, a file named
// open-fails makes the controller refuse to open).
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class NvmeSmartInterface {
public:
    virtual ~NvmeSmartInterface() = default;
    virtual bool readSmartLog(uint8_t* page512) = 0;
    virtual bool readIdentify(uint8_t* page4096) = 0;
};

class NvmeService {
public:
    virtual ~NvmeService() = default;
    virtual QString name() const = 0;
    // Null when the drive cannot be opened (no permission, gone).
    virtual std::unique_ptr<NvmeSmartInterface> open() = 0;
};

std::vector<std::unique_ptr<NvmeService>> nvmeServices();

// Page images in one folder, as the fixture mode reads them; tests build drives from these.
std::unique_ptr<NvmeService> nvmeFixtureService(const QString& folder);

} // namespace Platform
