#pragma once
// Which SMC driver a program gets, and the application's one connection on it. The choice is
// this layer's: CSMC only ever sees the driver source it is handed.
#include "Platform/SMC/SMCHwmonDriver.h"

#include <QString>
#include <memory>

struct SMCConnection;

namespace Platform {

struct SMCDriverOptions {
    // A key table to answer from instead of the machine: tests and demonstrations.
    QString table = qEnvironmentVariable("RURODIDA_SMC_TABLE");
    // Where the key table appends the writes it takes.
    QString writeLog = qEnvironmentVariable("RURODIDA_SMC_WRITE_LOG");
    SMCHwmonDriver::Options hwmon;
};

// The key table when one is named (a table that cannot be read is no driver: falling back to the
// machine's own sensors would show a test or a demonstration the wrong machine), else hwmon when
// it offers any key, else none.
std::shared_ptr<SMCDriver> smcDriver(const SMCDriverOptions& options);

// The application's connection, for every reader of the SMC in the process: one lock and one
// key cache. Its driver is smcDriver() with the environment's choice, looked for at each opening
// until one answers.
SMCConnection* smcConnection();

} // namespace Platform
