#pragma once
// The NVMe SMART record: what the SMART access function (csmart_read_all, which the platform
// layer runs over the system's drives) fills for each SMART-capable drive into the caller's
// array. No state is kept between calls.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CSMARTInfo {
    int32_t ok; // 1 when the SMART log page was read for this record
    char model[41];
    char serial[21];
    char firmware[9];
    uint8_t criticalWarning;
    int32_t temperatureC; // composite temperature in kelvin minus 273
    uint8_t availableSpare;
    uint8_t availableSpareThreshold;
    uint8_t percentageUsed;
    double dataUnitsRead; // units of 1000 × 512 bytes
    double dataUnitsWritten;
    double hostReadCommands;
    double hostWriteCommands;
    double powerCycles;
    double powerOnHours;
    double unsafeShutdowns;
    double mediaErrors;
    double errorLogEntries;
} CSMARTInfo;

#ifdef __cplusplus
}
#endif
