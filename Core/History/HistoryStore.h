#pragma once
// The machine's minutes kept for the retention days (history.csv), processor time per app by
// day and hour (app-usage.json, app-hours.json), traffic per interface and per app by day
// (net-usage.json, app-network.json), and the questions the history pages ask of them.
#include "Core/History/HistoryQueries.h"
#include "Core/History/LocalTime.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class HistoryPointsModel;
class SystemMonitor;
struct InterfaceCounter;

class HistoryStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(HistoryPointsModel* points READ pointsModel CONSTANT)
    // Counts every change of the minutes, so QML bindings can depend on it.
    Q_PROPERTY(int revision READ revision NOTIFY pointsChanged)

public:
    // One minute. Dates are seconds since 1970 UTC.
    struct Point {
        double date = 0;
        double cpu = 0, memory = 0;
        double down = 0, up = 0, read = 0, write = 0;
        double battery = 0, cpuTemp = 0, gpu = 0;
        double pressure = 0;
        QDateTime dateTime() const;
        bool operator==(const Point&) const = default;
    };
    struct AppUsage {
        double cpuSeconds = 0;
        double peakMemory = 0;
        bool operator==(const AppUsage&) const = default;
    };
    struct NetTotals {
        double down = 0;
        double up = 0;
        bool operator==(const NetTotals&) const = default;
    };
    using DayMap = QMap<QString, QMap<QString, NetTotals>>;
    struct NetUsage {
        DayMap days;
        QMap<QString, NetTotals> last;
        QString lastDay;
        bool operator==(const NetUsage&) const = default;
    };
    // One app group of a process sample: its display name, its share of the whole machine in
    // percent (0 … 100 over all cores) and its memory in bytes.
    struct AppSample {
        QString name;
        double cpu = 0;
        double memory = 0;
    };
    // Bytes an app received and sent since the tracker's previous call.
    struct AppTraffic {
        QString name;
        double down = 0;
        double up = 0;
    };
    // One tick's readings in the order the minute sums them: load, memory share, bytes in,
    // out, read, written, battery, processor temperature, GPU.
    struct Sample {
        std::array<double, 9> values{};
        double pressure = 0;
        std::optional<double> freeBytes; // the root volume's space available for important use
    };
    struct TrafficTotals {
        double down = 0, up = 0, written = 0, read = 0;
        bool operator==(const TrafficTotals&) const = default;
    };
    struct AppTotal {
        QString name;
        double cpuSeconds = 0;
        double peakMemory = 0;
    };
    struct DayTraffic {
        double date = 0;
        double down = 0, up = 0;
    };
    struct AppTrafficTotal {
        QString name;
        double down = 0, up = 0;
    };

    struct Options {
        QString dir;                                          // empty: AppPaths::dataDir()
        std::function<QDateTime()> now;                       // empty: the wall clock
        std::function<qint64()> retentionDays;                // empty: "history.retentionDays"
        std::function<void(std::optional<double>)> freeSpace; // FreeSpaceLog.record, once a minute
        double cores = 0;                                     // 0: the active processor count
    };

    static HistoryStore& shared();
    explicit HistoryStore(QObject* parent = nullptr);
    explicit HistoryStore(Options options, QObject* parent = nullptr);
    ~HistoryStore() override;

    // Where a once-a-minute caller is handed the root volume's free space.
    void setFreeSpaceRecorder(std::function<void(std::optional<double>)> f);

    // One tick of the monitor, on the main thread after it published.
    void record(const SystemMonitor& monitor, double interval);
    void record(const Sample& sample, double interval);
    static Sample sampleOf(const SystemMonitor& monitor, double interval);
    // One process sample's app groups and the seconds it covers.
    void recordApps(const QList<AppSample>& groups, double interval);
    void recordInterfaces(const QList<InterfaceCounter>& counters);
    void recordAppNetwork(const QList<AppTraffic>& traffic);
    // At quit: the four usage files.
    void save();

    // Queries over what is in memory.
    QList<Point> points(double since, int maxPoints) const;
    TrafficTotals totals(double since) const;
    QList<AppTotal> topApps(double since) const;
    QMap<QString, NetTotals> netUsage(int days) const;
    QList<DayTraffic> netUsagePerDay(int days) const;
    QList<AppTrafficTotal> topNetApps(int days, int limit) const;
    static double bucketStart(double date, double seconds);
    QList<HistoryBucket> buckets(HistorySeries series, double since, double seconds, double threshold) const;
    std::optional<QString> topApp(double start, double end) const;
    HistorySummary summary(HistorySeries series, double since, double seconds, double threshold) const;

    const QList<Point>& allPoints() const { return m_points; }
    const QMap<QString, QMap<QString, AppUsage>>& appUsage() const { return m_appUsage; }
    const QMap<QString, QMap<QString, double>>& hourlyAppUsage() const { return m_hourlyAppUsage; }
    const NetUsage& netUsageStore() const { return m_netUsage; }
    const DayMap& netAppUsage() const { return m_netAppUsage; }
    QString dir() const { return m_dir; }
    QString filePath(const QString& name) const;
    // The retention in days as the store applies it (a value below 1 counts as 30).
    qint64 retentionDays() const;
    double nowSeconds() const;

    HistoryPointsModel* pointsModel() const { return m_model.get(); }
    int revision() const { return m_revision; }

    // One minute as its history line, line feed included; always with full stops.
    static QByteArray csvLine(const Point& p);
    // The minutes of a history file's text not dated before the cutoff, and the number of
    // non-empty lines the text has.
    static QList<Point> parseCSV(const QByteArray& text, double cutoff, qsizetype* lines = nullptr);

signals:
    void pointsChanged();

private:
    void load();
    void loadCSV(double cutoff);
    void loadUsage(double cutoff);
    void rewrite();
    void appendLine(const Point& p);
    void writeAppFiles();
    void saveNet();
    double value(const Point& p, HistorySeries s) const;

    Options m_options;
    QString m_dir;
    QList<Point> m_points;
    QMap<QString, QMap<QString, AppUsage>> m_appUsage;
    QMap<QString, QMap<QString, double>> m_hourlyAppUsage;
    NetUsage m_netUsage;
    DayMap m_netAppUsage;
    std::array<double, 9> m_acc{};
    double m_accPressure = 0;
    int m_accCount = 0;
    double m_minuteStart = 0;
    double m_interval = 2; // the monitor's, for the usage files' save window
    int m_revision = 0;
    std::unique_ptr<HistoryPointsModel> m_model;
    struct Files;
    std::unique_ptr<Files> m_files;
    mutable LocalTime m_local;
};
