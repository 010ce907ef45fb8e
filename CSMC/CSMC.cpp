/*
 * Reads values from the System Management Controller by four-character key. A read takes the
 * connection's lock, opens the driver if needed, learns the key's type and size from the cache or
 * from a command 9 call, sends a read call with that size and decodes the returned bytes into a
 * double. The extern functions run under the lock, while the members ending in Locked expect the
 * caller to hold it. Closing drops the driver and the cache together, so a later open starts with
 * neither.
 */
#include "CSMC/CSMC.h"
#include "CSMC/SMCConnection.h"

#include <cstring>

namespace {

uint16_t be16(const uint8_t* b) {
    return uint16_t((b[0] << 8) | b[1]);
}

// The value of a read key by its type and reported size; false for an unknown type or a size
// that does not fit it.
bool decodeValue(uint32_t type, uint32_t size, const uint8_t* b, double* out) {
    switch (type) {
    // Signed big-endian with eight fraction bits: the bytes 19 80 make 6528, and 6528 / 256 gives
    // 25.5. The cast to int16_t comes before the division, so that FF 80 gives -0.5 and not 255.5.
    case smcFourCC("sp78"):
        if (size != 2) return false;
        *out = double(int16_t(be16(b))) / 256.0;
        return true;
    // The low two bits are the fraction and are shifted away: 1F 42 is 8002 and decodes to 2000,
    // not 2000.5.
    case smcFourCC("fpe2"):
        if (size != 2) return false;
        *out = double(be16(b) >> 2);
        return true;
    case smcFourCC("flt "): {
        if (size != 4) return false;
        float f;
        // Taken in host byte order, unlike the integers, which are big-endian.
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

SMCConnection::SMCConnection(SMCDriverFactory driverSource) : m_driverSource(std::move(driverSource)) {}

int SMCConnection::openLocked() {
    if (m_driver) return 1;
    std::shared_ptr<SMCDriver> d = m_driverSource ? m_driverSource() : nullptr;
    if (!d) return 0;
    m_driver = std::move(d);
    return 1;
}

void SMCConnection::closeLocked() {
    m_driver.reset();
    // Lookups stop at the count, so zero forgets every entry without clearing the arrays.
    m_cacheCount = 0;
}

int SMCConnection::callLocked(const SMCParam& in, SMCParam& out) {
    if (!m_driver) return 0;
    // Drivers are promised a zero-filled output. The caller must pass two different records, or
    // this would wipe the request as well.
    out = SMCParam{};
    return m_driver->call(kSMCStructSelector, in, out) == 0 ? 1 : 0;
}

int SMCConnection::keyInfoLocked(uint32_t code, SMCKeyInfo* info) {
    for (int i = 0; i < m_cacheCount; ++i) {
        if (m_cacheKeys[i] == code) {
            *info = m_cacheInfo[i];
            return 1;
        }
    }
    SMCParam in, out;
    in.key = code;
    in.command = kSMCKeyInfo;
    if (!callLocked(in, out) || out.result != 0) return 0;
    *info = out.keyInfo;
    // Once the cache is full, further keys are still answered, but the driver is asked each time.
    if (m_cacheCount < kCacheSize) {
        m_cacheKeys[m_cacheCount] = code;
        m_cacheInfo[m_cacheCount] = out.keyInfo;
        ++m_cacheCount;
    }
    return 1;
}

int SMCConnection::describeLocked(const char* key, uint32_t* code, SMCKeyInfo* info) {
    if (!openLocked()) return 0;
    *code = csmc::keyCode(key);
    if (!keyInfoLocked(*code, info)) return 0;
    // A call record carries at most 32 value bytes, so other sizes are refused before a read or
    // write uses them.
    return info->dataSize >= 1 && info->dataSize <= 32 ? 1 : 0;
}

int SMCConnection::cachedKeyCount() {
    std::lock_guard g(m_mutex);
    return m_cacheCount;
}

int csmc::decode(uint32_t type, uint32_t size, const uint8_t* bytes, double* out) {
    return decodeValue(type, size, bytes, out) ? 1 : 0;
}

uint32_t csmc::keyCode(const char* key) {
    return smcFourCC(key);
}

extern "C" int smc_open(SMCConnection* c) {
    if (!c) return 0;
    std::lock_guard g(c->mutex());
    return c->openLocked();
}

extern "C" void smc_close(SMCConnection* c) {
    if (!c) return;
    std::lock_guard g(c->mutex());
    c->closeLocked();
}

extern "C" int smc_read(SMCConnection* c, const char* key, double* out) {
    if (!c || !key || !out) return 0;
    std::lock_guard g(c->mutex());
    uint32_t code = 0;
    SMCKeyInfo info;
    if (!c->describeLocked(key, &code, &info)) return 0;
    SMCParam in, res;
    in.key = code;
    in.keyInfo.dataSize = info.dataSize;
    in.command = kSMCReadKey;
    if (!c->callLocked(in, res) || res.result != 0) return 0;
    double v;
    if (!decodeValue(info.dataType, info.dataSize, res.bytes, &v)) return 0;
    *out = v;
    return 1;
}

extern "C" int smc_key_count(SMCConnection* c) {
    double n = 0;
    if (!smc_read(c, kSMCKeyCountKey, &n)) return 0;
    // No controller offers more keys than an int holds; clamp rather than wrap.
    if (n > 2147483647.0) return 2147483647;
    return int(n);
}

extern "C" int smc_key_at(SMCConnection* c, int index, char* out) {
    if (!c || !out) return 0;
    std::lock_guard g(c->mutex());
    if (!c->openLocked()) return 0;
    SMCParam in, res;
    in.command = kSMCKeyAtIndex;
    in.index = index;
    if (!c->callLocked(in, res) || res.result != 0) return 0;
    // Undoes the packing of smcFourCC: 0x234B4559 becomes "#KEY". The buffer is written only after
    // the call has succeeded.
    out[0] = char(res.key >> 24);
    out[1] = char(res.key >> 16);
    out[2] = char(res.key >> 8);
    out[3] = char(res.key);
    out[4] = 0;
    return 1;
}
