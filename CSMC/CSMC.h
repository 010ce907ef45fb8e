#pragma once
// The only door to the System Management Controller: flat functions, 1 for success and 0 for
// failure (or a count), values through caller-supplied buffers. Every call names the connection
// it goes through: the driver that connection opened, its one cache of key information and its
// one lock, so the monitor queue and the main thread (and the fan helper's threads) may call in
// at any time. A program keeps one connection for its whole life (the application's comes from
// Platform/SMC/SMCDrivers.h); a null connection fails every call.
#ifdef __cplusplus
extern "C" {
#endif

typedef struct SMCConnection SMCConnection;

// 1 when the connection is open or could be opened now through the driver source it was made
// with; 0 when that source offers no driver. A failed open leaves the connection closed, so the
// next call tries again.
int smc_open(SMCConnection* connection);

// Drops the driver and the key-information cache. The application never calls it (its
// connection lives as long as the process); the fan helper uses it to start afresh.
void smc_close(SMCConnection* connection);

// Reads one key (the first four bytes at `key`) and decodes it into *out. On any failure returns
// 0 and leaves *out untouched, so callers zero it first.
int smc_read(SMCConnection* connection, const char* key, double* out);

// The number of keys the controller offers ("#KEY"), 0 when it cannot be read.
int smc_key_count(SMCConnection* connection);

// The key at a 0-based index: four characters and a NUL into out (at least five bytes).
int smc_key_at(SMCConnection* connection, int index, char* out);

#ifdef __cplusplus
}
#endif
