#pragma once
// One running instance per user: a second start hands its arguments (and links) to the first
// over a local socket that only the same user can reach, then exits.
#include <QList>
#include <QObject>
#include <QStringList>

class QLocalSocket;
class QSocketNotifier;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    // Removes the socket file, unless another instance has put its own in its place.
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR/rurodida.sock, or a per-user name in the temporary folder.
    static QString socketPath();
    // True when a running instance of this user took the arguments.
    static bool handOff(const QStringList& argv, const QString& path = socketPath(), int timeoutMs = 2000);
    // Starts answering later starts; false when the socket cannot be set up, an instance already
    // answers at the path, or the path is too long for a local socket address.
    bool listen(const QString& path = socketPath());

signals:
    void received(const QStringList& argv);

private:
    void acceptPending();
    void adopt(int fd);
    void drop(QLocalSocket* peer);
    void pause();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QList<QLocalSocket*> m_peers; // oldest first
    QByteArray m_path;
    quint64 m_device = 0;
    quint64 m_inode = 0;
};
