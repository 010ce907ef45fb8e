// One listening-ports load, as the Ports & Dev Servers screen runs it, for timing beside ss:
//   PortsLoadDriver  — prints the rows found and how many processes they belong to.
#include "Core/SystemTools/Ports.h"

#include <QElapsedTimer>
#include <QSet>
#include <cstdio>

int main() {
    QElapsedTimer t;
    t.start();
    const QList<ListeningPort> rows = Ports::load();
    const qint64 us = t.nsecsElapsed() / 1000;
    QSet<int> pids;
    for (const ListeningPort& r : rows)
        pids.insert(r.pid);
    std::printf("%lld rows, %lld processes, load %lld us\n", (long long)rows.size(), (long long)pids.size(),
                (long long)us);
    return 0;
}
