#include "CSMC/CSMC.h"
#include "CSMC/SMCDriver.h"

#include <cstring>

namespace {
// One copy per process. `conn` stands for the user-client handle: non-zero while a driver is open.
uint32_t conn = 0;
std::shared_ptr<SMCDriver> driver;
int cacheCount = 0;
uint32_t cacheKeys[256];
SMCKeyInfo cacheInfo[256];
SMCDriverFactory factory;

std::recursive_mutex& lock() {
    static std::recursive_mutex m;
    return m;
}

void closeLocked() {
    conn = 0;
    driver.reset();
    cacheCount = 0;
}

uint16_t be16(const uint8_t* b) {
    return uint16_t((b[0] << 8) | b[1]);
}

// The value of a read key by its type and reported size; false for an unknown type or a size
// that does not fit it.
bool decodeValue(uint32_t type, uint32_t size, const uint8_t* b, double* out) {
    switch (type) {
    case smcFourCC("sp78"):
        if (size != 2) return false;
        *out = double(int16_t(be16(b))) / 256.0;
        return true;
    case smcFourCC("fpe2"):
        if (size != 2) return false;
        *out = double(be16(b) >> 2);
        return true;
    case smcFourCC("flt "): {
        if (size != 4) return false;
        float f;
        std::memcpy(&f, b, 4);
        *out = double(f);
        return true;
    }
    case smcFourCC("ui16"):
        *out = double(be16(b));
        return true;
    case smcFourCC("ui32"):
        *out =
            double((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]));
        return true;
    case smcFourCC("ui8 "):
        *out = double(b[0]);
        return true;
    case smcFourCC("fp88"):
        if (size != 2) return false;
        *out = double(be16(b)) / 256.0;
        return true;
    case smcFourCC("sp87"):
        if (size != 2) return false;
        *out = double(int16_t(be16(b))) / 128.0;
        return true;
    default:
        return false;
    }
}
} // namespace

std::recursive_mutex& csmc::mutex() {
    return lock();
}

void csmc::setDriverFactory(SMCDriverFactory f) {
    std::lock_guard g(lock());
    factory = std::move(f);
    closeLocked();
}

int csmc::openLocked() {
    if (conn != 0) return 1;
    std::shared_ptr<SMCDriver> d = factory ? factory() : defaultDriver();
    if (!d) return 0;
    driver = std::move(d);
    conn = 1;
    return 1;
}

int csmc::callLocked(const SMCParam& in, SMCParam& out) {
    if (conn == 0 || !driver) return 0;
    out = SMCParam{};
    return driver->call(kSMCStructSelector, in, out) == 0 ? 1 : 0;
}

int csmc::keyInfoLocked(uint32_t code, SMCKeyInfo* info) {
    for (int i = 0; i < cacheCount; ++i) {
        if (cacheKeys[i] == code) {
            *info = cacheInfo[i];
            return 1;
        }
    }
    SMCParam in, out;
    in.key = code;
    in.command = kSMCKeyInfo;
    if (!callLocked(in, out) || out.result != 0) return 0;
    *info = out.keyInfo;
    if (cacheCount <= 255) {
        cacheKeys[cacheCount] = code;
        cacheInfo[cacheCount] = out.keyInfo;
        ++cacheCount;
    }
    return 1;
}

int csmc::cachedKeyCount() {
    std::lock_guard g(lock());
    return cacheCount;
}

int csmc::decode(uint32_t type, uint32_t size, const uint8_t* bytes, double* out) {
    return decodeValue(type, size, bytes, out) ? 1 : 0;
}

uint32_t csmc::keyCode(const char* key) {
    return smcFourCC(key);
}

extern "C" int smc_open(void) {
    std::lock_guard g(lock());
    return csmc::openLocked();
}

extern "C" void smc_close(void) {
    std::lock_guard g(lock());
    closeLocked();
}

extern "C" int smc_read(const char* key, double* out) {
    std::lock_guard g(lock());
    if (!key || !out || !csmc::openLocked()) return 0;
    const uint32_t code = csmc::keyCode(key);
    SMCKeyInfo info;
    if (!csmc::keyInfoLocked(code, &info)) return 0;
    if (info.dataSize < 1 || info.dataSize > 32) return 0;
    SMCParam in, res;
    in.key = code;
    in.keyInfo.dataSize = info.dataSize;
    in.command = kSMCReadKey;
    if (!csmc::callLocked(in, res) || res.result != 0) return 0;
    double v;
    if (!decodeValue(info.dataType, info.dataSize, res.bytes, &v)) return 0;
    *out = v;
    return 1;
}

extern "C" int smc_key_count(void) {
    double n = 0;
    if (!smc_read("#KEY", &n)) return 0;
    // No controller offers more keys than an int holds; clamp rather than wrap.
    if (n > 2147483647.0) return 2147483647;
    return int(n);
}

extern "C" int smc_key_at(int index, char* out) {
    std::lock_guard g(lock());
    if (!out || !csmc::openLocked()) return 0;
    SMCParam in, res;
    in.command = kSMCKeyAtIndex;
    in.index = index;
    if (!csmc::callLocked(in, res) || res.result != 0) return 0;
    out[0] = char(res.key >> 24);
    out[1] = char(res.key >> 16);
    out[2] = char(res.key >> 8);
    out[3] = char(res.key);
    out[4] = 0;
    return 1;
}
