#include "Platform/Desktop/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr qint64 maxMessage = 64 * 1024;

// The other end of the socket must run as this user, whatever the file's permissions say.
bool sameUser(const QLocalSocket& s) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (getsockopt(int(s.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == getuid();
}
} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() {
    if (m_server) m_server->close();
}

QString SingleInstance::socketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime + "/rurodida.sock";
    return QDir::tempPath() + QString("/rurodida-%1.sock").arg(getuid());
}

bool SingleInstance::handOff(const QStringList& argv, const QString& path, int timeoutMs) {
    QLocalSocket s;
    s.connectToServer(path);
    if (!s.waitForConnected(timeoutMs)) return false;
    if (!sameUser(s)) return false;
    QByteArray msg = QJsonDocument(QJsonArray::fromStringList(argv)).toJson(QJsonDocument::Compact) + "\n";
    s.write(msg);
    if (!s.waitForBytesWritten(timeoutMs)) return false;
    while (!s.canReadLine())
        if (!s.waitForReadyRead(timeoutMs)) return false;
    return s.readLine().trimmed() == "ok";
}

bool SingleInstance::listen(const QString& path) {
    if (m_server) return true;
    // Listening with access options replaces whatever is at the path, so ask first whether an
    // instance answers there; a socket left behind by one that did not exit cleanly answers nobody.
    {
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(300)) return false;
    }
    QLocalServer::removeServer(path);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept() {
    while (QLocalSocket* s = m_server->nextPendingConnection()) {
        if (!sameUser(*s)) {
            s->abort();
            s->deleteLater();
            continue;
        }
        QTimer::singleShot(5000, s, [s] { s->abort(); });
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, this, [this, s] {
            if (!s->canReadLine()) {
                if (s->bytesAvailable() > maxMessage) s->abort();
                return;
            }
            const QByteArray line = s->readLine(maxMessage);
            QJsonParseError err{};
            const QJsonDocument doc = QJsonDocument::fromJson(line, &err);
            if (err.error != QJsonParseError::NoError || !doc.isArray()) {
                s->abort();
                return;
            }
            QStringList argv;
            for (const QJsonValue& v : doc.array())
                if (v.isString()) argv << v.toString();
            s->write("ok\n");
            s->flush();
            s->disconnectFromServer();
            emit received(argv);
        });
    }
}
