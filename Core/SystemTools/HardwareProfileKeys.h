#pragma once
// The words of the hardware profile (HardwareProfile.h): the sections and fields of a hardware
// profiler's JSON report, as HardwareProfile builds it from this machine's facts and as the
// computer information and the checkup read it, so a renamed field cannot leave the two apart.
// Fields marked "read only" are ones a profiler's own report may carry and this one does not.
namespace HardwareProfileKeys {

// The top-level sections, each a list of objects.
constexpr const char* kHardwareSection = "SPHardwareDataType"; // one object, the Hardware keys
constexpr const char* kDisplaysSection = "SPDisplaysDataType"; // one object per GPU, the Gpu keys

namespace Hardware {
constexpr const char* kMachineName = "machine_name";   // maker and model, to show
constexpr const char* kMachineModel = "machine_model"; // the model's identifier
constexpr const char* kModelNumber = "model_number";   // read only, where there is no model
constexpr const char* kChipType = "chip_type";
constexpr const char* kCpuType = "cpu_type";                       // read only, where there is no chip type
constexpr const char* kProcessorSpeed = "current_processor_speed"; // "3.20 GHz"
// Physical cores: a number, or a text that starts "proc ".
constexpr const char* kNumberProcessors = "number_processors";
constexpr const char* kPhysicalMemory = "physical_memory"; // "16 GB"
constexpr const char* kBootRomVersion = "boot_rom_version";
constexpr const char* kSerialNumber = "serial_number";
constexpr const char* kActivationLockStatus = "activation_lock_status"; // read only
} // namespace Hardware

namespace Gpu {
constexpr const char* kModel = "sppci_model";
// The memory: its own, else (read only) what it shares with the processor.
constexpr const char* kVram = "spdisplays_vram";
constexpr const char* kVramShared = "spdisplays_vram_shared";
constexpr const char* kCores = "sppci_cores";         // read only
constexpr const char* kDisplays = "spdisplays_ndrvs"; // a list of objects, the Display keys
} // namespace Gpu

// What names a GPU (read only, where there is no model) or a display.
constexpr const char* kName = "_name";

namespace Display {
// "W x H @ RATEHz"; the plain one (read only) where the other is absent.
constexpr const char* kResolution = "_spdisplays_resolution";
constexpr const char* kPlainResolution = "spdisplays_resolution";
constexpr const char* kPixelResolution = "spdisplays_pixelresolution"; // read only
} // namespace Display

} // namespace HardwareProfileKeys
