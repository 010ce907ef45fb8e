#include "Views/History/HistoryPageModel.h"

#include "Core/Base/ChartRecords.h"
#include "Core/Base/Fmt.h"
#include "Core/History/HistoryPeriod.h"
#include "Core/History/HistoryStore.h"

#include <algorithm>
#include <functional>

namespace {
using Point = HistoryStore::Point;

QVariant samplesOf(const QList<Point>& points, const std::function<double(const Point&)>& value,
                   const std::function<bool(const Point&)>& keep = {}) {
    QList<LineSample> out;
    out.reserve(points.size());
    for (const Point& p : points) {
        if (keep && !keep(p)) continue;
        LineSample s;
        s.date = p.dateTime();
        s.value = value(p);
        out.append(s);
    }
    return QVariant::fromValue(out);
}
} // namespace

HistoryPageModel::HistoryPageModel(QObject* parent) : HistoryPageModel(&HistoryStore::shared(), parent) {}

HistoryPageModel::HistoryPageModel(HistoryStore* store, QObject* parent)
    : QObject(parent), m_store(store), m_range(HistoryPeriods::rawValue(HistoryPeriod::day)) {
    connect(m_store, &HistoryStore::pointsChanged, this, &HistoryPageModel::refresh);
    refresh();
}

void HistoryPageModel::setRange(const QString& r) {
    if (r == m_range || !HistoryPeriods::fromRaw(r)) return;
    m_range = r;
    emit rangeChanged();
    refresh();
}

QStringList HistoryPageModel::ranges() const {
    QStringList out;
    for (HistoryPeriod p : HistoryPeriods::all())
        out << HistoryPeriods::rawValue(p);
    return out;
}

QString HistoryPageModel::subtitle() const {
    return HistoryPeriods::subtitle(m_store->retentionDays());
}

void HistoryPageModel::refresh() {
    const HistoryStore& store = *m_store;
    const double span = HistoryPeriods::span(HistoryPeriods::fromRaw(m_range).value_or(HistoryPeriod::day));
    const double since = store.nowSeconds() - span;
    const QList<Point> points = store.points(since, 400);
    const HistoryStore::TrafficTotals totals = store.totals(since);

    m_hasHistory = points.size() > 1;
    m_downloaded = Fmt::bytes(totals.down, 1);
    m_uploaded = Fmt::bytes(totals.up, 1);
    m_written = Fmt::bytes(totals.written, 1);
    double cpu = 0, hottest = 0;
    bool battery = false;
    for (const Point& p : points) {
        cpu += p.cpu;
        hottest = std::max(hottest, p.cpuTemp);
        battery = battery || p.battery >= 0;
    }
    m_averageCpu = Fmt::percent(points.isEmpty() ? 0 : cpu / double(points.size()), 0);
    m_hottest = hottest > 0 ? Fmt::temp(hottest, 0) : QString();
    m_hottestLevel = HistoryPeriods::hottestLevel(hottest);
    m_showTemperature = hottest > 0;
    m_showBattery = battery;

    m_cpu = samplesOf(points, [](const Point& p) { return p.cpu * 100; });
    m_memory = samplesOf(points, [](const Point& p) { return p.memory * 100; });
    // Byte charts read in the unit their largest minute calls for: 348 bytes a minute is "348 B",
    // not "0.00 MB"; five gigabytes is "5 GB", not "5000 MB".
    double traffic = 0, written = 0;
    for (const Point& p : points) {
        traffic = std::max({traffic, p.down, p.up});
        written = std::max(written, p.write);
    }
    const Fmt::ByteScale net = Fmt::byteScale(traffic), disk = Fmt::byteScale(written);
    m_networkUnit = net.unit;
    m_writesUnit = disk.unit;
    m_down = samplesOf(points, [&](const Point& p) { return p.down / net.divisor; });
    m_up = samplesOf(points, [&](const Point& p) { return p.up / net.divisor; });
    m_writes = samplesOf(points, [&](const Point& p) { return p.write / disk.divisor; });
    m_temperature = samplesOf(points, [](const Point& p) { return p.cpuTemp; });
    m_battery = samplesOf(
        points, [](const Point& p) { return p.battery * 100; },
        [](const Point& p) { return p.battery >= 0; });

    m_topApps.clear();
    const QList<HistoryStore::AppTotal> top = store.topApps(since);
    const double reference = top.isEmpty() ? 1 : std::max(1.0, top.first().cpuSeconds);
    for (qsizetype i = 0; i < std::min<qsizetype>(10, top.size()); ++i)
        m_topApps.append(QVariantMap{{"name", top[i].name},
                                     {"fraction", top[i].cpuSeconds / reference},
                                     {"cpu", HistoryPeriods::formatCPU(top[i].cpuSeconds)},
                                     {"peak", QStringLiteral("peak %1").arg(Fmt::mem(top[i].peakMemory))}});
    emit changed();
}
