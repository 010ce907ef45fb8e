#pragma once
// One connection to the SMC: the driver it opened, the lock every CSMC function holds and the
// cache of key information, together with the pieces a function built on them (the fan helper's
// smc_write) shares. The driver comes from the source the connection was made with, asked again
// while none has answered.
#include "CSMC/SMCDriver.h"

#include <cstdint>
#include <memory>
#include <mutex>

struct SMCConnection {
public:
    explicit SMCConnection(SMCDriverFactory driverSource);
    SMCConnection(const SMCConnection&) = delete;
    SMCConnection& operator=(const SMCConnection&) = delete;

    // Every CSMC function holds this lock for its whole run. It is recursive so that a function
    // built on the pieces below can hold it across its steps.
    std::recursive_mutex& mutex() { return m_mutex; }
    // The opening step (caller holds the lock): 1 when the connection is open or opened now.
    int openLocked();
    void closeLocked();
    // One call on the open connection (caller holds the lock and has opened). 1 when the driver
    // took the call; the caller still checks out.result.
    int callLocked(const SMCParam& in, SMCParam& out);
    // The key's information from the cache, or asked of the driver (command 9) and appended
    // while the cache has room. 1 on success; a failed request caches nothing.
    int keyInfoLocked(uint32_t code, SMCKeyInfo* info);
    // The steps a read and a write share (caller holds the lock): open, the key's code and its
    // information. 0 when there is no driver, the key is unknown or its size is outside 1 … 32.
    int describeLocked(const char* key, uint32_t* code, SMCKeyInfo* info);
    // Number of cache entries in use (0 … 256).
    int cachedKeyCount();

private:
    static constexpr int kCacheSize = 256;

    std::recursive_mutex m_mutex;
    SMCDriverFactory m_driverSource;
    std::shared_ptr<SMCDriver> m_driver; // set while the connection is open
    int m_cacheCount = 0;
    uint32_t m_cacheKeys[kCacheSize] = {};
    SMCKeyInfo m_cacheInfo[kCacheSize];
};
