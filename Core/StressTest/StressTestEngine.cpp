/*
 * Runs a stress test from start to verdict. start() clears the last run, starts the CPU and GPU
 * workers and a one-second timer; tick() turns their counters into scores, reads the sensors,
 * feeds the throttle detector, stores a sample and checks the stop conditions. stop() winds the
 * workers down and builds the result from what the ticks collected. m_running ties these together:
 * start() does nothing while it is set, tick() and stop() nothing while it is not.
 */
#include "Core/StressTest/StressTestEngine.h"
#include "Core/Base/Fmt.h"

#include "Core/Base/Settings.h"
#include "Core/Base/SteadyClock.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/StressTest/StressCPUWorkers.h"
#include "Core/StressTest/StressGPUWorkers.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <cmath>

namespace {
const QString kLimitKey = SettingKey::stressTestMaxTemp;

QString threadsText(int w) {
    return Fmt::count(w, "processor thread");
}

std::function<bool(const QList<double>&)> kernelSignal() {
    // Held by a shared pointer so that copies of the returned function go on from the same earlier
    // count. It is empty on the first call.
    auto previous = std::make_shared<std::optional<quint64>>();
    return [previous](const QList<double>& perCore) {
        const Platform::CpuClocks clocks = Platform::readCpuClocks();
        // The comparison needs the count from the call before, so it has to happen before that
        // count is replaced.
        const bool throttled = Stress::clocksThrottled(clocks, *previous, perCore);
        *previous = clocks.throttleEvents;
        return throttled;
    };
}

void pollUntil(const std::function<bool()>& done, double seconds) {
    // Blocks the calling thread. The condition is tested first, so work that has already ended
    // costs no wait; otherwise it looks about every 20 ms and gives up at the deadline without
    // reporting it.
    const double end = SteadyClock::seconds() + seconds;
    while (!done() && SteadyClock::seconds() < end)
        QThread::msleep(20);
}

QVariantMap resultMap(const StressResult& r) {
    return {{"workload", Stress::rawValue(r.workload)},
            {"load", Stress::rawValue(r.load)},
            {"workers", r.workers},
            {"plannedDuration", r.plannedDuration},
            {"actualDuration", r.actualDuration},
            {"reason", Stress::rawValue(r.reason)},
            {"averageScore", r.averageScore},
            {"bestScore", r.bestScore},
            {"lastScore", r.lastScore},
            {"gpuAverageScore", r.gpuAverageScore},
            {"maxCPUTemp", r.maxCPUTemp},
            {"maxGPUTemp", r.maxGPUTemp ? QVariant(*r.maxGPUTemp) : QVariant()},
            {"maxFanRPM", r.maxFanRPM},
            {"fanMax", r.fanMax},
            {"verdictTitle", r.verdictTitle},
            {"verdict", r.verdict},
            {"advice", r.advice}};
}
} // namespace

StressTestEngine& StressTestEngine::shared() {
    // Never deleted, so the destructor doesn't run for this instance; the aboutToQuit handler is
    // what ends its load.
    static StressTestEngine* engine = new StressTestEngine(Options{});
    return *engine;
}

StressTestEngine::StressTestEngine(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    // storedLimit() has its own fallback of 95, so it doesn't depend on the default registered
    // next.
    m_temperatureLimit = storedLimit();
    settings().registerDefaults({{kLimitKey, 95.0}});
    m_gpu = m_options.gpu ? m_options.gpu : std::make_shared<StressGPUWorkers>();
    m_cpu = std::make_unique<StressCPUWorkers>();
    m_detector.startedAt = now();
    // Filling in the missing hooks here lets tick() and stop() call them without a check.
    if (!m_options.kernelThrottled) m_options.kernelThrottled = kernelSignal();
    if (!m_options.waitUntil) m_options.waitUntil = &pollUntil;
    // No load outlives the program.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QPointer<StressTestEngine> self(this);
        connect(app, &QCoreApplication::aboutToQuit, this, [self] {
            if (self) self->stop(StressStopReason::appQuit);
        });
    }
}

StressTestEngine::~StressTestEngine() {
    // Only asks the workers to stop, without building a result or emitting signals. Processor
    // threads may outlive the engine, as they hold their counters themselves.
    if (m_running) {
        m_cpu->requestStop();
        m_gpu->requestStop();
    }
}

Settings& StressTestEngine::settings() const {
    return m_options.settings ? *m_options.settings : Settings::shared();
}

double StressTestEngine::now() const {
    return m_options.clock ? m_options.clock() : SteadyClock::seconds();
}

QDateTime StressTestEngine::nowDate() const {
    return m_options.now ? m_options.now() : QDateTime::currentDateTime();
}

StressTestEngine::Readings StressTestEngine::read() const {
    if (m_options.readings) return m_options.readings();
    const SystemMonitor& m = SystemMonitor::shared();
    return {m.cpu(), m.sensors(), m.battery()};
}

double StressTestEngine::storedLimit() const {
    const QVariant v = settings().object(kLimitKey);
    if (!v.isValid()) return 95;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Both ends are allowed, so 60 and 100 are kept. 59, 101, NaN or text that isn't a number give
    // 95.
    return ok && std::isfinite(d) && d >= 60 && d <= 100 ? d : 95;
}

void StressTestEngine::setStatus(const QString& s) {
    m_statusText = s;
    emit statusTextChanged();
}

void StressTestEngine::setLimit(double v) {
    m_temperatureLimit = v;
    emit temperatureLimitChanged();
}

void StressTestEngine::start(StressWorkload workload, StressCPULoad load, double duration) {
    if (m_running) return;
    // Read anew for each run, so a changed setting counts from the next start and not in the
    // middle of a test.
    setLimit(storedLimit());
    m_workload = workload;
    emit workloadChanged();
    m_load = load;
    emit loadChanged();
    m_plannedDuration = duration;
    emit plannedDurationChanged();
    m_result.reset();
    emit resultChanged();
    m_stopReason.reset();
    emit stopReasonChanged();
    m_samples.clear();
    emit samplesChanged();
    m_scoreWindow.clear();
    m_gpuScoreWindow.clear();
    m_elapsed = 0;
    emit elapsedChanged();
    m_cpuScore = 0;
    emit cpuScoreChanged();
    m_gpuScore = 0;
    emit gpuScoreChanged();
    m_throttling = false;
    emit throttlingChanged();
    const double t = now();
    m_startedAt = t;
    m_startedAtDate = nowDate();
    emit startedAtChanged();
    // A new detector, so that no score or finding of the last run carries over.
    m_detector = ThrottleDetector{};
    m_detector.startedAt = t;
    // Zero matches the workers, which count from zero in a new block at each of their starts.
    m_lastCPUPasses = 0;
    m_lastGPUDispatches = 0;
    const int logical = m_options.logicalCount ? m_options.logicalCount() : Stress::logicalCount();
    m_workers = workload == StressWorkload::gpu ? 0 : Stress::threads(load, logical);
    emit workersChanged();
    if (workload != StressWorkload::gpu) m_cpu->start(m_workers);
    // The graphics workers are asked only when the workload wants them. Their start() prepares the
    // device first, so this line can block while it is opened.
    m_gpuStarted = workload != StressWorkload::cpu && m_gpu->start();
    setStatus(statusLine());
    // Must be set before the failure check at the end, because stop() returns at once when no run
    // is under way.
    m_running = true;
    emit runningChanged();
    if (m_options.timer) {
        m_timer = new QTimer(this);
        m_timer->setTimerType(Qt::CoarseTimer);
        // The scores rest on this interval: a tick takes the count since the last one as the score
        // of a second and doesn't divide by the time passed. Without the timer option, tick() has
        // to be called from outside.
        m_timer->setInterval(1000);
        connect(m_timer, &QTimer::timeout, this, &StressTestEngine::tick);
        m_timer->start();
    }
    // A run that asked for graphics load and got none has nothing to measure there.
    if (workload == StressWorkload::gpu && !m_gpuStarted) stop(StressStopReason::failed);
}

QString StressTestEngine::statusLine() const {
    const int w = m_workers;
    switch (m_workload) {
    case StressWorkload::gpu:
        return "The graphics processor is running flat out on an OpenGL compute job…";
    case StressWorkload::both:
        return threadsText(w) + " and the graphics processor are running flat out…";
    case StressWorkload::cpu:
        if (m_load == StressCPULoad::all)
            return "Every one of this computer's " + QString::number(w) + " threads is running flat out…";
        return "Running " + threadsText(w) + " flat out…";
    }
    return {};
}

void StressTestEngine::tick() {
    if (!m_running || !m_startedAt) return;
    const double t = now();
    m_elapsed = t - *m_startedAt;
    emit elapsedChanged();
    const uint64_t passes = m_cpu->passes();
    const uint64_t dispatches = m_gpu->dispatches();
    // Passes of 400 at the last tick and 640 now give 240. The counter of a part that isn't in
    // this workload may still hold an earlier run's total, so its difference is set to 0.
    const double cpuDelta = m_workload != StressWorkload::gpu ? double(passes - m_lastCPUPasses) : 0;
    const double gpuDelta = m_workload != StressWorkload::cpu ? double(dispatches - m_lastGPUDispatches) : 0;
    m_lastCPUPasses = passes;
    m_lastGPUDispatches = dispatches;
    // A second without a completed batch leaves the shown score and the window as they were, while
    // the sample below still records 0.
    if (cpuDelta > 0) {
        m_scoreWindow.append(cpuDelta);
        m_cpuScore = cpuDelta;
        emit cpuScoreChanged();
    }
    if (gpuDelta > 0) {
        m_gpuScoreWindow.append(gpuDelta);
        m_gpuScore = gpuDelta;
        emit gpuScoreChanged();
    }
    // Drops the oldest entries, so a long run is judged on its latest kMaxScores scores.
    for (QList<double>* w : {&m_scoreWindow, &m_gpuScoreWindow})
        if (w->size() > kMaxScores) w->remove(0, w->size() - kMaxScores);

    const Readings r = read();
    const double cpuTemp = r.sensors.cpuTemp.value_or(0);
    const std::optional<double> gpuTemp = r.sensors.gpuTemp;
    double fan = 0;
    for (const Fan& f : r.sensors.fans)
        fan = std::max(fan, f.rpm);

    // The detector takes one number: the processor's passes or, when there were none, the
    // dispatches times 1000, so 12 dispatches count as 12000.
    const double detectorScore = cpuDelta > 0 ? cpuDelta : 1000 * gpuDelta;
    // Called once a tick, because the default signal compares with its own previous call.
    const bool kernel = m_options.kernelThrottled(r.cpu.perCore);
    // update() stands first so that it runs on every tick, even once throttling has been seen. The
    // flag itself stays set until the next start().
    if (m_detector.update(detectorScore, cpuTemp, m_temperatureLimit, t, kernel) && !m_throttling) {
        m_throttling = true;
        emit throttlingChanged();
    }

    StressSample s;
    s.time = nowDate();
    s.cpu = r.cpu.total;
    s.perCore = r.cpu.perCore;
    s.cpuTemp = cpuTemp;
    s.gpuTemp = gpuTemp;
    s.fanRPM = fan;
    s.score = cpuDelta;
    s.gpuScore = gpuDelta;
    s.throttling = m_throttling;
    m_samples.append(s);
    if (m_samples.size() > kMaxSamples) m_samples.remove(0, m_samples.size() - kMaxSamples);
    emit samplesChanged();

    // The hotter of the two sensors counts, and a missing one enters as 0. Heat is checked before
    // battery and time, so a tick that meets several conditions stops as tooHot.
    const double hottest = std::max(cpuTemp, gpuTemp.value_or(0));
    if (hottest > 0 && hottest >= m_temperatureLimit) {
        stop(StressStopReason::tooHot);
        // Has to follow stop(), which sets the status to the verdict's title; this replaces it
        // with the measured figures.
        setStatus("Stopped at " + QString::number(Stress::rounded(hottest)) +
                  " °C — your computer's limit is " + QString::number(qint64(m_temperatureLimit)) + " °C.");
    } else if (r.battery.present && !r.battery.isPluggedIn && r.battery.percent < 0.2) {
        // The charge is a fraction: 0.18 stops the run and is shown as "18%". A machine without a
        // battery never gets here.
        stop(StressStopReason::batteryLow);
        setStatus("Stopped with " + QString::asprintf("%.0f%%", r.battery.percent * 100) +
                  " battery left, to make sure your computer doesn't switch off.");
    } else if (m_elapsed >= m_plannedDuration) {
        stop(StressStopReason::finished);
        // A plan of 300 s reads "5 minutes", one of 60 s "1 minute".
        setStatus("Finished — " + QString::number(qint64(m_plannedDuration / 60)) + " minute" +
                  (m_plannedDuration >= 120 ? "s" : "") + " at full load.");
    }
}

void StressTestEngine::stop(StressStopReason reason) {
    if (!m_running) return;
    // Cleared before any signal goes out or any wait begins, so a stop() or tick() called
    // meanwhile returns at once.
    m_running = false;
    emit runningChanged();
    if (m_timer) {
        m_timer->stop();
        // stop() may be running inside this timer's own timeout signal, by way of tick(), so the
        // timer must not be deleted on the spot.
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    // Must be read before the stop request. Afterwards finished() is true for an ordinary end as
    // well, and a loop that broke off on a failed dispatch could no longer be told apart.
    const bool gpuEndedAlone = m_gpuStarted && m_gpu->finished();
    m_cpu->requestStop();
    // With the default wait the calling thread blocks for about 1 s here and 2 s below at most.
    // Workers still busy after that finish their batch alone, and the result is built without
    // them.
    if (m_workload != StressWorkload::gpu) m_options.waitUntil([this] { return m_cpu->allFinished(); }, 1.0);
    m_gpu->requestStop();
    // Only a graphics loop this run started is waited for.
    if (m_gpuStarted) m_options.waitUntil([this] { return m_gpu->finished(); }, 2.0);
    // Measured after the waits, so it includes the winding down and can exceed the last tick's
    // value.
    const double duration = m_startedAt ? now() - *m_startedAt : m_elapsed;
    m_elapsed = duration;
    emit elapsedChanged();
    // A graphics loop that never started, or ended on its own, gave the run nothing to judge.
    if (reason != StressStopReason::appQuit &&
        ((m_workload == StressWorkload::gpu && !m_gpuStarted) || gpuEndedAlone))
        reason = StressStopReason::failed;
    m_stopReason = reason;
    emit stopReasonChanged();
    // A new reading, used only for the fans' maximum speeds; temperatures and fan peaks come from
    // the samples.
    const SensorSnapshot sensors = read().sensors;
    m_result = StressResult::build(m_workload, m_load, m_workers, m_plannedDuration, duration, reason,
                                   m_scoreWindow, m_gpuScoreWindow, m_samples, sensors.fans, m_detector);
    emit resultChanged();
    setStatus(m_result->verdictTitle);
}

void StressTestEngine::start(const QString& workload, const QString& load, double duration) {
    // Names that aren't recognised fall back to a processor test on all cores.
    start(Stress::workload(workload).value_or(StressWorkload::cpu),
          Stress::cpuLoad(load).value_or(StressCPULoad::all), duration);
}

void StressTestEngine::stop(const QString& reason) {
    stop(Stress::stopReason(reason).value_or(StressStopReason::stoppedByUser));
}

void StressTestEngine::prepareGpu() {
    // The answer can arrive after the engine is gone; the pointer is then null and the callback
    // does nothing.
    QPointer<StressTestEngine> self(this);
    m_gpu->prepareAsync([self](bool) {
        if (!self) return;
        // Set for success and failure alike: it says that the check is over, while gpuReady() and
        // gpuError() give its outcome.
        self->m_gpuChecked = true;
        emit self->gpuChanged();
    });
}

QString StressTestEngine::loadLabel(const QString& load) const {
    const int logical = m_options.logicalCount ? m_options.logicalCount() : Stress::logicalCount();
    const int physical = m_options.physicalCount ? m_options.physicalCount() : Stress::physicalCount();
    return Stress::label(Stress::cpuLoad(load).value_or(StressCPULoad::all), logical, physical);
}

bool StressTestEngine::gpuReady() const {
    return m_gpu->prepared();
}

QString StressTestEngine::gpuDeviceName() const {
    return m_gpu->deviceName().value_or(QString());
}

QString StressTestEngine::gpuError() const {
    return m_gpu->errorText().value_or(QString());
}

QVariant StressTestEngine::lastSampleValue() const {
    // An invalid QVariant stands for no sample yet.
    return m_samples.isEmpty() ? QVariant() : QVariant::fromValue(m_samples.last());
}

// Looks only at the samples still held, at most the latest kMaxSamples, and at processor scores,
// so a graphics-only run gives 0.
double StressTestEngine::bestSampleScore() const {
    double best = 0;
    for (const StressSample& s : m_samples)
        best = std::max(best, s.score);
    return best;
}

QVariant StressTestEngine::resultValue() const {
    // Invalid from start() until stop() has built the result.
    return m_result ? QVariant(resultMap(*m_result)) : QVariant();
}
