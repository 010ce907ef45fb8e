#include "Platform/SMC/SMCDrivers.h"
#include "CSMC/SMCConnection.h"
#include "Platform/SMC/SMCKeyTableDriver.h"

std::shared_ptr<SMCDriver> Platform::smcDriver(const SMCDriverOptions& options) {
    if (!options.table.isEmpty())
        return SMCKeyTableDriver::fromFile(options.table, nullptr, options.writeLog);
    return SMCHwmonDriver::open(options.hwmon);
}

SMCConnection* Platform::smcConnection() {
    // Lives as long as the process, like the controller connection it stands for.
    static SMCConnection* connection = new SMCConnection([] { return smcDriver({}); });
    return connection;
}
