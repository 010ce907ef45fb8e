#pragma once
// The developers' network dump (netDebug): everything the network engines see, as plain text.
#include "Core/History/HistoryStore.h"
#include "Core/Network/ConnectionSampler.h"
#include "Core/Network/NetConnectionDetails.h"
#include "Core/Network/NetInterfaces.h"

#include <QMap>
#include <functional>

namespace NetDebug {

struct Sources {
    std::function<QList<NetInterface>()> interfaces;
    std::function<NetGlobalDetails()> details;
    // Today's per-interface traffic, read on the main thread before the dump starts.
    QMap<QString, HistoryStore::NetTotals> usageToday;
    std::function<QList<ActiveConnection>()> connections;
    std::function<int()> namesCached;
    std::function<std::optional<double>(const QString& host)> ping;
};
// Main thread: the machine's readers and today's usage of the shared history.
Sources systemSources();

// Blocking (a connection listing and two pings): call it off the main thread.
QString dump(const Sources& sources);
// Main thread: when netDebug is on, the dump on a background thread, printed to standard output.
void printIfEnabled();

} // namespace NetDebug
