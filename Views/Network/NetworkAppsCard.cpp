/*
 * Builds the rows for live per-app traffic and for the daily and weekly totals. Each refresh
 * rebuilds all three lists from the monitor and the history store, then signals once, so bindings
 * see them change together.
 */
#include "NetworkAppsCard.h"

#include "Core/Base/Fmt.h"
#include "Core/History/HistoryStore.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Network/AppIdentity.h"
#include "Core/Network/NetworkPage.h"
#include "Core/Processes/AppNetworkMonitor.h"

using namespace NetworkPage;

// `sort` indexes allSorts directly, so the caller must pass a valid position. Without an app
// monitor the live list is empty and the card counts as still measuring.
void NetworkAppsCard::refresh(SystemMonitor& monitor, int sort, bool sortUp) {
    const QList<AppTraffic> all = monitor.appNetwork() ? monitor.appNetwork()->apps() : QList<AppTraffic>{};
    m_appsMeasuring = !(monitor.appNetwork() && monitor.appNetwork()->measured());
    const QList<AppTraffic> shown = sortedApps(all, allSorts[sort], sortUp);
    const double top = barTop(shown);
    m_nowRows.clear();
    for (const AppTraffic& a : shown) {
        std::optional<AppIdentityInfo> id;
        // The first process stands for the whole app; an app without one keeps its raw name and
        // gets no icon.
        if (!a.pids.isEmpty()) id = AppIdentity::name(a.pids.first(), a.name);
        m_nowRows << QVariantMap{{"name", id ? id->name : a.name},
                                 {"iconPath", id ? id->iconPath.value_or(QString()) : QString()},
                                 {"downFraction", std::min(1.0, a.downRate / top)},
                                 {"upFraction", std::min(1.0, a.upRate / top)},
                                 {"down", Fmt::rate(a.downRate)},
                                 {"up", Fmt::rate(a.upRate)},
                                 {"totalDown", Fmt::bytes(a.totalDown, 1)},
                                 {"totalUp", Fmt::bytes(a.totalUp, 1)}};
    }
    auto daily = [](int days) {
        const QList<HistoryStore::AppTrafficTotal> list = HistoryStore::shared().topNetApps(days, 10);
        // Bars are relative to the first entry: if it totals 800 bytes, an app with 200 gets 0.25.
        // The minimum of 1 avoids dividing by zero when the totals are zero.
        const double top = list.isEmpty() ? 1 : std::max(1.0, list.first().down + list.first().up);
        QVariantList rows;
        for (const HistoryStore::AppTrafficTotal& e : list)
            rows << QVariantMap{
                {"name", e.name},
                {"fraction", std::min(1.0, (e.down + e.up) / top)},
                {"total", Fmt::bytes(e.down + e.up, 1)},
                {"split", QStringLiteral("↓ %1 · ↑ %2").arg(Fmt::bytes(e.down, 1), Fmt::bytes(e.up, 1))}};
        return rows;
    };
    m_todayRows = daily(1);
    m_weekRows = daily(7);
    emit changed();
}
