#pragma once
// While the Network page is open: a ping of the router and of a public resolver every cycle,
// the last 100 results of each published on the main thread.
#include "Core/Network/LinkQuality.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class SamplingRun;

class LatencyMonitor : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString gatewayHost READ gatewayHost NOTIFY gatewayHostChanged)
public:
    // The well-known public resolver the internet pings go to.
    static inline const QString publicResolver = QStringLiteral("1.1.1.1");
    static constexpr double interval = 3.0;
    static constexpr int capacity = 100;

    // How one ping is made; tests watch what would run.
    struct PingTools {
        QString tool; // the ping program; empty or missing: the in-process probe
        std::function<QString(const QString& tool, const QStringList& args)> run;
        std::function<std::optional<double>(const QString& host)> probe;
    };
    struct Options {
        std::function<std::optional<double>(const QString& host)> ping; // default: ping()
        std::function<std::optional<QString>()> router;                 // default: the details' router
        std::function<double()> now;                                    // seconds since 1970
        std::function<void(double)> sleep;                              // replaces the pause
    };

    static LatencyMonitor& shared();
    explicit LatencyMonitor(QObject* parent = nullptr);
    explicit LatencyMonitor(Options options, QObject* parent = nullptr);
    ~LatencyMonitor() override;

    Q_INVOKABLE void retain();
    Q_INVOKABLE void release();

    QString gatewayHost() const { return m_gatewayHost; }
    const QList<PingSample>& gateway() const { return m_gateway; }
    const QList<PingSample>& internet() const { return m_internet; }
    LinkStats gatewayStats() const;
    int observers() const;
    int generation() const;

    // One echo, at most about 3 s. Only a numeric address is pinged; anything else is no reply
    // and runs nothing. With the offline switch on, only loopback is pinged.
    static std::optional<double> ping(const QString& host);
    // How the pings are made on this machine, in words for the quality card's footnote.
    static QString probeNote();
    static QString probeNote(const PingTools& tools, bool icmpAllowed);
    static std::optional<double> ping(const QString& host, const PingTools& tools);
    static QStringList pingArguments(const QString& host);
    // The round trip of the tool's output: the number after the first "time=".
    static std::optional<double> parsePingOutput(const QString& output);

signals:
    void gatewayHostChanged();
    void gatewayChanged();
    void internetChanged();

private:
    void loop(int token);
    void publish(const QString& router, const std::optional<PingSample>& gateway, const PingSample& internet);

    Options m_options;
    QString m_gatewayHost;
    QList<PingSample> m_gateway;
    QList<PingSample> m_internet;
    std::unique_ptr<SamplingRun> m_run;
};
