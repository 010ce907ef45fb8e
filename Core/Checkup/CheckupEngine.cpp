/*
 * Carries a checkup from the request to a saved report across two threads. `start` claims the run
 * and waits for the monitor if needed, `begin` copies the monitor's figures, `work` calls the
 * sources on the serial queue and builds the groups, and `finish` publishes and saves the result.
 * `work` changes no member itself: step, progress and report go through closures posted to the
 * main thread. Hands-on verdicts live outside the runs; they go to the settings at each change and
 * are copied into the report.
 */
#include "Core/Checkup/CheckupEngine.h"

#include "Core/Base/AppPaths.h"
#include "Core/Base/JsonStore.h"
#include "Core/Base/SerialQueue.h"
#include "Core/Base/Settings.h"
#include "Core/Bluetooth/BTDevice.h"
#include "Core/Checkup/CheckupSteps.h"
#include "Core/Fans/SSDInfo.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/WiFi/WiFiInfo.h"

#include <QPointer>
#include <QSemaphore>
#include <QTimer>

// What a run reads on the main thread when it is accepted, so the queue never touches the
// monitor's published state while the monitor updates it.
struct CheckupEngine::Inputs {
    BatteryInfo battery;
    SensorSnapshot sensors;
    double cpuLoad = 0;
    MemorySample memory;
    QList<VolumeInfo> volumes;
    bool includeSpeedTest = true;
    bool askBeforeDiskTest = false;
    Source<Checkup::MacSpecs> specs;
};

namespace {
// An empty `std::function` throws when called, so a source that is absent becomes "no value" here,
// the same answer as a source that found nothing.
template <class T> std::optional<T> ask(const std::function<std::optional<T>()>& source) {
    return source ? source() : std::nullopt;
}
} // namespace

CheckupEngine& CheckupEngine::shared() {
    // Created at the first call and never deleted, so no destructor runs at exit while other
    // static objects are going away.
    static CheckupEngine* engine = new CheckupEngine(machineOptions());
    return *engine;
}

// `file()` runs inside the initializer list and reads `m_options`, so `m_options` must stay
// declared before `m_store`.
CheckupEngine::CheckupEngine(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_store(std::make_unique<JsonStore::File>(file())),
      m_queue(std::make_unique<SerialQueue>(QStringLiteral("rurodida.checkup"))) {
    const QVariant stored = settings().object(SettingKey::inspectionResults);
    if (stored.typeId() == QMetaType::QVariantMap) {
        QMap<QString, bool> verdicts;
        const QVariantMap map = stored.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            // The stored verdicts are taken whole or not at all: a map holding true and the string
            // "yes" loads as empty, not as one verdict.
            if (it.value().typeId() != QMetaType::Bool) {
                verdicts.clear();
                break;
            }
            verdicts.insert(it.key(), it.value().toBool());
        }
        m_manualTests = verdicts;
    }
    const JsonStore::LoadResult loaded = m_store->load();
    if (loaded.ok()) {
        m_report =
            loaded.document.isObject() ? CheckupReport::fromJson(loaded.document.object()) : std::nullopt;
        // A file of the wrong shape is kept for the user; the next report is written beside it.
        if (!m_report) m_store->setAside();
    }
}

CheckupEngine::~CheckupEngine() = default;

QString CheckupEngine::file() const {
    return m_options.file.isEmpty() ? AppPaths::dataFile(QStringLiteral("last-checkup.json"))
                                    : m_options.file;
}

Settings& CheckupEngine::settings() const {
    return m_options.settings ? *m_options.settings : Settings::shared();
}

// `begin` copies this value into the run's inputs, so a change made after that counts from the
// next run.
void CheckupEngine::setIncludeSpeedTest(bool on) {
    if (m_includeSpeedTest == on) return;
    m_includeSpeedTest = on;
    emit includeSpeedTestChanged();
}

QVariantMap CheckupEngine::manualTestsValue() const {
    QVariantMap out;
    for (auto it = m_manualTests.begin(); it != m_manualTests.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

void CheckupEngine::setStep(const QString& text) {
    if (m_step == text) return;
    m_step = text;
    emit stepChanged();
}

void CheckupEngine::setProgress(double value) {
    if (m_progress == value) return;
    m_progress = value;
    emit progressChanged();
}

void CheckupEngine::run() {
    start(false);
}

void CheckupEngine::runAskingBeforeDiskTest() {
    start(true);
}

void CheckupEngine::start(bool askBeforeDiskTest) {
    // `m_running` is cleared only in `finish`, so every path of an accepted run has to end there;
    // otherwise later requests would all return here.
    if (m_running) return;
    m_askBeforeDiskTest = askBeforeDiskTest;
    m_running = true;
    emit runningChanged();
    setProgress(0);
    SystemMonitor& monitor = m_options.monitor ? *m_options.monitor : SystemMonitor::shared();
    if (monitor.hasSampled()) {
        // Passing the current count makes the check in `begin` succeed at once, with no wait to
        // settle.
        begin(m_wait);
        return;
    }
    // Before the monitor's first reading every figure is a default (no battery on a laptop):
    // the run waits for it, a little while at most.
    const int wait = ++m_wait;
    m_firstReading = connect(&monitor, &SystemMonitor::published, this, [this, wait] { begin(wait); });
    // `this` as the context object drops the pending call if the engine is destroyed first.
    QTimer::singleShot(m_options.monitorWaitMs, this, [this, wait] { begin(wait); });
}

void CheckupEngine::begin(int wait) {
    // Whichever of the two ends the wait starts the run; the other finds it over.
    if (wait != m_wait) return;
    // With the count at 0, `start` makes it 1 and gives 1 to both the signal and the timer. The
    // first to arrive moves it to 2, so the other, still holding 1, returns above. A timer left
    // from an earlier run therefore cannot start a later one.
    ++m_wait;
    disconnect(m_firstReading);
    const SystemMonitor& monitor = m_options.monitor ? *m_options.monitor : SystemMonitor::shared();
    Inputs in;
    in.battery = monitor.battery();
    in.sensors = monitor.sensors();
    in.cpuLoad = monitor.cpu().total;
    in.memory = monitor.memory();
    in.volumes = monitor.volumes();
    in.includeSpeedTest = m_includeSpeedTest;
    in.askBeforeDiskTest = m_askBeforeDiskTest;
    if (m_options.specs) in.specs = m_options.specs();
    // The closure holds its own copy of the inputs, as this function returns before the work is
    // done.
    m_queue->async([this, in] { work(in); });
}

// Called on the queue; the pointer is tested on the main thread, where the closure runs. Progress
// is set as a step begins: step 1 shows 1/9, and step 9 already shows 1 while its sources are
// still being read.
void CheckupEngine::advance(int n, const QString& text) {
    QPointer<CheckupEngine> self(this);
    SerialQueue::onMain([self, n, text] {
        if (!self) return;
        self->setStep(text);
        self->setProgress(double(n) / kSteps);
    });
}

// Blocks the checkup's queue on a semaphore while the main thread asks and measures. `test` tells
// the caller why there is no result: nothing to run or ask, declined, or started without an
// answer.
std::optional<Checkup::DiskSpeed> CheckupEngine::measureDisk(bool ask, DiskTest* test) {
    // Shared by the waiting queue and the callbacks, so a callback that comes after the wait has
    // ended still writes to live memory. `result` and `declined` are written before the release
    // and read after the acquire, which orders them; `over` is set without the semaphore and so is
    // atomic.
    struct Slot {
        QSemaphore done;
        std::optional<Checkup::DiskSpeed> result;
        bool declined = false;
        std::atomic<bool> over{false}; // the run went on without the item
    };
    auto slot = std::make_shared<Slot>();
    const Benchmark bench = m_options.benchmark;
    *test = bench.run && (!ask || bench.confirm) ? DiskTest::run : DiskTest::unavailable;
    if (*test == DiskTest::unavailable) return std::nullopt;
    QPointer<CheckupEngine> self(this);
    SerialQueue::onMain([self, slot, bench, ask] {
        // Used directly or after a yes. The question may stay open past the limit, which is why
        // `over` is tested here, just before the benchmark would start.
        auto measure = [self, slot, bench] {
            if (self) self->setStep(QStringLiteral("Measuring disk speed (about 10 seconds)…"));
            // A benchmark already under way, started elsewhere, would never answer this request.
            if (!self || slot->over || (bench.running && bench.running())) {
                // Wakes the queue with an empty result. `test` remains `run`, so `work` adds no
                // disk speed item at all.
                slot->done.release();
                return;
            }
            bench.run(QStringLiteral("/"), 1024, [slot](std::optional<Checkup::DiskSpeed> r) {
                slot->result = r;
                slot->done.release();
            });
        };
        if (!ask) {
            measure();
            return;
        }
        if (self) self->setStep(QStringLiteral("Waiting for your answer about the disk speed test…"));
        bench.confirm([slot, measure](bool yes) {
            if (yes) {
                measure();
                return;
            }
            slot->declined = true;
            slot->done.release();
        });
    });
    // Past the limit the run goes on without the item; a late answer lands in the slot unread.
    if (!slot->done.tryAcquire(1, m_options.benchmarkWaitMs)) {
        // The limit, 120000 ms by default, covers the question and the measurement together.
        // Setting `over` stops a later yes from starting a test; a benchmark already under way is
        // not stopped by it.
        slot->over = true;
        return std::nullopt;
    }
    if (slot->declined) *test = DiskTest::skipped;
    return slot->result;
}

// Runs on the checkup's queue, one step after another; the groups appear in the report in the
// order they are added. The numbers given to `advance` must stay in line with `kSteps`, the
// divisor of the progress.
void CheckupEngine::work(const Inputs& in) {
    using namespace CheckupSteps;
    const Options& o = m_options;
    const bool apple = o.appleHardware && o.appleHardware();
    QList<CheckGroup> groups;

    advance(1, QStringLiteral("Identifying this computer…"));
    const std::optional<Checkup::MacSpecs> specs = in.specs ? in.specs() : std::nullopt;
    const QVariantMap hardware = o.hardwareProfile ? parseHardwareJSON(o.hardwareProfile()) : QVariantMap();
    groups << identity(specs, o.osVersion ? o.osVersion() : QString(), in.volumes, apple);

    advance(2, QStringLiteral("Checking ownership locks…"));
    groups << ownership(hardware, apple, ask(o.enrollment), ask(o.accounts));

    advance(3, QStringLiteral("Checking the battery…"));
    // A group that comes back empty-handed is left out of the report, as with the temperatures
    // below.
    if (auto g = battery(in.battery, apple)) groups << *g;

    advance(4, QStringLiteral("Checking the SSD…"));
    StorageFacts facts;
    if (o.ssds) facts.ssds = o.ssds();
    // Controllers are counted only when no drive was listed: an empty list with two controllers
    // sets the flag, while one listed drive leaves it false.
    facts.unreadableDrives = facts.ssds.isEmpty() && o.nvmeControllers && o.nvmeControllers() > 0;
    facts.trim = ask(o.trim);
    facts.volumes = in.volumes;
    CheckGroup store = storage(facts);
    // With the speed test switched off the storage group gets no disk speed item, not even a
    // skipped one.
    if (in.includeSpeedTest) {
        DiskTest test = DiskTest::unavailable;
        if (const auto speed = measureDisk(in.askBeforeDiskTest, &test))
            store.items << diskSpeed(*speed, o.benchmark.verdictDetail ? o.benchmark.verdictDetail(*speed)
                                                                       : QString());
        else if (test == DiskTest::unavailable)
            store.items << notChecked(QStringLiteral("Disk speed"), QStringLiteral("SSD Health"));
        else if (test == DiskTest::skipped)
            store.items << diskSpeedSkipped();
    }
    groups << store;

    advance(5, QStringLiteral("Checking stability (crashes & panics)…"));
    groups << stability(o.stability ? o.stability() : Checkup::Stability{});

    advance(6, QStringLiteral("Checking temperatures & fans…"));
    if (auto g = thermals(in.sensors, in.cpuLoad)) groups << *g;

    advance(7, QStringLiteral("Checking performance…"));
    groups << performance(in.memory, ask(o.startupItems));

    advance(8, QStringLiteral("Checking security…"));
    groups << security(ask(o.security), ask(o.threats));

    advance(9, QStringLiteral("Checking backups & connectivity…"));
    const QDateTime now = o.now ? o.now() : QDateTime::currentDateTime();
    groups << backupAndConnectivity(ask(o.backup), ask(o.wifi), ask(o.bluetooth), now);

    CheckupReport r;
    // The clock is read again after the last sources, so the report carries the time it was
    // completed, not the `now` used for judging the backup.
    r.date = o.now ? o.now() : QDateTime::currentDateTime();
    const QString name = o.computerName ? o.computerName() : QString();
    r.macName = name.isEmpty() ? QStringLiteral("Computer") : name;
    if (specs) {
        // The identifier goes in parentheses after the name; without one the name stands alone,
        // with no empty parentheses.
        r.model = specs->modelID.isEmpty() ? specs->marketingName
                                           : specs->marketingName + " (" + specs->modelID + ")";
        r.serial = specs->serial;
    }
    r.groups = groups;
    QPointer<CheckupEngine> self(this);
    SerialQueue::onMain([self, r] {
        if (self) self->finish(r);
    });
}

void CheckupEngine::finish(CheckupReport report) {
    // The verdicts as they stand now, so one given during the run is not lost.
    report.manualTests = m_manualTests;
    m_report = std::move(report);
    emit reportChanged();
    // Cleared after the report is in place, so a listener on `runningChanged` already finds the
    // new report.
    m_running = false;
    emit runningChanged();
    setStep({});
    // Stays at 1 until the next `start` sets it to 0.
    setProgress(1);
    save();
}

void CheckupEngine::save() {
    if (!m_report) return;
    m_store->write(QJsonDocument(m_report->toJson()));
}

void CheckupEngine::writeVerdicts() {
    settings().set(SettingKey::inspectionResults, manualTestsValue());
}

// The settings are written even when there is no report. With one, the verdicts are copied into it
// and the file is saved again; during a run that is the previous report, and `finish` gives the
// new one the same verdicts.
void CheckupEngine::setManualTest(const QString& name, std::optional<bool> passed) {
    if (passed)
        m_manualTests.insert(name, *passed);
    else
        m_manualTests.remove(name);
    emit manualTestsChanged();
    writeVerdicts();
    if (!m_report) return;
    m_report->manualTests = m_manualTests;
    emit reportChanged();
    save();
}

void CheckupEngine::setManualTestValue(const QString& name, const QVariant& passed) {
    // QML's undefined arrives as an invalid variant and null as a null one, so both are tested;
    // `toBool` alone would turn a removal into a failed verdict.
    setManualTest(name,
                  passed.isValid() && !passed.isNull() ? std::optional<bool>(passed.toBool()) : std::nullopt);
}

void CheckupEngine::resetManualTests() {
    m_manualTests.clear();
    emit manualTestsChanged();
    // Removes the key instead of storing an empty map; the constructor then finds no map and
    // starts without verdicts.
    settings().remove(SettingKey::inspectionResults);
    if (!m_report) return;
    // Only the verdicts leave the report; its groups stay and are saved again.
    m_report->manualTests.clear();
    emit reportChanged();
    save();
}
