#pragma once
// The names of the kernel facts the system-information stand-in answers in the other platform's
// naming (LinuxSystemInfo.h) and its callers ask for, so the two cannot drift apart.
namespace Platform::SysctlNames {
constexpr const char* kCpuBrand = "machdep.cpu.brand_string";   // the processor's model name
constexpr const char* kModel = "hw.model";                      // the machine's product name
constexpr const char* kCpuFrequencyMax = "hw.cpufrequency_max"; // hertz
constexpr const char* kOsVersion = "kern.osversion";            // the kernel's release
} // namespace Platform::SysctlNames
