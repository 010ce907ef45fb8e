/*
 * Rebuilds the traffic card's lines, time window and captions from the monitor's recent samples
 * and the stored history. refresh() leaves the choice of source to trafficData(), copies its
 * result into the members and then emits changed() once.
 */
#include "NetworkTrafficCard.h"

#include "Core/Base/Fmt.h"
#include "Core/History/HistoryStore.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Network/NetworkPage.h"

using namespace NetworkPage;

namespace {
double nowSeconds() {
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}
} // namespace

// `range` is used directly as an index into allRanges, so it must be a valid one.
void NetworkTrafficCard::refresh(const SystemMonitor& monitor, int range) {
    const TrafficRange r = allRanges[range];
    const HistoryStore& history = HistoryStore::shared();
    // History is passed as a function, so trafficData() decides whether and how far back to read.
    const TrafficData d = trafficData(
        r, nowSeconds(), monitor.downHistory().values, monitor.upHistory().values, monitor.interval(),
        [&history](double since, int max) { return history.points(since, max); });
    m_down = QVariant::fromValue(d.series.down);
    m_up = QVariant::fromValue(d.series.up);
    m_windowStart = dateOf(d.windowStart);
    m_windowEnd = dateOf(d.windowEnd);
    // A range without a gap limit is stored as 0.
    m_maxGap = trafficMaxGap(r, monitor.interval()).value_or(0);
    m_rangeNote = d.rangeNote;
    m_trafficFootnote = d.footnote;
    // Only downloads count: samples of 200, 900 and 400 give 900, and an idle window leaves the
    // text empty.
    double largest = 0;
    for (const LineSample& s : d.series.down)
        largest = std::max(largest, s.value);
    m_busiest = largest > 0 ? QStringLiteral("Busiest moment %1 down").arg(Fmt::rate(largest)) : QString();
    emit changed();
}
