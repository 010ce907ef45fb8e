#pragma once
// A sound server of one test's own: PulseAudio in a temporary folder with its own home and runtime
// folder, reached only through its socket there, with no session bus and no hardware. The test
// loads null devices into it with pactl and plays into it with pacat; every process started
// here is stopped here. `address` is empty when no server could start. Below it, one that hung.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <list>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class PrivateSoundServer {
public:
    PrivateSoundServer() {
        const QString exe = QStringLiteral("/usr/bin/pulseaudio");
        if (!m_dir.isValid() || !QFileInfo(exe).isExecutable() || !QFileInfo(pactlPath()).isExecutable())
            return;
        const QString root = m_dir.path();
        QDir().mkpath(root + "/home");
        QDir().mkpath(root + "/run");
        QFile::setPermissions(root + "/run",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString socket = root + "/native";
        QFile script(root + "/server.pa");
        if (!script.open(QIODevice::WriteOnly)) return;
        script.write(QString("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n")
                         .arg(socket)
                         .toUtf8());
        script.close();

        QProcessEnvironment env;
        env.insert("PATH", "/usr/bin:/bin");
        env.insert("HOME", root + "/home");
        env.insert("XDG_RUNTIME_DIR", root + "/run");
        env.insert("XDG_CONFIG_HOME", root + "/home/.config");
        // No bus to announce itself on, and no display to publish its address to.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root + "/no-bus");
        m_server.setProcessEnvironment(env);
        m_server.setWorkingDirectory(root);
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.setProgram(exe);
        m_server.setArguments({"-n", "--daemonize=no", "--system=false", "--exit-idle-time=-1",
                               "--use-pid-file=false", "--disable-shm=true", "-F", script.fileName()});
        if (startServer("unix:" + socket)) address = "unix:" + socket;
    }
    // The server comes back at the same address, without the devices loaded into it before.
    bool startServer() { return !address.isEmpty() && startServer(address); }
    ~PrivateSoundServer() {
        for (QProcess& p : m_players)
            stop(p);
        stop(m_server);
    }
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // pactl against this server only; nothing when it fails.
    std::optional<QByteArray> pactl(const QStringList& args) const { return run(address, args); }
    // A pactl listing as JSON ("sinks", "sink-inputs", …).
    QJsonArray list(const QString& what) const {
        return QJsonDocument::fromJson(pactl({"-f", "json", "list", what}).value_or("[]")).array();
    }
    // Starts a player of silence with these stream properties; returns its process id.
    qint64 play(const QStringList& properties) {
        QProcess& p = m_players.emplace_back();
        QProcessEnvironment env;
        env.insert("PULSE_SERVER", address);
        env.insert("HOME", m_dir.path() + "/home");
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        QStringList args = {"--playback", "--raw", "--channels=2", "--rate=44100", "/dev/zero"};
        for (const QString& property : properties)
            args << "--property=" + property;
        p.start("/usr/bin/pacat", args);
        return p.waitForStarted(5000) ? p.processId() : 0;
    }
    // The server goes away, as when the desktop session's one is restarted.
    void stopServer() { stop(m_server); }
    void stopPlayer(qint64 pid) {
        for (QProcess& p : m_players)
            if (p.processId() == pid) stop(p);
    }

    QString address;

private:
    static QString pactlPath() { return QStringLiteral("/usr/bin/pactl"); }
    bool startServer(const QString& at) {
        m_server.start();
        if (!m_server.waitForStarted(5000)) return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && m_server.state() == QProcess::Running) {
            if (run(at, {"info"}).has_value()) return true;
            QThread::msleep(50);
        }
        return false;
    }
    std::optional<QByteArray> run(const QString& server, const QStringList& args) const {
        if (server.isEmpty()) return std::nullopt;
        QProcess p;
        QProcessEnvironment env;
        env.insert("PULSE_SERVER", server);
        env.insert("HOME", m_dir.path() + "/home");
        p.setProcessEnvironment(env);
        p.start(pactlPath(), args);
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return p.readAllStandardOutput();
    }
    static void stop(QProcess& p) {
        if (p.state() == QProcess::NotRunning) return;
        p.terminate();
        if (!p.waitForFinished(3000)) {
            p.kill();
            p.waitForFinished(3000);
        }
    }

    QTemporaryDir m_dir{QDir::tempPath() + "/rurodida-sound-XXXXXX"};
    QProcess m_server;
    std::list<QProcess> m_players;
};

// A sound server that hung: a socket whose connections the kernel takes and nobody ever answers.
// `taken()` accepts what came in so far and holds it open, counting every connection.
class HungSoundServer {
public:
    HungSoundServer() {
        const QByteArray path = QFile::encodeName(m_dir.path() + "/native");
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (m_fd < 0 || size_t(path.size()) >= sizeof addr.sun_path) return;
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_fd, 8) != 0)
            return;
        address = QString::fromUtf8("unix:" + path);
    }
    ~HungSoundServer() {
        for (int fd : m_taken)
            ::close(fd);
        if (m_fd >= 0) ::close(m_fd);
    }
    HungSoundServer(const HungSoundServer&) = delete;
    HungSoundServer& operator=(const HungSoundServer&) = delete;

    int taken() {
        for (int fd; (fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
            m_taken << fd;
        return int(m_taken.size());
    }
    // "unix:" and the socket's path; empty when it could not be made.
    QString address;

private:
    QTemporaryDir m_dir;
    int m_fd = -1;
    QList<int> m_taken;
};
