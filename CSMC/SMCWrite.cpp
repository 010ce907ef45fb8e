/*
 * Encodes a double into a key's own data type and writes it to the controller. smc_write asks the
 * connection for the key's type and size, has smc_encode check and convert the value, and only
 * then calls the driver, so a refused value never reaches it.
 */
#include "CSMC/SMCWrite.h"

#include "CSMC/SMCConnection.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void putBigEndian(uint8_t* bytes, uint64_t v, int width) {
    for (int i = 0; i < width; ++i)
        bytes[i] = uint8_t(v >> (8 * (width - 1 - i)));
}

} // namespace

extern "C" int smc_encode(uint32_t type, uint32_t size, double value, uint8_t* bytes) {
    // Truncating a value that is not a number, or one past the type's range, would put an
    // arbitrary or wrapped number into the controller: such a write is refused instead.
    if (!std::isfinite(value)) return 0;
    const double t = std::trunc(value);
    switch (type) {
    case smcFourCC("fpe2"): {
        if (size != 2) return 0;
        // Negative values become 0 here, while the integer types refuse them from -1 down. Two
        // fraction bits leave 14 for the number, hence the limit of 16383. For example, 1500.7 is
        // truncated to 1500, and 1500 * 4 = 6000 is stored as 17 70.
        const double n = std::max(0.0, t);
        if (n > 16383) return 0;
        putBigEndian(bytes, uint64_t(n) * 4, 2);
        return 1;
    }
    case smcFourCC("flt "): {
        if (size != 4) return 0;
        const float f = float(value);
        // A finite double such as 1e39 is too large for a float and turns into infinity, so
        // finiteness is checked again after narrowing.
        if (!std::isfinite(f)) return 0;
        std::memcpy(bytes, &f, 4);
        return 1;
    }
    case smcFourCC("ui8 "):
        if (size != 1 || t < 0 || t > 0xFF) return 0;
        bytes[0] = uint8_t(t);
        return 1;
    case smcFourCC("ui16"):
        if (size != 2 || t < 0 || t > 0xFFFF) return 0;
        putBigEndian(bytes, uint64_t(t), 2);
        return 1;
    case smcFourCC("ui32"):
        if (size != 4 || t < 0 || t > 0xFFFFFFFFu) return 0;
        putBigEndian(bytes, uint64_t(t), 4);
        return 1;
    default:
        return 0;
    }
}

extern "C" int smc_write(SMCConnection* c, const char* key, double value) {
    if (!c || !key) return 0;
    std::lock_guard guard(c->mutex());
    uint32_t code = 0;
    SMCKeyInfo info;
    if (!c->describeLocked(key, &code, &info)) return 0;
    SMCParam in;
    in.key = code;
    in.command = kSMCWriteKey;
    in.keyInfo.dataSize = info.dataSize;
    if (!smc_encode(info.dataType, info.dataSize, value, in.bytes)) return 0;
    SMCParam out;
    if (!c->callLocked(in, out) || out.result != 0) return 0;
    return 1;
}
