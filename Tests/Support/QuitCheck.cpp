// Starts the real application headless beside something outside data names that would hold it
// (a FIFO or a link to a device where a file should be, a NetworkManager whose access points never
// answer or that lists ten thousand of them), on the section that reads it, and checks that the
// main thread still answers a second start, and that a termination signal ends the application
// within 2 s with its stores written.
//   QuitCheck APP fifo-icon|fifo-autostart|zero-link|silent-wifi|crowded-wifi
#include "Tests/Support/AppEnvironment.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <sys/stat.h>

namespace {
int fail(const QString& why) {
    std::fprintf(stderr, "FAIL: %s\n", why.toLocal8Bit().constData());
    return 1;
}

void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
}

bool fifo(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool link(const QString& target, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    return QFile::link(target, path);
}

// The process's end is noticed through the event loop.
bool runs(QProcess& p, int ms) {
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        p.waitForFinished(10);
    }
    return p.state() != QProcess::NotRunning;
}

struct Mock {
    QProcess daemon, nm;
    QString address;
    QByteArray log; // every call the stand-in took, one a line
    // Whether the stand-in took a call of that name within `ms`.
    bool took(const QByteArray& method, int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            nm.waitForReadyRead(50);
            log += nm.readAllStandardOutput();
            if (log.contains(" " + method)) return true;
        }
        return false;
    }
    ~Mock() {
        for (QProcess* p : {&nm, &daemon}) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
    // A private bus of our own with the crowded NetworkManager on it; false when either is missing.
    bool start(const QString& parameters) {
        if (!QFileInfo("/usr/bin/dbus-daemon").isExecutable()) return false;
        daemon.start("/usr/bin/dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!daemon.waitForStarted(5000)) return false;
        QElapsedTimer t;
        t.start();
        while (!daemon.canReadLine() && t.elapsed() < 5000)
            daemon.waitForReadyRead(100);
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        if (address.isEmpty()) return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", address);
        nm.setProcessEnvironment(env);
        nm.setStandardErrorFile(QProcess::nullDevice());
        nm.start("/usr/bin/python3",
                 {"-m", "dbusmock", "--system", "--template",
                  qEnvironmentVariable("RURODIDA_FIXTURES") + "/wifi/crowded_networkmanager.py", "-p",
                  parameters});
        if (!nm.waitForStarted(5000)) return false;
        QDBusConnection bus = QDBusConnection::connectToBus(address, "quitcheck");
        t.restart();
        while (t.elapsed() < 60000 && nm.state() == QProcess::Running) {
            if (bus.interface()->isServiceRegistered("org.freedesktop.NetworkManager").value()) return true;
            QThread::msleep(100);
        }
        return false;
    }
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    const QStringList args = qapp.arguments();
    if (args.size() < 3) return fail("usage: QuitCheck APP MODE");
    const QString exe = args[1], mode = args[2];
    if (qEnvironmentVariable("RURODIDA_FIXTURES").isEmpty())
        qputenv("RURODIDA_FIXTURES", RURODIDA_FIXTURES_DIR);
    QTemporaryDir home;
    QProcessEnvironment env = freshEnvironment(home.path());
    const QString data = home.path() + "/.local/share", config = home.path() + "/.config";
    const QString hostile = home.path() + "/hostile";
    QString section;
    Mock mock;

    if (mode == "fifo-icon") {
        if (!fifo(hostile + "/icon.png")) return fail("no FIFO");
        write(data + "/applications/fifo-icon.desktop",
              "[Desktop Entry]\nType=Application\nName=Fifo Icon\nExec=/usr/bin/true\nIcon=" +
                  QFile::encodeName(hostile) + "/icon.png\n");
        section = "apps";
    } else if (mode == "fifo-autostart") {
        if (!fifo(config + "/autostart/x.desktop")) return fail("no FIFO");
        section = "startup";
    } else if (mode == "zero-link") {
        if (!link("/dev/zero", data + "/applications/zero.desktop") ||
            !link("/dev/zero", config + "/autostart/zero.desktop") ||
            !link("/dev/zero", hostile + "/zero.png"))
            return fail("no links");
        write(data + "/applications/zero-icon.desktop",
              "[Desktop Entry]\nType=Application\nName=Zero Icon\nExec=/usr/bin/true\nIcon=" +
                  QFile::encodeName(hostile) + "/zero.png\n");
        section = "apps";
    } else if (mode == "silent-wifi" || mode == "crowded-wifi") {
        if (!QFileInfo("/usr/bin/python3").isExecutable()) {
            std::printf("no python3 on this machine: skipped\n");
            return 0;
        }
        if (!mock.start(mode == "silent-wifi" ? R"({"silent": 1000})" : R"({"answering": 10000})"))
            return fail(
                "the stand-in NetworkManager did not start (scripts/install-deps installs python3-dbusmock)");
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", mock.address);
        section = "wifi";
    } else {
        return fail("unknown mode " + mode);
    }

    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(exe, {"-section", section, "-onboarded", "true"});
    if (!app.waitForStarted()) return fail("the application did not start");
    const auto stop = [&app] {
        app.kill();
        app.waitForFinished(5000);
    };

    const QString socket = home.path() + "/run/rurodida.sock";
    QElapsedTimer t;
    t.start();
    struct stat st {};
    while (::lstat(QFile::encodeName(socket).constData(), &st) != 0 && t.elapsed() < 30000 &&
           runs(app, 100)) {
    }
    if (!S_ISSOCK(st.st_mode)) {
        stop();
        return fail("the application opened no socket");
    }
    // Time for the section to be in the middle of reading: the Wi-Fi section is once its scan
    // has begun.
    if (!mock.address.isEmpty()) {
        if (!mock.took("RequestScan", 30000)) {
            stop();
            return fail("the Wi-Fi section never scanned");
        }
        if (!runs(app, 300)) return fail("the application ended by itself");
    } else if (!runs(app, 3000)) {
        return fail("the application ended by itself");
    }

    // The main thread still answers a second start.
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(exe, {"rurodida://open/" + section});
    if (!second.waitForFinished(10000)) {
        second.kill();
        second.waitForFinished();
        stop();
        return fail("a second start got no answer in 10 s: the main thread is held");
    }
    if (second.exitStatus() != QProcess::NormalExit || second.exitCode() != 0) {
        stop();
        return fail("the second start was not taken");
    }

    const QDateTime before = QDateTime::currentDateTime().addMSecs(-50);
    QElapsedTimer quit;
    quit.start();
    app.terminate();
    if (runs(app, 2000)) {
        stop();
        return fail("still running 2 s after the termination signal");
    }
    const qint64 took = quit.elapsed();
    if (app.exitStatus() != QProcess::NormalExit || app.exitCode() != 0)
        return fail(QString("exited with %1").arg(app.exitCode()));
    for (const char* store : {"battery-history.json", "app-usage.json"}) {
        const QFileInfo f(data + "/Rurodida/" + store);
        if (!f.exists() || f.lastModified() < before)
            return fail(QString("%1 was not written at quit").arg(store));
    }
    std::printf("%s: answered while reading, quit in %lld ms with the stores written: ok\n",
                mode.toLocal8Bit().constData(), qlonglong(took));
    return 0;
}
