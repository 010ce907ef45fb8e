#pragma once
// The only door to the System Management Controller: flat functions, 1 for success and 0 for
// failure (or a count), values through caller-supplied buffers. One connection and one cache of
// key information per process, guarded by one lock, so the monitor queue and the main thread
// (and the fan helper's threads) may call in at any time.
#ifdef __cplusplus
extern "C" {
#endif

// 1 when the connection is open or could be opened now. The driver is the key table named by
// RURODIDA_SMC_TABLE when that variable is set, else the machine's hwmon sensors; 0 when neither
// answers. A failed open leaves the connection closed, so the next call tries again.
int smc_open(void);

// Drops the connection and the key-information cache. The application never calls it (the
// connection lives as long as the process); tests and the fan helper use it to start afresh.
void smc_close(void);

// Reads one key (the first four bytes at `key`) and decodes it into *out. On any failure returns
// 0 and leaves *out untouched, so callers zero it first.
int smc_read(const char* key, double* out);

// The number of keys the controller offers ("#KEY"), 0 when it cannot be read.
int smc_key_count(void);

// The key at a 0-based index: four characters and a NUL into out (at least five bytes).
int smc_key_at(int index, char* out);

#ifdef __cplusplus
}
#endif
