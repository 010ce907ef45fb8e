#pragma once
// The shared disk benchmark: measures one volume's sequential write and read speed on a worker
// thread, publishes its progress on the main thread and keeps the last 20 results in the settings.
#include "Platform/Kernel/BenchFile.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class Settings;

// One finished test; its date is the moment after the read phase.
struct DiskBenchResult {
    Q_GADGET
    Q_PROPERTY(QDateTime date MEMBER date)
    Q_PROPERTY(QString volume MEMBER volume)
    Q_PROPERTY(double writeMBps MEMBER writeMBps)
    Q_PROPERTY(double readMBps MEMBER readMBps)
public:
    QDateTime date;
    QString volume; // the path as given; "/" is the startup disk
    double writeMBps = 0;
    double readMBps = 0;
    bool operator==(const DiskBenchResult&) const = default;
};

class DiskBenchmark : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QVariantList results READ resultsList NOTIFY resultsChanged)
    Q_PROPERTY(QVariant error READ errorValue NOTIFY errorChanged)
    Q_PROPERTY(QVariant latestForStartupDisk READ latestValue NOTIFY resultsChanged)

public:
    using Result = DiskBenchResult;
    struct Verdict {
        QString label;
        QString detail;
    };
    using Completion = std::function<void(std::optional<Result>)>;

    struct Options {
        Settings* settings = nullptr;           // null: the shared settings
        std::function<QString()> startupFolder; // where a test of "/" writes
        std::function<QString()> uuid;          // the test file's UUID text
        std::function<double()> clock;          // monotonic seconds
        std::function<QDateTime()> now;
        Platform::BenchIO io = Platform::BenchIO::system();
    };

    static DiskBenchmark& shared();
    explicit DiskBenchmark(Options options, QObject* parent = nullptr);
    ~DiskBenchmark() override;

    // Starts one test; a test already under way refuses it and the completion gets no result.
    void run(const QString& volumePath, qint64 sizeMB, Completion done = {});
    Q_INVOKABLE void run(const QString& volumePath, int sizeMB) { run(volumePath, qint64(sizeMB), {}); }
    // Quitting: the worker ends at its next chunk and has removed its file when this returns.
    void stopAndWait();

    bool running() const { return m_running; }
    double progress() const { return m_progress; }
    QString phase() const { return m_phase; }
    const QList<Result>& results() const { return m_results; }
    std::optional<QString> error() const { return m_error; }
    std::optional<Result> latestForStartupDisk() const;

    static Verdict verdict(const Result& r);
    Q_INVOKABLE QVariantMap verdictFor(double writeMBps, double readMBps) const;

    // The stored form: a JSON list of objects with exactly the four keys.
    static QVariantMap encode(const Result& r);
    static std::optional<QList<Result>> decode(const QVariant& stored);

    QVariantList resultsList() const;
    QVariant errorValue() const { return m_error ? QVariant(*m_error) : QVariant(); }
    QVariant latestValue() const;

signals:
    void runningChanged();
    void progressChanged();
    void phaseChanged();
    void resultsChanged();
    void errorChanged();

private:
    Settings& settings() const;
    void setPhase(const QString& p);
    void setProgress(double p);
    void store(const Result& r, const Completion& done);
    void fail(const QString& message, const Completion& done);

    bool m_running = false;
    double m_progress = 0;
    QString m_phase;
    QList<Result> m_results;
    std::optional<QString> m_error;

    Options m_options;
    std::thread m_worker;
    std::shared_ptr<std::atomic<bool>> m_cancel;
};
