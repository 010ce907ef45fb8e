/*
 * Lists the processes that use each GPU and works out what share of its time each took between two
 * samples. The reader merges the driver's client entries into one record per process and GPU with
 * a cumulative time. The monitor samples every two seconds while at least one observer holds it,
 * and shares() divides each record's growth by the elapsed time. Its baseline is kept from one
 * sample to the next and dropped when the last observer leaves.
 */
#include "Core/Monitor/GPUClientMonitor.h"
#include "Core/Base/Variants.h"
#include "Platform/Kernel/Accelerators.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace {

using Variants::isNumber;

quint64 unsigned64(const QVariant& v) {
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        // Negative numbers and NaN give 0. The cap is the largest double below 2^64; converting
        // anything larger to the integer type would be undefined.
        return d > 0 ? quint64(std::min(d, 18446744073709549568.0)) : 0;
    }
    return v.toULongLong();
}

// Accepts an optional sign and plain digits only, no blanks, and leaves the output untouched on
// failure.
bool parseInt32(const QString& s, qint32* out) {
    if (s.isEmpty()) return false;
    int i = 0;
    if (s[0] == '+' || s[0] == '-') i = 1;
    if (i == s.size()) return false;
    for (int k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    // 2147483647 has ten digits, so anything longer is refused, leading zeros included. Ten digits
    // can still be too large, as 4294967295 is, which the range test below catches.
    if (s.size() - i > 10) return false;
    bool ok = false;
    const qlonglong v = s.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()) return false;
    *out = qint32(v);
    return true;
}

QString trimBlanks(const QString& s) {
    int from = 0, to = s.size();
    while (from < to && (s[from] == ' ' || s[from] == '\t'))
        ++from;
    while (to > from && (s[to - 1] == ' ' || s[to - 1] == '\t'))
        --to;
    return s.mid(from, to - from);
}

} // namespace

QString GPUClient::key() const {
    return key(pid, gpu);
}

// Process 412 on a GPU named "A" gives "412|A". Merging, the baseline and the published shares all
// use this form, so it must stay the same for all of them.
QString GPUClient::key(qint32 pid, const QString& gpu) {
    return QString::number(pid) + "|" + gpu;
}

QVariant GPUClient::apiValue() const {
    // An unknown interface becomes an invalid variant, which stays distinct from an empty text.
    return api ? QVariant(*api) : QVariant();
}

QVariant GPUClient::gpuTimeValue() const {
    return gpuTimeNs ? QVariant(double(*gpuTimeNs)) : QVariant();
}

// Reads "pid 412, Name" as process 412 called "Name". Text without the prefix, a comma or a valid
// number gives nothing, and read() then skips the entry.
std::optional<GPUClientReader::Creator> GPUClientReader::parseCreator(const QVariant& creator) {
    if (creator.typeId() != QMetaType::QString) return std::nullopt;
    const QString text = creator.toString();
    if (!text.startsWith("pid ")) return std::nullopt;
    const QString rest = text.mid(4);
    // The first comma ends the number, so a name may contain commas itself.
    const int comma = rest.indexOf(',');
    if (rest.isEmpty() || comma < 0) return std::nullopt;
    Creator c;
    if (!parseInt32(rest.left(comma), &c.pid)) return std::nullopt;
    c.name = trimBlanks(rest.mid(comma + 1));
    return c;
}

QList<GPUClient> GPUClientReader::read(const QList<AcceleratorClients>& accelerators) {
    QHash<QString, GPUClient> merged;
    // A hash has no dependable order, so the keys are also kept in the order they were first met.
    QStringList order;
    for (const AcceleratorClients& acc : accelerators) {
        for (const Platform::AcceleratorUserClient& child : acc.clients) {
            const auto creator = parseCreator(child.creator);
            if (!creator) continue;
            std::optional<QString> api;
            if (child.api.typeId() == QMetaType::QString) api = child.api.toString();
            std::optional<quint64> time;
            // The per-use list takes precedence over the single accumulated figure. Items without
            // a numeric time are passed over, and an empty list means a known time of 0, not an
            // unknown one.
            if (child.appUsage.typeId() == QMetaType::QVariantList) {
                quint64 sum = 0;
                for (const QVariant& item : child.appUsage.toList()) {
                    const QVariant t = item.toMap().value(Platform::kAppUsageGPUTime);
                    if (item.typeId() == QMetaType::QVariantMap && isNumber(t)) sum += unsigned64(t);
                }
                time = sum;
            } else if (isNumber(child.accumulatedGPUTime)) {
                time = unsigned64(child.accumulatedGPUTime);
            }
            const QString key = GPUClient::key(creator->pid, acc.gpuName);
            auto it = merged.find(key);
            if (it == merged.end()) {
                merged.insert(key, GPUClient{creator->pid, creator->name, acc.gpuName, api, time});
                order.append(key);
                continue;
            }
            // The first interface found is kept, while the times add up: 3 and 5 ns give 8,
            // unknown and 5 give 5. The time stays unknown only if no entry has one.
            if (!it->api) it->api = api;
            if (time) it->gpuTimeNs = it->gpuTimeNs.value_or(0) + *time;
        }
    }
    QList<GPUClient> out;
    for (const QString& k : order)
        out.append(merged.value(k));
    return out;
}

QList<GPUClient> GPUClientReader::read() {
    QList<AcceleratorClients> list;
    for (const Platform::AcceleratorEntry& e : Platform::accelerators())
        list.append({GPUReader::name(e), Platform::userClients(e)});
    return read(list);
}

GPUClientMonitor& GPUClientMonitor::shared() {
    // Never deleted, so its destructor does not run at program exit.
    static GPUClientMonitor* m = new GPUClientMonitor;
    return *m;
}

GPUClientMonitor::GPUClientMonitor(QObject* parent) : GPUClientMonitor(Options{}, parent) {}

GPUClientMonitor::GPUClientMonitor(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_lastUpdate(QDate(1, 1, 1), QTime(0, 0), Qt::UTC) {
    if (!m_options.clients) m_options.clients = [] { return GPUClientReader::read(); };
    if (!m_options.gpus) m_options.gpus = [] { return GPUReader::read(); };
    if (!m_options.clock) m_options.clock = [] { return QDateTime::currentDateTimeUtc(); };
}

void GPUClientMonitor::retain() {
    // Only the first observer starts the timer. The sample taken at once fills the lists without a
    // two-second wait, but it merely sets the baseline; shares appear from the second sample on.
    if (m_observers++ > 0) return;
    sample();
    m_timer = new QTimer(this);
    m_timer->setInterval(2000);
    connect(m_timer, &QTimer::timeout, this, &GPUClientMonitor::sample);
    m_timer->start();
}

void GPUClientMonitor::release() {
    // A surplus release stops at 0, so the count cannot turn negative and upset later pairs of
    // calls.
    m_observers = std::max(m_observers - 1, 0);
    if (m_observers > 0) return;
    if (m_timer) {
        m_timer->stop();
        // Deletion waits for the event loop, because a listener may call release() from a signal
        // sent while this timer's timeout is still being handled.
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    // Without this, the first shares after a pause would be averaged over the whole pause.
    m_previous.clear();
    m_previousAt.reset();
}

bool GPUClientMonitor::reportsUsage() const {
    return std::any_of(m_clients.begin(), m_clients.end(),
                       [](const GPUClient& c) { return c.gpuTimeNs.has_value(); });
}

// Growth from 4 to 5 billion ns within 2 s is a share of 0.5. Each call replaces the baseline, so
// it must run exactly once per sample.
QMap<QString, double> GPUClientMonitor::shares(const QList<GPUClient>& list, const QDateTime& now) {
    QMap<QString, double> share;
    QMap<QString, quint64> next;
    for (const GPUClient& c : list) {
        if (!c.gpuTimeNs) continue;
        const QString key = c.key();
        const quint64 t = *c.gpuTimeNs;
        next[key] = t;
        const auto p = m_previous.constFind(key);
        // A new client, the first sample and a counter that went back get no entry at all, not a
        // share of 0. Their time is already in the next baseline, so a share can follow at the
        // next sample.
        if (p == m_previous.constEnd() || !m_previousAt || t < *p) continue;
        const double elapsed = m_previousAt->msecsTo(now) / 1000.0;
        if (elapsed > 0) share[key] = std::min(double(t - *p) / 1e9 / elapsed, 1.0);
    }
    // Replaced as a whole, so clients that have gone do not linger.
    m_previous = next;
    m_previousAt = now;
    return share;
}

void GPUClientMonitor::sample() {
    const QDateTime now = m_options.clock();
    const QList<GPUClient> list = m_options.clients();
    // Computed before anything is published. The signals then go out one by one, so a listener to
    // clientsChanged() still sees the previous percentages until percentChanged() follows.
    const QMap<QString, double> share = shares(list, now);
    m_gpus = m_options.gpus();
    emit gpusChanged();
    m_clients = list;
    emit clientsChanged();
    m_percent = share;
    emit percentChanged();
    m_lastUpdate = now;
    emit lastUpdateChanged();
}

QVariantList GPUClientMonitor::gpuList() const {
    return Variants::gadgetList(m_gpus);
}

QVariantList GPUClientMonitor::clientList() const {
    return Variants::gadgetList(m_clients);
}

QVariantMap GPUClientMonitor::percentMap() const {
    QVariantMap out;
    for (auto it = m_percent.begin(); it != m_percent.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}
