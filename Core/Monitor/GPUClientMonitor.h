#pragma once
// Which processes hold the GPUs and how much GPU time each has used: GPUClientReader lists the
// clients, GPUClientMonitor samples them every 2 s while a screen observes it and publishes each
// client's share of one GPU.
#include "Core/Monitor/GPUReader.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <optional>

namespace Platform {
struct AcceleratorEntry;
struct AcceleratorUserClient;
} // namespace Platform

struct GPUClient {
    Q_GADGET
    Q_PROPERTY(int pid MEMBER pid)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString gpu MEMBER gpu)
    Q_PROPERTY(QVariant api READ apiValue)
    Q_PROPERTY(QVariant gpuTimeNs READ gpuTimeValue)
    Q_PROPERTY(QString key READ key)
public:
    qint32 pid = 0;
    QString name;
    QString gpu;
    std::optional<QString> api;
    std::optional<quint64> gpuTimeNs;

    // "<pid>|<gpu name>": identifies the client in merging, in the baseline and in the shares.
    QString key() const;
    static QString key(qint32 pid, const QString& gpu);
    QVariant apiValue() const;
    QVariant gpuTimeValue() const;
    bool operator==(const GPUClient&) const = default;
};

namespace GPUClientReader {
// Blocking, never fails; order unspecified (callers sort).
QList<GPUClient> read();

// One accelerator's clients as the registry listed them.
struct AcceleratorClients {
    QString gpuName;
    QList<Platform::AcceleratorUserClient> clients;
};
QList<GPUClient> read(const QList<AcceleratorClients>& accelerators);

// The pid and name of an "IOUserClientCreator" text ("pid 312, Safari"); nothing when malformed.
struct Creator {
    qint32 pid = 0;
    QString name;
};
std::optional<Creator> parseCreator(const QVariant& creator);
} // namespace GPUClientReader

class GPUClientMonitor : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList gpus READ gpuList NOTIFY gpusChanged)
    Q_PROPERTY(QVariantList clients READ clientList NOTIFY clientsChanged)
    Q_PROPERTY(QVariantMap percent READ percentMap NOTIFY percentChanged)
    Q_PROPERTY(QDateTime lastUpdate READ lastUpdate NOTIFY lastUpdateChanged)
    Q_PROPERTY(bool reportsUsage READ reportsUsage NOTIFY clientsChanged)
public:
    // Where the samples come from; an empty one is the machine's own (the registry walk, the GPU
    // reader, the wall clock).
    struct Options {
        std::function<QList<GPUClient>()> clients;
        std::function<QList<GPUInfo>()> gpus;
        std::function<QDateTime()> clock;
    };

    static GPUClientMonitor& shared();
    explicit GPUClientMonitor(QObject* parent = nullptr);
    explicit GPUClientMonitor(Options options, QObject* parent = nullptr);

    // The first observer starts sampling at once and every 2 s; the last one stops it.
    Q_INVOKABLE void retain();
    Q_INVOKABLE void release();

    const QList<GPUInfo>& gpus() const { return m_gpus; }
    const QList<GPUClient>& clients() const { return m_clients; }
    const QMap<QString, double>& percent() const { return m_percent; }
    QDateTime lastUpdate() const { return m_lastUpdate; }
    bool reportsUsage() const;
    int observers() const { return m_observers; }

    QVariantList gpuList() const;
    QVariantList clientList() const;
    QVariantMap percentMap() const;

    // The share of one GPU each client used since the previous sample (0…1), updating the
    // baseline; the sampling step without the registry, so tests feed it lists and times.
    QMap<QString, double> shares(const QList<GPUClient>& list, const QDateTime& now);

signals:
    void gpusChanged();
    void clientsChanged();
    void percentChanged();
    void lastUpdateChanged();

private:
    void sample();

    Options m_options;
    QList<GPUInfo> m_gpus;
    QList<GPUClient> m_clients;
    QMap<QString, double> m_percent;
    QDateTime m_lastUpdate;
    QTimer* m_timer = nullptr;
    int m_observers = 0;
    QMap<QString, quint64> m_previous;
    std::optional<QDateTime> m_previousAt;
};

Q_DECLARE_METATYPE(GPUClient)
