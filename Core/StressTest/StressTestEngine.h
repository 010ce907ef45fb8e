#pragma once
// The shared stress test: loads the processor and/or the graphics processor for a chosen time,
// samples the monitor's readings once a second, detects throttling, stops itself for heat, a low
// battery or the end of the time, and publishes the run's result.
#include "Core/Monitor/BatteryReader.h"
#include "Core/Monitor/CPUReader.h"
#include "Core/Monitor/SensorReader.h"
#include "Core/StressTest/StressResult.h"
#include "Core/StressTest/StressTypes.h"

#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>

class QTimer;
class Settings;
class StressCPUWorkers;
class StressGPUWorkers;

class StressTestEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(QDateTime startedAt READ startedAt NOTIFY startedAtChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)
    Q_PROPERTY(double plannedDuration READ plannedDuration NOTIFY plannedDurationChanged)
    Q_PROPERTY(int sampleCount READ sampleCount NOTIFY samplesChanged)
    Q_PROPERTY(QVariant lastSample READ lastSampleValue NOTIFY samplesChanged)
    Q_PROPERTY(double bestSampleScore READ bestSampleScore NOTIFY samplesChanged)
    Q_PROPERTY(QVariant result READ resultValue NOTIFY resultChanged)
    Q_PROPERTY(QString stopReason READ stopReasonText NOTIFY stopReasonChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(int workers READ workers NOTIFY workersChanged)
    Q_PROPERTY(double cpuScore READ cpuScore NOTIFY cpuScoreChanged)
    Q_PROPERTY(double gpuScore READ gpuScore NOTIFY gpuScoreChanged)
    Q_PROPERTY(bool throttling READ throttling NOTIFY throttlingChanged)
    Q_PROPERTY(double temperatureLimit READ temperatureLimit NOTIFY temperatureLimitChanged)
    Q_PROPERTY(QString workload READ workloadText NOTIFY workloadChanged)
    Q_PROPERTY(QString load READ loadText NOTIFY loadChanged)
    // The graphics side's readiness, published once its device has been asked for (gpuChecked).
    Q_PROPERTY(bool gpuChecked READ gpuChecked NOTIFY gpuChanged)
    Q_PROPERTY(bool gpuReady READ gpuReady NOTIFY gpuChanged)
    Q_PROPERTY(QString gpuDeviceName READ gpuDeviceName NOTIFY gpuChanged)
    Q_PROPERTY(QString gpuError READ gpuError NOTIFY gpuChanged)

public:
    // What one tick reads of the monitor.
    struct Readings {
        CPUSample cpu;
        SensorSnapshot sensors;
        BatteryInfo battery;
    };

    struct Options {
        Settings* settings = nullptr;       // null: the shared settings
        std::function<Readings()> readings; // null: the shared monitor's published values
        std::function<double()> clock;      // monotonic seconds
        std::function<QDateTime()> now;     // sample times and startedAt
        // Whether the kernel throttled the loaded processors since the last call.
        std::function<bool(const QList<double>& perCore)> kernelThrottled;
        std::function<int()> logicalCount, physicalCount;
        std::shared_ptr<StressGPUWorkers> gpu; // null: the machine's own graphics processor
        // Waits until done() holds or the seconds are over; null: polls every 20 ms.
        std::function<void(const std::function<bool()>& done, double seconds)> waitUntil;
        bool timer = true; // tests run the ticks themselves
    };

    static StressTestEngine& shared();
    explicit StressTestEngine(Options options, QObject* parent = nullptr);
    ~StressTestEngine() override;

    void start(StressWorkload workload, StressCPULoad load, double duration);
    void stop(StressStopReason reason);
    Q_INVOKABLE void start(const QString& workload, const QString& load, double duration);
    Q_INVOKABLE void stop(const QString& reason);
    // Asks for the graphics device without blocking; gpuChanged follows.
    Q_INVOKABLE void prepareGpu();
    Q_INVOKABLE QString loadLabel(const QString& load) const;
    // The effective stop temperature: the stored one within 60…100, else 95.
    Q_INVOKABLE double storedLimit() const;

    // One timer firing.
    void tick();

    bool running() const { return m_running; }
    QDateTime startedAt() const { return m_startedAtDate; }
    double elapsed() const { return m_elapsed; }
    double plannedDuration() const { return m_plannedDuration; }
    const QList<StressSample>& samples() const { return m_samples; }
    const std::optional<StressResult>& result() const { return m_result; }
    std::optional<StressStopReason> stopReason() const { return m_stopReason; }
    QString statusText() const { return m_statusText; }
    int workers() const { return m_workers; }
    double cpuScore() const { return m_cpuScore; }
    double gpuScore() const { return m_gpuScore; }
    bool throttling() const { return m_throttling; }
    double temperatureLimit() const { return m_temperatureLimit; }
    StressWorkload workload() const { return m_workload; }
    StressCPULoad load() const { return m_load; }
    StressGPUWorkers& gpu() { return *m_gpu; }
    const ThrottleDetector& detector() const { return m_detector; }

    int sampleCount() const { return int(m_samples.size()); }
    QVariant lastSampleValue() const;
    double bestSampleScore() const;
    QVariant resultValue() const;
    QString stopReasonText() const { return m_stopReason ? Stress::rawValue(*m_stopReason) : QString(); }
    QString workloadText() const { return Stress::rawValue(m_workload); }
    QString loadText() const { return Stress::rawValue(m_load); }
    bool gpuChecked() const { return m_gpuChecked; }
    bool gpuReady() const;
    QString gpuDeviceName() const;
    QString gpuError() const;

    // The status text of a starting run.
    QString statusLine() const;
    static constexpr int kMaxSamples = 2000;
    static constexpr int kMaxScores = 2400;

signals:
    void runningChanged();
    void startedAtChanged();
    void elapsedChanged();
    void plannedDurationChanged();
    void samplesChanged();
    void resultChanged();
    void stopReasonChanged();
    void statusTextChanged();
    void workersChanged();
    void cpuScoreChanged();
    void gpuScoreChanged();
    void throttlingChanged();
    void temperatureLimitChanged();
    void workloadChanged();
    void loadChanged();
    void gpuChanged();

private:
    Settings& settings() const;
    double now() const;
    QDateTime nowDate() const;
    Readings read() const;
    void setStatus(const QString& s);
    void setLimit(double v);

    bool m_running = false;
    QDateTime m_startedAtDate;
    std::optional<double> m_startedAt; // monotonic
    double m_elapsed = 0;
    double m_plannedDuration = 60;
    QList<StressSample> m_samples;
    std::optional<StressResult> m_result;
    std::optional<StressStopReason> m_stopReason;
    QString m_statusText;
    int m_workers = 0;
    double m_cpuScore = 0;
    double m_gpuScore = 0;
    bool m_throttling = false;
    double m_temperatureLimit = 95;
    StressWorkload m_workload = StressWorkload::cpu;
    StressCPULoad m_load = StressCPULoad::all;

    Options m_options;
    std::shared_ptr<StressGPUWorkers> m_gpu;
    std::unique_ptr<StressCPUWorkers> m_cpu;
    QTimer* m_timer = nullptr;
    ThrottleDetector m_detector;
    uint64_t m_lastCPUPasses = 0;
    uint64_t m_lastGPUDispatches = 0;
    QList<double> m_scoreWindow;
    QList<double> m_gpuScoreWindow;
    bool m_gpuStarted = false;
    bool m_gpuChecked = false;
};
