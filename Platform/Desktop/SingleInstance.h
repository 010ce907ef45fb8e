#pragma once
// One running instance per user: a second start hands its arguments (and links) to the first
// over a local socket that only the same user can reach, then exits.
#include <QObject>
#include <QStringList>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR/rurodida.sock, or a per-user name in the temporary folder.
    static QString socketPath();
    // True when a running instance of this user took the arguments.
    static bool handOff(const QStringList& argv, const QString& path = socketPath(), int timeoutMs = 2000);
    // Starts answering later starts; false when the socket cannot be set up.
    bool listen(const QString& path = socketPath());

signals:
    void received(const QStringList& argv);

private:
    void accept();
    QLocalServer* m_server = nullptr;
};
