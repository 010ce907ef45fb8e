#pragma once
// The fan helper's write side of the SMC: one key written from a double, encoded in the key's
// own data type. Only the helper writes; the application never links a caller of these.
#include "CSMC/CSMC.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Writes one key (the first four bytes at `key`) through the connection's driver, with its lock
// and key cache. 1 when the SMC accepted the write, 0 on any failure: no SMC, unknown key, a type
// or size it cannot encode, a value the type cannot hold.
int smc_write(SMCConnection* connection, const char* key, double value);

// Encodes value for a key of the given type code and size into bytes (at least 32). 1 on
// success; 0 for an unsupported type or size, a value that is not finite, or one out of range.
int smc_encode(uint32_t type, uint32_t size, double value, uint8_t* bytes);

#ifdef __cplusplus
}
#endif
