/*
 * Turns running totals per app into increments for a recorder, keeping the last totals by name. An
 * app's first appearance sets only a baseline, so totals of 100, 130, 20 and 50 record 30 at the
 * second call, nothing at the third and 30 at the fourth.
 */
#include "Core/Network/AppNetTracker.h"

AppNetTracker::AppNetTracker(Record record) : m_record(std::move(record)) {
    if (!m_record)
        m_record = [](const QList<HistoryStore::AppTraffic>& t) {
            HistoryStore::shared().recordAppNetwork(t);
        };
}

AppNetTracker& AppNetTracker::shared() {
    static AppNetTracker* t = new AppNetTracker;
    return *t;
}

void AppNetTracker::ingest(const QList<AppTraffic>& apps) {
    QList<HistoryStore::AppTraffic> increments;
    for (const AppTraffic& app : apps) {
        const auto it = m_last.constFind(app.name);
        // A total that went back means the sampler started counting anew: only a new baseline.
        if (it != m_last.constEnd() && it->down <= app.totalDown && it->up <= app.totalUp)
            increments << HistoryStore::AppTraffic{app.name, app.totalDown - it->down, app.totalUp - it->up};
        m_last.insert(app.name, {app.totalDown, app.totalUp});
    }
    // Called even when there are no increments, so a recorder must accept an empty list.
    m_record(increments);
}
