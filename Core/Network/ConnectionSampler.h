#pragma once
// The machine's open connections while a view holds the sampler: every 4 s the sockets with a
// remote end, merged per app, host, port, protocol and state, with where the remote end is.
#include "Core/Network/AppIdentity.h"
#include "Platform/Kernel/LinuxSockets.h"

#include <QObject>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class SamplingRun;

struct ActiveConnection {
    Q_GADGET
    Q_PROPERTY(QString id READ id)
    Q_PROPERTY(int pid MEMBER pid)
    Q_PROPERTY(QString process MEMBER process)
    Q_PROPERTY(QString app MEMBER app)
    Q_PROPERTY(QString iconPath READ iconPathText)
    Q_PROPERTY(QString remoteHost MEMBER remoteHost)
    Q_PROPERTY(int remotePort MEMBER remotePort)
    Q_PROPERTY(QString proto MEMBER proto)
    Q_PROPERTY(QString state MEMBER state)
    Q_PROPERTY(QString scope READ scopeText)
    Q_PROPERTY(int count MEMBER count)
public:
    enum class Scope { thisMac, localNetwork, internet };
    static QString rawValue(Scope s);

    qint32 pid = 0;
    QString process;
    QString app;
    std::optional<QString> iconPath;
    QString remoteHost;
    int remotePort = 0;
    QString proto;
    QString state;
    Scope scope = Scope::internet;
    int count = 1;

    QString id() const;
    QString iconPathText() const { return iconPath.value_or(QString()); }
    QString scopeText() const { return rawValue(scope); }
    bool operator==(const ActiveConnection&) const = default;
};

class ConnectionSampler : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList connections READ connectionsList NOTIFY connectionsChanged)
public:
    static constexpr double interval = 4.0;
    enum class Source { automatic, lsof, proc };
    using Identify = std::function<AppIdentityInfo(qint32 pid, const QString& fallback)>;

    struct Options {
        std::function<QList<ActiveConnection>()> sample;            // default: sample()
        std::function<void(const QStringList& hosts)> requestNames; // default: the shared names
        std::function<void(double)> sleep;                          // replaces the pause
    };

    static ConnectionSampler& shared();
    explicit ConnectionSampler(QObject* parent = nullptr);
    explicit ConnectionSampler(Options options, QObject* parent = nullptr);
    ~ConnectionSampler() override;

    Q_INVOKABLE void retain();
    Q_INVOKABLE void release();
    const QList<ActiveConnection>& connections() const { return m_connections; }
    // A listing has come back (possibly empty): an empty list then means nothing is connected.
    bool sampled() const { return m_sampled; }
    QVariantList connectionsList() const;
    int observers() const;
    int generation() const;

    // Blocking: the list-open-files tool when installed (at most 8 s), else the kernel's tables.
    static QList<ActiveConnection> sample(Source source = Source::automatic);
    // The tool's field output (-F pcnPT) as one record per socket that has a name.
    static QList<Platform::SocketRecord> parseFields(const QString& output);
    // Records with a usable remote end, merged and sorted.
    static QList<ActiveConnection> connectionsFrom(const QList<Platform::SocketRecord>& records,
                                                   const Identify& identify);
    static std::optional<std::pair<QString, int>> parseRemote(const QString& name);
    static QString prettyState(const QString& state);
    static ActiveConnection::Scope scope(const QString& host);
    // "::ffff:a.b.c.d" is the IPv4 address a.b.c.d; any other host is itself.
    static QString unmapped(const QString& host);

signals:
    void connectionsChanged();

private:
    void loop(int token);

    Options m_options;
    QList<ActiveConnection> m_connections;
    bool m_sampled = false;
    std::unique_ptr<SamplingRun> m_run;
};

Q_DECLARE_METATYPE(ActiveConnection)
