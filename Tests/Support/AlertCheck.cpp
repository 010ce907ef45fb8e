// Starts the real application headless on a private session bus beside a recording notification
// service, with a low-disk threshold no disk can meet:
//   1. over several ticks exactly one "Startup disk almost full" is posted, alerts.json holds it,
//      and the Alerts screen is drawn;
//   2. a second start posts it again (cool-downs start afresh), the recorder clicks it, and the
//      window moves to Storage before the picture is taken.
#include "Tests/Support/AppEnvironment.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// Returns 1 so that main can either return it at once or store it in status and carry on with the
// later checks.
int fail(const QString& why) {
    std::fprintf(stderr, "FAIL: %s\n", why.toLocal8Bit().constData());
    return 1;
}

class Recorder : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QDBusConnection bus;
    QStringList titles;
    bool click = false;
    // Raised before use, so the first notification gets id 101 and no two in one run of this
    // program share an id.
    uint next = 100;
    explicit Recorder(const QDBusConnection& c) : bus(c) {}
public slots:
    // Qt matches an incoming D-Bus call to a slot by name and argument types, so the unnamed
    // parameters must stay even though only the summary is recorded.
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString&,
                const QStringList&, const QVariantMap&, int) {
        titles << summary;
        const uint id = ++next;
        // The click is queued rather than sent here: the signal then leaves only after this slot
        // has returned its id, so the application knows the id before it hears that it was
        // clicked.
        if (click)
            QMetaObject::invokeMethod(
                this,
                [this, id] {
                    QDBusMessage sig = QDBusMessage::createSignal(
                        "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
                    // Argument order is part of the signal: the id first, then the action key,
                    // where "default" stands for a click on the notification itself.
                    sig << id << QString("default");
                    bus.send(sig);
                },
                Qt::QueuedConnection);
        return id;
    }
    QStringList GetCapabilities() { return {"actions", "body"}; }
};

// Runs the application to its end while the recorder answers; its standard output.
QString run(const QString& exe, const QProcessEnvironment& env, const QString& png) {
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(exe,
              {"-snapshot", png, "-section", "alerts", "-snapshotDelay", "6", "-refresh.interval", "0.5"});
    QElapsedTimer t;
    t.start();
    // Both waits are needed. Notify runs on this thread's event loop, so processEvents has to turn
    // for the application to get its answer, while waitForFinished notices the exit. After 60
    // seconds the loop gives up.
    while (app.state() != QProcess::NotRunning && t.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        app.waitForFinished(20);
    }
    // A hung application is killed, and whatever it had printed is still returned for main to
    // check.
    if (app.state() != QProcess::NotRunning) app.kill();
    app.waitForFinished(3000);
    return QString::fromUtf8(app.readAllStandardOutput());
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    if (qapp.arguments().size() < 2) return fail("usage: AlertCheck APP");
    const QString exe = qapp.arguments()[1];
    // Without the daemon the program exits with 0, so a machine lacking it does not count as a
    // failure.
    if (!QFileInfo("/usr/bin/dbus-daemon").isExecutable()) {
        std::printf("no dbus-daemon on this machine: skipped\n");
        return 0;
    }
    QProcess daemon;
    // With --nofork the daemon stays this process's own child, so the kill at the end reaches it;
    // the address arrives on its standard output.
    daemon.start("/usr/bin/dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (!daemon.waitForStarted(3000)) return fail("dbus-daemon did not start");
    // Waits for a whole line, not just some bytes, for at most 50 rounds of 100 ms, about 5
    // seconds.
    for (int i = 0; i < 50 && !daemon.canReadLine(); ++i)
        daemon.waitForReadyRead(100);
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    QDBusConnection bus = QDBusConnection::connectToBus(address, "recorder");
    Recorder recorder(bus);
    // The object is registered before the name is claimed, so whoever finds the service also finds
    // the object behind it.
    if (!bus.registerObject("/org/freedesktop/Notifications", &recorder, QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.Notifications"))
        return fail("cannot register the recording service");

    // Both runs share this home, so the second starts with the settings and files the first one
    // left.
    QTemporaryDir home;
    QProcessEnvironment env = freshEnvironment(home.path());
    env.insert("DBUS_SESSION_BUS_ADDRESS", address);
    const QString config = home.path() + "/.config/Rurodida";
    QDir().mkpath(config);
    QFile settings(config + "/settings.json");
    if (!settings.open(QIODevice::WriteOnly)) return fail("cannot write the settings");
    settings.write(R"({"alert.lowDisk.threshold": 1000000})");
    // Closing flushes the buffered text to disk before the application starts and reads it.
    settings.close();

    int status = 0;
    const QString out1 = run(exe, env, home.path() + "/alerts.png");
    // Compares the whole list, so a repeated post fails just as a missing one does.
    if (recorder.titles != QStringList{"Startup disk almost full"})
        status = fail("posted: " + recorder.titles.join(" | "));
    QFile log(home.path() + "/.local/share/Rurodida/alerts.json");
    if (!log.open(QIODevice::ReadOnly)) return fail("no alerts.json");
    const QJsonArray events = QJsonDocument::fromJson(log.readAll()).array();
    log.close();
    if (events.size() != 1 || events.first().toObject().value("ruleID").toString() != "lowDisk")
        status =
            fail("alerts.json: " + QString::fromUtf8(QJsonDocument(events).toJson(QJsonDocument::Compact)));
    // The size is 0 for a missing file too, so this catches both an absent and an empty picture.
    if (!out1.contains("snapshot: section alerts") || !QFileInfo(home.path() + "/alerts.png").size())
        status = fail("no Alerts picture: " + out1);

    // Without the clear, the second comparison would see the titles of both runs.
    recorder.titles.clear();
    recorder.click = true;
    const QString out2 = run(exe, env, home.path() + "/clicked.png");
    if (recorder.titles != QStringList{"Startup disk almost full"})
        status = fail("second run posted: " + recorder.titles.join(" | "));
    if (!out2.contains("snapshot: section storage")) status = fail("the click did not open Storage: " + out2);

    QDBusConnection::disconnectFromBus("recorder");
    daemon.kill();
    daemon.waitForFinished(3000);
    if (status == 0) std::printf("ok\n");
    return status;
}

#include "AlertCheck.moc"
