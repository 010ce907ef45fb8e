#pragma once
// Per-app traffic into the history: the per-process sampler's running totals turned into the
// bytes since the previous call, added to the day's per-app totals.
#include "Core/History/HistoryStore.h"
#include "Core/Processes/AppNetworkMonitor.h"

#include <QHash>
#include <functional>

class AppNetTracker {
public:
    using Record = std::function<void(const QList<HistoryStore::AppTraffic>&)>;
    // Default: the shared history store.
    explicit AppNetTracker(Record record = {});
    static AppNetTracker& shared();

    // Main thread.
    void ingest(const QList<AppTraffic>& apps);
    const QHash<QString, HistoryStore::NetTotals>& last() const { return m_last; }

private:
    Record m_record;
    QHash<QString, HistoryStore::NetTotals> m_last;
};
