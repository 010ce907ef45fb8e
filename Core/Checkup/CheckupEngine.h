#pragma once
// The one-button checkup: nine steps over this computer on the "rurodida.checkup" queue, their
// progress, the last report (kept in last-checkup.json) and the verdicts of the hands-on tests,
// which the inspection screen records through setManualTest.
#include "Core/Checkup/CheckupReport.h"
#include "Core/Checkup/CheckupSources.h"

#include <QObject>
#include <QVariantMap>
#include <functional>
#include <memory>

class SerialQueue;
class Settings;
class SystemMonitor;
struct SSDInfo;
struct WiFiInfo;
struct BluetoothReading;
namespace JsonStore {
class File;
}

class CheckupEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(QString step READ step NOTIFY stepChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY reportChanged)
    Q_PROPERTY(
        bool includeSpeedTest READ includeSpeedTest WRITE setIncludeSpeedTest NOTIFY includeSpeedTestChanged)
    Q_PROPERTY(QVariantMap manualTests READ manualTestsValue NOTIFY manualTestsChanged)

public:
    template <class T> using Source = std::function<std::optional<T>()>;

    // The disk benchmark, called on the main thread. `run` calls back once with a result, or
    // with none when it failed or refused; an absent `run` means no benchmark to ask.
    struct Benchmark {
        std::function<bool()> running;
        std::function<void(const QString& volume, int sizeMB,
                           std::function<void(std::optional<Checkup::DiskSpeed>)>)>
            run;
        std::function<QString(const Checkup::DiskSpeed&)> verdictDetail;
        // Asks the person, on the main thread, whether the test may run; `answer` gets the
        // reply once. Only a run that must ask calls it; empty: such a run never measures.
        std::function<void(std::function<void(bool)> answer)> confirm;
    };

    // Every source a run reads. An empty one is a source this computer lacks: its items read
    // "Not checked". All but `specs` and `benchmark` are called on the checkup's queue.
    struct Options {
        QString file;                     // empty: last-checkup.json in the data folder
        Settings* settings = nullptr;     // the hands-on verdicts; null: the shared settings
        SystemMonitor* monitor = nullptr; // null: the shared monitor
        int monitorWaitMs = 10000;        // a run waits this long for the monitor's first reading
        int benchmarkWaitMs = 120000;
        std::function<QDateTime()> now;
        // Called on the main thread when a run is accepted (what it reads there, such as the
        // screens, it takes then); the reader it returns runs on the queue.
        std::function<Source<Checkup::MacSpecs>()> specs;
        std::function<QByteArray()> hardwareProfile;
        Source<QString> enrollment;
        Source<QStringList> accounts;
        std::function<bool()> appleHardware;
        std::function<QString()> osVersion;
        std::function<QString()> computerName;
        std::function<QList<SSDInfo>()> ssds;
        std::function<int()> nvmeControllers;
        Source<Checkup::Trim> trim;
        std::function<Checkup::Stability()> stability;
        Source<QList<Checkup::StartupItem>> startupItems;
        Source<QList<Checkup::SecurityCheck>> security;
        Source<QList<Checkup::ThreatFinding>> threats;
        Source<Checkup::BackupStatus> backup;
        Source<WiFiInfo> wifi;
        Source<BluetoothReading> bluetooth;
        Benchmark benchmark;
    };

    static CheckupEngine& shared();
    // The readers of this computer; sources of engines that are not there stay empty.
    static Options machineOptions();
    explicit CheckupEngine(Options options, QObject* parent = nullptr);
    ~CheckupEngine() override;

    bool running() const { return m_running; }
    QString step() const { return m_step; }
    double progress() const { return m_progress; }
    bool hasReport() const { return m_report.has_value(); }
    const std::optional<CheckupReport>& report() const { return m_report; }
    bool includeSpeedTest() const { return m_includeSpeedTest; }
    void setIncludeSpeedTest(bool on);
    const QMap<QString, bool>& manualTests() const { return m_manualTests; }
    QVariantMap manualTestsValue() const;
    QString file() const;

    // Starts a checkup unless one is running; returns at once.
    Q_INVOKABLE void run();
    // The same, but its disk test runs only after the benchmark's `confirm` says yes.
    void runAskingBeforeDiskTest();
    // Sets the benchmark's `confirm` (the application's question sheet).
    void setDiskTestConfirmer(std::function<void(std::function<void(bool)>)> confirm) {
        m_options.benchmark.confirm = std::move(confirm);
    }
    // A verdict (true: works) or none to remove it.
    void setManualTest(const QString& name, std::optional<bool> passed);
    // From QML: a Boolean, or undefined/null to remove.
    Q_INVOKABLE void setManualTestValue(const QString& name, const QVariant& passed);
    Q_INVOKABLE void resetManualTests();

    static constexpr int kSteps = 9;

signals:
    void runningChanged();
    void stepChanged();
    void progressChanged();
    void reportChanged();
    void includeSpeedTestChanged();
    void manualTestsChanged();

private:
    struct Inputs;
    void start(bool askBeforeDiskTest);
    void begin(int wait);
    void work(const Inputs& in);
    // How the disk speed test went when it gave no result: never started (nothing to run it or
    // nobody to ask), declined by the person, or run without an answer.
    enum class DiskTest { unavailable, skipped, run };
    std::optional<Checkup::DiskSpeed> measureDisk(bool ask, DiskTest* test);
    void advance(int n, const QString& text);
    void setStep(const QString& text);
    void setProgress(double value);
    void finish(CheckupReport report);
    void save();
    void writeVerdicts();
    Settings& settings() const;

    Options m_options;
    std::unique_ptr<JsonStore::File> m_store;
    std::unique_ptr<SerialQueue> m_queue;
    bool m_running = false;
    bool m_askBeforeDiskTest = false; // for the run under way
    int m_wait = 0;                   // counts the waits for a first reading
    QString m_step;
    double m_progress = 0;
    std::optional<CheckupReport> m_report;
    bool m_includeSpeedTest = true;
    QMap<QString, bool> m_manualTests;
    QMetaObject::Connection m_firstReading;
};
