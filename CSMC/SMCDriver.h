#pragma once
// What stands in the SMC driver's place: the 80-byte call record of the user client's structure
// method, the driver interface that answers it, and the value decoding that drivers share with
// the CSMC functions.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// The 12-byte key information the driver returns for command 9.
struct SMCKeyInfo {
    uint32_t dataSize = 0;
    uint32_t dataType = 0; // four-character code, first character in the most significant byte
    uint8_t dataAttributes = 0;
    uint8_t padding[3] = {0, 0, 0};
};
static_assert(sizeof(SMCKeyInfo) == 12);

// One call record; the same layout serves as input and output. Host (little-endian) order.
struct SMCParam {
    uint32_t key = 0;              // 0: key code; the found key for command 8
    uint8_t versionAndLimit[24]{}; // 4: always zero
    SMCKeyInfo keyInfo;            // 28: size (read/write input), size/type/attributes (command 9 output)
    uint8_t result = 0;            // 40: 0 = success
    uint8_t status = 0;            // 41: never read
    uint8_t command = 0;           // 42: one of SMCCommand
    uint8_t padding = 0;           // 43
    int32_t index = 0;             // 44: command 8 input
    uint8_t bytes[32]{};           // 48: the value, big-endian unless the type says otherwise
};
static_assert(sizeof(SMCParam) == 80);
static_assert(offsetof(SMCParam, keyInfo) == 28 && offsetof(SMCParam, result) == 40 &&
              offsetof(SMCParam, command) == 42 && offsetof(SMCParam, index) == 44 &&
              offsetof(SMCParam, bytes) == 48);

enum SMCCommand : uint8_t {
    kSMCReadKey = 5,
    kSMCWriteKey = 6,
    kSMCKeyAtIndex = 8,
    kSMCKeyInfo = 9,
};
constexpr uint32_t kSMCStructSelector = 2;
// Result byte of a key the controller does not know.
constexpr uint8_t kSMCKeyNotFound = 0x84;
// The key that holds the number of keys the controller offers (ui32); every driver offers it.
constexpr const char* kSMCKeyCountKey = "#KEY";

// Packs four characters into a code, first character most significant ("sp78" = 0x73703738).
constexpr uint32_t smcFourCC(const char* s) {
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) |
           (uint32_t(uint8_t(s[2])) << 8) | uint32_t(uint8_t(s[3]));
}

// A driver answers call records as the controller would. Commands 5 (read), 6 (write), 8 (key at
// index) and 9 (key information) arrive here; the key-table driver records writes, the hwmon
// driver applies them to the fans.
class SMCDriver {
public:
    virtual ~SMCDriver() = default;
    // One structure-method call. Returns 0 when the driver took the call, whatever its outcome
    // (that is in out.result); non-zero when the call itself failed. `out` arrives zero-filled.
    virtual int call(uint32_t selector, const SMCParam& in, SMCParam& out) = 0;
};

// Where a connection gets its driver: asked at each opening until one answers; null is "no
// controller on this machine".
using SMCDriverFactory = std::function<std::shared_ptr<SMCDriver>()>;

namespace csmc {
// The code of the first four bytes at key.
uint32_t keyCode(const char* key);
// A key's value by its type and size as smc_read decodes it; 0 for an unknown type or a size
// that does not fit the type. Drivers use it to understand the bytes of a write.
int decode(uint32_t type, uint32_t size, const uint8_t* bytes, double* out);
} // namespace csmc
