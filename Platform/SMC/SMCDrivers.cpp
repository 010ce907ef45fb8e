#include "CSMC/SMCDriver.h"
#include "Platform/SMC/SMCHwmonDriver.h"
#include "Platform/SMC/SMCKeyTableDriver.h"

#include <QString>

std::shared_ptr<SMCDriver> csmc::defaultDriver() {
    const QString table = qEnvironmentVariable("RURODIDA_SMC_TABLE");
    // A table that was asked for and cannot be read is no driver: falling back to the machine's
    // own sensors would show a test or a demonstration the wrong machine.
    if (!table.isEmpty()) return SMCKeyTableDriver::fromFile(table);
    return SMCHwmonDriver::open();
}
