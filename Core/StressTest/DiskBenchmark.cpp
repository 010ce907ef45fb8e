/*
 * Runs disk tests one at a time on a worker thread and keeps the latest results in the settings.
 * The worker touches no members: phase, progress and outcome are posted as queued calls to this
 * object's thread, where state changes and signals happen. A finished test goes to either the
 * storing or the failing path, both of which clear the running flag before calling the completion.
 * The newest result is first in the list, which the lookup for the startup disk relies on.
 */
#include "Core/StressTest/DiskBenchmark.h"

#include "Core/Base/Settings.h"
#include "Core/Base/SteadyClock.h"
#include "Core/StressTest/DiskBenchRun.h"

#include <QDir>

#include <QUuid>

namespace {
constexpr int kKept = 20;
// Stored dates are seconds from this moment, so changing it would shift the results already saved.
const QDateTime kReferenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
} // namespace

DiskBenchmark& DiskBenchmark::shared() {
    // Not deleted at exit, so its destructor and the wait for the worker don't run then.
    static DiskBenchmark* engine = new DiskBenchmark(Options{});
    return *engine;
}

DiskBenchmark::DiskBenchmark(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    // A stored value that doesn't decode leaves the list empty.
    if (auto list = decode(settings().object(SettingKey::benchResults))) m_results = *list;
}

DiskBenchmark::~DiskBenchmark() {
    stopAndWait();
}

Settings& DiskBenchmark::settings() const {
    return m_options.settings ? *m_options.settings : Settings::shared();
}

void DiskBenchmark::stopAndWait() {
    // The worker looks at the flag between chunks, so the join can last as long as the chunk or
    // sync in progress. It has to finish before this object goes, because its callbacks hold
    // `this`.
    if (m_cancel) m_cancel->store(true);
    if (m_worker.joinable()) m_worker.join();
}

void DiskBenchmark::run(const QString& volumePath, qint64 sizeMB, Completion done) {
    if (m_running) {
        // The refusal is queued too, so the caller's completion doesn't run inside this call.
        if (done)
            QMetaObject::invokeMethod(
                this, [done] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    m_running = true;
    emit runningChanged();
    m_progress = 0;
    emit progressChanged();
    if (m_error) {
        m_error.reset();
        emit errorChanged();
    }
    // The previous worker has posted its outcome; only its file removal may still be going on.
    if (m_worker.joinable()) m_worker.join();

    DiskBenchRun::Job job;
    // Only the folder is replaced; the result is stored under "/", which is what
    // `latestForStartupDisk` looks for.
    if (volumePath == "/")
        job.folder = m_options.startupFolder ? m_options.startupFolder() : Platform::startupDiskFolder();
    else
        job.folder = volumePath;
    const QString uuid =
        m_options.uuid ? m_options.uuid() : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    job.fileName = QStringLiteral(".rurodida-bench-") + uuid;
    job.chunks = DiskBenchRun::chunksFor(sizeMB);
    job.io = m_options.io;
    job.clock = m_options.clock;
    job.phase = [this](const QString& p) {
        QMetaObject::invokeMethod(
            this, [this, p] { setPhase(p); }, Qt::QueuedConnection);
    };
    job.progress = [this](double p) {
        QMetaObject::invokeMethod(
            this, [this, p] { setProgress(p); }, Qt::QueuedConnection);
    };
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    auto cancel = m_cancel;
    // The job holds a bare pointer; the worker's lambda captures the shared one, which keeps the
    // flag alive for the whole run.
    job.cancel = cancel.get();
    const auto now = m_options.now;
    m_worker = std::thread([this, job = std::move(job), cancel, now, volumePath, done = std::move(done)] {
        // Linux allows 15 characters in a thread name; a longer one is refused.
        pthread_setname_np(pthread_self(), "rurodida.bench");
        const DiskBenchRun::Outcome out = DiskBenchRun::run(job);
        if (out.cancelled) return;
        if (out.error) {
            QMetaObject::invokeMethod(
                this, [this, msg = *out.error, done] { fail(msg, done); }, Qt::QueuedConnection);
            return;
        }
        Result r{now ? now() : QDateTime::currentDateTimeUtc(), volumePath, out.writeMBps, out.readMBps};
        QMetaObject::invokeMethod(
            this, [this, r, done] { store(r, done); }, Qt::QueuedConnection);
    });
}

void DiskBenchmark::setPhase(const QString& p) {
    m_phase = p;
    emit phaseChanged();
}

void DiskBenchmark::setProgress(double p) {
    m_progress = p;
    emit progressChanged();
}

// The order matters to listeners: the list is complete and saved before running turns false, and
// the completion comes last, so it may start the next test right away.
void DiskBenchmark::store(const Result& r, const Completion& done) {
    m_results.prepend(r);
    // A stored list that came in longer is brought down to the limit here too.
    while (m_results.size() > kKept)
        m_results.removeLast();
    emit resultsChanged();
    QVariantList list;
    for (const Result& each : m_results)
        list.append(encode(each));
    settings().set(SettingKey::benchResults, list);
    m_running = false;
    emit runningChanged();
    m_progress = 1;
    emit progressChanged();
    setPhase(QString());
    if (done) done(r);
}

void DiskBenchmark::fail(const QString& message, const Completion& done) {
    m_error = message;
    emit errorChanged();
    m_running = false;
    emit runningChanged();
    if (done) done(std::nullopt);
}

std::optional<DiskBenchmark::Result> DiskBenchmark::latestForStartupDisk() const {
    for (const Result& r : m_results)
        if (r.volume == "/") return r;
    return std::nullopt;
}

DiskBenchmark::Verdict DiskBenchmark::verdict(const Result& r) {
    // The slower direction decides: 2000 MB/s writing with 400 MB/s reading is "OK". Each limit
    // belongs to the better grade, so exactly 500 is "Fast".
    const double m = std::min(r.writeMBps, r.readMBps);
    if (m >= 1500) return {"Very fast", "Typical of a healthy built-in SSD. Apps and files open instantly."};
    if (m >= 500) return {"Fast", "SATA-SSD class speed. Great for everyday use and backups."};
    if (m >= 150) return {"OK", "USB SSD or older drive speed. Fine for backups, slow for editing video."};
    if (m >= 60) return {"Slow", "Hard-drive speed. OK for backups, too slow to run apps from."};
    return {"Very slow", "Much slower than expected. The drive, cable or port may be faulty."};
}

QVariantMap DiskBenchmark::verdictFor(double writeMBps, double readMBps) const {
    const Verdict v = verdict({{}, {}, writeMBps, readMBps});
    return {{"label", v.label}, {"detail", v.detail}};
}

QVariantMap DiskBenchmark::encode(const Result& r) {
    // Seconds with a fraction down to the millisecond: midnight UTC on 2 January 2001 is stored as
    // 86400.0.
    return {{"date", double(kReferenceDate.msecsTo(r.date)) / 1000.0},
            {"volume", r.volume},
            {"writeMBps", r.writeMBps},
            {"readMBps", r.readMBps}};
}

// All or nothing: one entry with a missing or mistyped field rejects the whole list. An empty list
// is valid and gives an empty result, not nullopt.
std::optional<QList<DiskBenchmark::Result>> DiskBenchmark::decode(const QVariant& stored) {
    if (stored.typeId() != QMetaType::QVariantList) return std::nullopt;
    QList<Result> out;
    for (const QVariant& v : stored.toList()) {
        if (v.typeId() != QMetaType::QVariantMap) return std::nullopt;
        const QVariantMap m = v.toMap();
        const auto isNumber = [](const QVariant& x) {
            return x.typeId() == QMetaType::Double || x.typeId() == QMetaType::LongLong ||
                   x.typeId() == QMetaType::Int;
        };
        if (!isNumber(m.value("date")) || m.value("volume").typeId() != QMetaType::QString ||
            !isNumber(m.value("writeMBps")) || !isNumber(m.value("readMBps")))
            return std::nullopt;
        out.append({kReferenceDate.addMSecs(qint64(m.value("date").toDouble() * 1000.0)),
                    m.value("volume").toString(), m.value("writeMBps").toDouble(),
                    m.value("readMBps").toDouble()});
    }
    return out;
}

QVariantList DiskBenchmark::resultsList() const {
    QVariantList out;
    for (const Result& r : m_results)
        out.append(QVariant::fromValue(r));
    return out;
}

QVariant DiskBenchmark::latestValue() const {
    const auto r = latestForStartupDisk();
    // An invalid QVariant stands for no result yet on the startup disk.
    return r ? QVariant::fromValue(*r) : QVariant();
}
