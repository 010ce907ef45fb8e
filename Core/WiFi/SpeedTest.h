#pragma once
// The internet speed test: one run at a time with the system's speed-test tool (speedtest-cli),
// or against the http(s) server in `speedtest.server` when one is set; the last 30 results kept
// in the settings, and the rate text and verdict the Wi-Fi page shows.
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
    // What a run measures with, in words, for the card before its first result.
    Q_PROPERTY(QString method READ method NOTIFY methodChanged)
public:
    // Measures against `server` and hands back the summary object's JSON text (empty: nothing
    // measured). `done` runs on the main thread.
    using Measure = std::function<void(const QString& server, std::function<void(const QByteArray&)> done)>;
    // Runs the system's speed-test tool and hands back what it printed (empty: nothing
    // measured). Blocking: it runs off the main thread.
    using Tool = std::function<QByteArray()>;
    struct Options {
        Settings* settings = nullptr; // empty: the shared settings
        Measure measure;              // empty: a SpeedProbe
        Tool tool;                    // empty: speedtest-cli, stopped after kToolSeconds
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
    QString method() const;

    Q_INVOKABLE void run(const QString& networkName);
    Q_INVOKABLE static QString mbps(double bitsPerSecond);
    static QString verdict(const SpeedResult& r);
    Q_INVOKABLE static QString verdictFor(double downloadBitsPerSecond);

    // One summary object's text read into a result; nothing without a throughput above 0.
    static std::optional<SpeedResult> parse(const QByteArray& json, const QString& network,
                                            const QDateTime& now);
    // The system tool's JSON report ("download" and "upload" in bits per second, "ping" in ms)
    // read into a result; nothing without a throughput above 0. It measures no responsiveness.
    static std::optional<SpeedResult> parseTool(const QByteArray& json, const QString& network,
                                                const QDateTime& now);
    // speedtest-cli with its fixed arguments; empty when it is missing, fails or the offline
    // switch is on (it would reach the internet).
    static QByteArray runSystemTool();
    // The kept form: a list of objects with the six keys, dates as seconds since 2001.
    static QVariantList encode(const QList<SpeedResult>& results);
    // An element that is not such an object is skipped; the others are kept in their order.
    static QList<SpeedResult> decode(const QVariant& stored);

    static constexpr int kKept = 30;
    static constexpr double kToolSeconds = 90;

signals:
    void runningChanged();
    void resultsChanged();
    void errorChanged();
    void methodChanged();

private:
    void finish(const std::optional<SpeedResult>& result);
    void setError(const QString& e);
    Settings& settings() const;

    Options m_options;
    bool m_running = false;
    QList<SpeedResult> m_results;
    QString m_error;
};
