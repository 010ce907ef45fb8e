#pragma once
// The NVMe SMART access function: one call fills one fixed-size record per SMART-capable drive
// into the caller's array and returns how many it filled. No state is kept between calls.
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

// Fills out[0 … result − 1] (each with ok = 1), at most max records; never negative.
int csmart_read_all(CSMARTInfo* out, int max);

#ifdef __cplusplus
}
#endif
