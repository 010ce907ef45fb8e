// The history store's usage totals: processor time per app by day and hour, traffic per
// interface and per app by day, their files and their loading.
#include "Core/History/HistoryStore.h"
#include "Core/History/HistoryStoreFiles.h"
#include "Core/Network/NetInterfaces.h"
#include "Platform/Kernel/LinuxSystemInfo.h"

#include <QJsonObject>
#include <cmath>

namespace {
using Totals = HistoryStore::NetTotals;
using Usage = HistoryStore::AppUsage;

// The decoders need every member present and of its type, as the files are written; one that
// is not is the whole file's failure.
bool number(const QJsonObject& o, const char* key, double& out) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble()) return false;
    out = v.toDouble();
    return true;
}

bool decode(const QJsonValue& v, Totals& out) {
    const QJsonObject o = v.toObject();
    return v.isObject() && number(o, "down", out.down) && number(o, "up", out.up);
}
bool decode(const QJsonValue& v, Usage& out) {
    const QJsonObject o = v.toObject();
    return v.isObject() && number(o, "cpuSeconds", out.cpuSeconds) && number(o, "peakMemory", out.peakMemory);
}
bool decode(const QJsonValue& v, double& out) {
    out = v.toDouble();
    return v.isDouble();
}
template <class T> bool decode(const QJsonValue& v, QMap<QString, T>& out) {
    if (!v.isObject()) return false;
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!decode(it.value(), out[it.key()])) return false;
    return true;
}

QJsonValue encode(const Totals& t) {
    return QJsonObject{{"down", t.down}, {"up", t.up}};
}
QJsonValue encode(const Usage& u) {
    return QJsonObject{{"cpuSeconds", u.cpuSeconds}, {"peakMemory", u.peakMemory}};
}
QJsonValue encode(double d) {
    return d;
}
template <class T> QJsonValue encode(const QMap<QString, T>& m) {
    QJsonObject o;
    for (auto it = m.begin(); it != m.end(); ++it)
        o.insert(it.key(), encode(it.value()));
    return o;
}

// Reads one map file; a file of the wrong shape is kept aside and the map stays empty.
template <class T> bool loadMap(JsonStore::File& file, QMap<QString, T>& out) {
    const JsonStore::LoadResult r = file.load();
    if (!r.ok()) return false;
    QMap<QString, T> decoded;
    if (!r.document.isObject() || !decode(QJsonValue(r.document.object()), decoded)) {
        file.setAside();
        return false;
    }
    out = decoded;
    return true;
}

template <class T> void dropBefore(QMap<QString, T>& m, const QString& key) {
    m.erase(m.begin(), m.lowerBound(key));
}

template <class T> void writeMap(const JsonStore::File& file, const QMap<QString, T>& m) {
    file.write(QJsonDocument(encode(m).toObject())); // a failure is tried again at the next save
}

qint64 wholeSeconds(double t) {
    return qint64(std::floor(t));
}
} // namespace

void HistoryStore::loadUsage(double cutoff) {
    const QString dayCut = m_local.dayKey(cutoff);
    if (loadMap(m_files->appUsage, m_appUsage)) dropBefore(m_appUsage, dayCut);
    if (loadMap(m_files->appHours, m_hourlyAppUsage)) dropBefore(m_hourlyAppUsage, m_local.hourKey(cutoff));

    const JsonStore::LoadResult r = m_files->netUsage.load();
    if (r.ok()) {
        const QJsonObject o = r.document.object();
        NetUsage decoded;
        const QJsonValue lastDay = o.value("lastDay");
        if (r.document.isObject() && decode(o.value("days"), decoded.days) &&
            decode(o.value("last"), decoded.last) && lastDay.isString()) {
            decoded.lastDay = lastDay.toString();
            // Interface days are kept for 90 days whatever the minutes' retention.
            dropBefore(decoded.days, m_local.dayKey(nowSeconds() - 7776000.0));
            m_netUsage = decoded;
        } else {
            m_files->netUsage.setAside();
        }
    }
    if (loadMap(m_files->appNetwork, m_netAppUsage)) dropBefore(m_netAppUsage, dayCut);
}

void HistoryStore::recordApps(const QList<AppSample>& groups, double interval) {
    if (!(interval > 0)) return;
    const double now = nowSeconds();
    const QString day = m_local.dayKey(now);
    const QString hour = m_local.hourKey(now);
    // In place: a copy of the day's map would be a deep one at the first write, every tick.
    QMap<QString, AppUsage>& dayMap = m_appUsage[day];
    QMap<QString, double>& hourMap = m_hourlyAppUsage[hour];
    const double cores =
        m_options.cores > 0 ? m_options.cores : std::max(1, Platform::activeProcessorCount());
    for (const AppSample& g : groups) {
        if (!(cores * g.cpu > 0.5 || g.memory > 200000000.0)) continue;
        const double seconds = cores * g.cpu / 100.0 * interval;
        AppUsage& u = dayMap[g.name];
        u.cpuSeconds += seconds;
        u.peakMemory = std::max(u.peakMemory, g.memory);
        hourMap[g.name] += seconds;
    }
    if (wholeSeconds(now) % 120 < qint64(std::max(2.0, interval))) writeAppFiles();
}

void HistoryStore::writeAppFiles() {
    writeMap(m_files->appUsage, m_appUsage);
    writeMap(m_files->appHours, m_hourlyAppUsage);
}

void HistoryStore::save() {
    writeAppFiles();
    saveNet();
}

void HistoryStore::recordInterfaces(const QList<InterfaceCounter>& counters) {
    const double now = nowSeconds();
    const QString today = m_local.dayKey(now);
    bool counted = false;
    const bool sameDay = m_netUsage.lastDay == today;
    for (const InterfaceCounter& c : counters) {
        const NetTotals cur{double(c.inBytes), double(c.outBytes)};
        const auto prev = m_netUsage.last.constFind(c.name);
        if (sameDay && prev != m_netUsage.last.constEnd() && prev->down <= cur.down && prev->up <= cur.up) {
            NetTotals& t = m_netUsage.days[today][c.name];
            t.down += cur.down - prev->down;
            t.up += cur.up - prev->up;
            counted = true;
        }
        m_netUsage.last.insert(c.name, cur);
    }
    if (sameDay) {
        // The same save window as the app totals: a tick longer than two seconds can otherwise
        // step over the two seconds in every two minutes for a whole day.
        if (counted && wholeSeconds(now) % 120 < qint64(std::max(2.0, m_interval))) saveNet();
    } else {
        m_netUsage.lastDay = today;
        saveNet();
    }
}

void HistoryStore::recordAppNetwork(const QList<AppTraffic>& traffic) {
    const auto moved = [](const AppTraffic& a) { return a.down > 0 || a.up > 0; };
    if (std::none_of(traffic.begin(), traffic.end(), moved)) return;
    const QString today = m_local.dayKey(nowSeconds());
    QMap<QString, NetTotals> day = m_netAppUsage.value(today);
    for (const AppTraffic& a : traffic) {
        if (!moved(a)) continue;
        NetTotals& t = day[a.name];
        t.down += a.down;
        t.up += a.up;
    }
    m_netAppUsage.insert(today, day);
}

void HistoryStore::saveNet() {
    QJsonObject o{{"days", encode(m_netUsage.days)},
                  {"last", encode(m_netUsage.last)},
                  {"lastDay", m_netUsage.lastDay}};
    m_files->netUsage.write(QJsonDocument(o));
    writeMap(m_files->appNetwork, m_netAppUsage);
}
