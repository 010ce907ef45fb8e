#pragma once
// The internet speed test: one run at a time against the server in `speedtest.server`, the last
// 30 results kept in the settings, and the rate text and verdict the Wi-Fi page shows.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <functional>
#include <optional>

class Settings;

struct SpeedResult {
    QDateTime date;
    double download = 0; // bits per second
    double upload = 0;
    double responsiveness = 0; // round trips per minute; 0: not measured
    double latency = 0;        // base round trip in ms; 0: not measured
    QString network;
    bool operator==(const SpeedResult&) const = default;
};

class SpeedTest : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(QVariantList results READ resultList NOTIFY resultsChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    // Measures against `server` and hands back the summary object's JSON text (empty: nothing
    // measured). `done` runs on the main thread.
    using Measure = std::function<void(const QString& server, std::function<void(const QByteArray&)> done)>;
    struct Options {
        Settings* settings = nullptr; // empty: the shared settings
        Measure measure;              // empty: a SpeedProbe
        std::function<QDateTime()> now;
    };
    static SpeedTest& shared();
    explicit SpeedTest(QObject* parent = nullptr);
    explicit SpeedTest(Options options, QObject* parent = nullptr);

    bool running() const { return m_running; }
    const QList<SpeedResult>& results() const { return m_results; }
    QVariantList resultList() const;
    // Empty when the last run did not fail.
    QString error() const { return m_error; }

    Q_INVOKABLE void run(const QString& networkName);
    Q_INVOKABLE static QString mbps(double bitsPerSecond);
    static QString verdict(const SpeedResult& r);
    Q_INVOKABLE static QString verdictFor(double downloadBitsPerSecond);

    // One summary object's text read into a result; nothing without a throughput above 0.
    static std::optional<SpeedResult> parse(const QByteArray& json, const QString& network,
                                            const QDateTime& now);
    // The kept form: a list of objects with the six keys, dates as seconds since 2001.
    static QVariantList encode(const QList<SpeedResult>& results);
    // An element that is not such an object is skipped; the others are kept in their order.
    static QList<SpeedResult> decode(const QVariant& stored);

    static constexpr int kKept = 30;

signals:
    void runningChanged();
    void resultsChanged();
    void errorChanged();

private:
    void finish(const QByteArray& summary, const QString& network);
    void setError(const QString& e);
    Settings& settings() const;

    Options m_options;
    bool m_running = false;
    QList<SpeedResult> m_results;
    QString m_error;
};
