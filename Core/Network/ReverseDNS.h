#pragma once
// Host names for the numeric remote addresses of the open connections: each new address is
// looked up once in the background, at most six at a time; names and failures are kept for the
// life of the process.
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <mutex>
#include <optional>

class QThreadPool;

class ReverseDNS : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap names READ namesMap NOTIFY namesChanged)
public:
    static constexpr int limit = 6;
    struct Options {
        std::function<std::optional<QString>(const QString& host)> lookup; // default: lookup()
    };

    static ReverseDNS& shared();
    explicit ReverseDNS(QObject* parent = nullptr);
    explicit ReverseDNS(Options options, QObject* parent = nullptr);
    // Waits for the lookups under way.
    ~ReverseDNS() override;

    // Main thread; returns at once.
    void request(const QStringList& hosts);
    // Under the lock, from any thread.
    std::optional<QString> name(const QString& host) const;
    int count() const;
    bool isPending(const QString& host) const;
    bool hasFailed(const QString& host) const;
    QVariantMap namesMap() const;

    // One blocking lookup; none for a name-less, non-numeric or self-named address. With the
    // offline switch on, only a loopback address the hosts file names is asked.
    static std::optional<QString> lookup(const QString& host);
    // Link-local and multicast addresses are never looked up.
    static bool isSkipped(const QString& host);

signals:
    void namesChanged();

private:
    void finish(const QString& host, const std::optional<QString>& name);

    Options m_options;
    mutable std::mutex m_lock;
    QHash<QString, QString> m_names;
    QSet<QString> m_pending;
    QSet<QString> m_failed;
    QThreadPool* m_pool;
};
