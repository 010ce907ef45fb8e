// The built RurodidaFanHelper started on a temporary socket with the key-table SMC: what it
// prints, how it ends, that it gives the fans back on a signal, on silence and after a kill, and
// what becomes of its socket file.
#include "Core/Fans/FanControl.h"
#include "Tests/Support/Fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#ifndef RURODIDA_FANHELPER_EXE
#define RURODIDA_FANHELPER_EXE ""
#endif

namespace {

QString fanFixture(const QString& name) {
    return fixture("fan/" + name);
}

// The position in the "fans" list is the fan number, so this single entry speaks for fan 0 and
// says nothing about others.
QJsonObject holdFan0(double rpm) {
    return {{"cmd", "state"}, {"fans", QJsonArray{QJsonObject{{"mode", "fixed"}, {"rpm", rpm}}}}};
}

// Runs one helper process and keeps its environment, its paths and the output read so far. The
// environment is handed to the process in start(), so a test changes env after construction and
// before starting. Two objects made on the same directory share the socket path and the write log,
// which the successor and kill tests rely on.
class Daemon {
public:
    explicit Daemon(const QString& dir) : socket(dir + "/fan.sock"), writeLog(dir + "/writes.jsonl") {
        env = QProcessEnvironment::systemEnvironment();
        env.insert("RURODIDA_SMC_TABLE", fanFixture("one-fan.json"));
        env.insert("RURODIDA_FAN_SOCKET", socket);
        // Dry run is the default here: writes show up as printed lines and the write log stays
        // empty. Tests of real writes replace this value and read loggedWrites() instead.
        env.insert("RURODIDA_FAN_DRYRUN", "1");
        env.insert("RURODIDA_SMC_WRITE_LOG", writeLog);
    }
    // A failed ASSERT leaves the test body early with the helper still running. It is killed here
    // rather than asked to end, so a helper that hangs cannot hold up the run for more than two
    // seconds.
    ~Daemon() {
        if (proc.state() != QProcess::NotRunning) {
            proc.kill();
            proc.waitForFinished(2000);
        }
    }
    // ASSERT_TRUE returns from this function only, not from the test that called it.
    // startServing() copes with that because its loop ends at once when the process is not
    // running.
    void start() {
        const QString exe = qEnvironmentVariable("RURODIDA_FANHELPER", RURODIDA_FANHELPER_EXE);
        proc.setProcessEnvironment(env);
        proc.start(exe, {});
        ASSERT_TRUE(proc.waitForStarted(5000)) << exe.toStdString();
    }
    // Started and answering on its socket.
    bool startServing() {
        start();
        QElapsedTimer t;
        t.start();
        // A started process has not necessarily bound its socket yet, so the status request, which
        // changes no fan, is repeated until one is answered. The state check ends the wait early
        // for a helper that exits during start-up.
        while (t.elapsed() < 5000 && proc.state() == QProcess::Running) {
            if (FanHelperLink::send({{"cmd", "status"}}, socket)) return true;
            // Serves as the pause between attempts and also lets QProcess notice an exit; with no
            // event loop running, state() would otherwise stay at Running.
            proc.waitForFinished(50);
        }
        return false;
    }
    std::optional<QJsonObject> send(const QJsonObject& req) { return FanHelperLink::send(req, socket); }
    // Standard output once it holds `lines` lines, or what came within the time allowed.
    QStringList waitForLines(int lines, int ms = 5000) {
        QElapsedTimer t;
        t.start();
        // Newlines are counted, not pieces of text, so a line that has arrived only in part does
        // not count. Since `out` is kept from call to call, `lines` is a total since the start and
        // not a number of new lines.
        while (out.count('\n') < lines && t.elapsed() < ms) {
            proc.waitForReadyRead(100);
            out += proc.readAllStandardOutput();
        }
        return QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
    }
    // The result tells only that the process ended within five seconds; how it ended is for the
    // caller to check through proc.
    bool endWith(int sig) {
        ::kill(pid_t(proc.processId()), sig);
        const bool ended = proc.waitForFinished(5000);
        // Picks up what the helper printed while shutting down. The give-back lines come at that
        // point, and lines() would miss them without this read.
        out += proc.readAllStandardOutput();
        return ended;
    }
    // Looks only at output already collected and does not read the pipe, so waitForLines() or
    // endWith() has to come first.
    QStringList lines() const { return QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts); }
    // A log that cannot be opened counts as no writes. Nothing here empties the file, so writes of
    // an earlier helper in the same directory are still listed.
    QStringList loggedWrites() const {
        QFile f(writeLog);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList keys;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty()) keys << QString::fromUtf8(line);
        return keys;
    }

    // Used by the test's side of the connection. Changing it does not move the helper, which reads
    // RURODIDA_FAN_SOCKET, so the two have to be changed together.
    QString socket;
    QString writeLog;
    QProcessEnvironment env;
    QProcess proc;
    QByteArray out;
};

class FanHelperDaemon : public ::testing::Test {
protected:
    void SetUp() override {
        // One of the two sources must name the executable. In start() the environment variable
        // wins, and the compiled-in path is used when the variable is not set.
        if (QString(RURODIDA_FANHELPER_EXE).isEmpty() && qEnvironmentVariableIsEmpty("RURODIDA_FANHELPER"))
            GTEST_SKIP() << "the helper's path is not known";
    }
    QTemporaryDir dir;
};

TEST_F(FanHelperDaemon, AStateRequestPrintsItsWritesAndEachSignalGivesTheFanBack) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        // The directory is the same for all three signals, so the later rounds also show that the
        // helper before them left a path that can be bound again.
        Daemon d(dir.path());
        ASSERT_TRUE(d.startServing());
        const auto reply = d.send(holdFan0(1500));
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->value("fans").toArray().at(0).toObject().value("ours").toBool());
        // Waiting for both lines before the signal fixes the order: mode first, then target. After
        // the signal a single mode line follows, and the target is not written again.
        EXPECT_EQ(d.waitForLines(2), (QStringList{"write F0Md = 1.0", "write F0Tg = 1500.0"}));
        ASSERT_TRUE(d.endWith(sig)) << sig;
        EXPECT_EQ(d.proc.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(d.proc.exitCode(), 0);
        EXPECT_EQ(d.lines(), (QStringList{"write F0Md = 1.0", "write F0Tg = 1500.0", "write F0Md = 0.0"}));
        EXPECT_TRUE(d.proc.readAllStandardError().isEmpty());
        EXPECT_TRUE(d.loggedWrites().isEmpty());          // a dry run touches no fan
        EXPECT_FALSE(QFileInfo::exists(d.socket)) << sig; // no socket file left behind
    }
}

TEST_F(FanHelperDaemon, AHelperEndingLeavesTheSocketOfASuccessorThatTookItsPath) {
    // Both helpers use one path, so only the inode tells whose socket file is there. Zero stands
    // for no file.
    auto inode = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    Daemon first(dir.path());
    ASSERT_TRUE(first.startServing());
    const ino_t firstFile = inode(first.socket);
    Daemon next(dir.path());
    // startServing() would not do here: the first helper still answers on the shared path, so it
    // could report success before the new one has bound anything.
    next.start();
    // The first one answers until the next has removed its file and bound its own.
    QElapsedTimer t;
    t.start();
    // The zero case covers the moment between removing the old file and binding the new one.
    while (t.elapsed() < 5000 && (inode(next.socket) == firstFile || inode(next.socket) == 0))
        next.proc.waitForFinished(20);
    ASSERT_TRUE(next.send({{"cmd", "status"}}));
    ASSERT_TRUE(first.endWith(SIGTERM));
    EXPECT_EQ(first.proc.exitCode(), 0);
    // The first helper has shut down by now. Had it removed the file at its path without checking
    // whose it was, this request would find no socket.
    EXPECT_TRUE(next.send({{"cmd", "status"}}));
    ASSERT_TRUE(next.endWith(SIGTERM));
    EXPECT_FALSE(QFileInfo::exists(next.socket));
}

TEST_F(FanHelperDaemon, AFanWhoseMinimumIsAboveItsMaximumIsLeftToTheSystem) {
    Daemon d(dir.path());
    d.env.insert("RURODIDA_SMC_TABLE", fixture("smc/inverted-limits.json"));
    ASSERT_TRUE(d.startServing());
    const QJsonObject fixed{{"mode", "fixed"}, {"rpm", 2500}};
    // The three entries are equal, so a difference between the fans can only come from their
    // limits in the table.
    const auto reply = d.send({{"cmd", "state"}, {"fans", QJsonArray{fixed, fixed, fixed}}});
    ASSERT_TRUE(reply);
    const QJsonArray fans = reply->value("fans").toArray();
    ASSERT_EQ(fans.size(), 3);
    EXPECT_TRUE(fans.at(1).toObject().value("ours").toBool());
    EXPECT_FALSE(fans.at(2).toObject().value("ours").toBool());
    const QStringList taken{"write F0Md = 1.0", "write F0Tg = 2500.0", "write F1Md = 1.0",
                            "write F1Tg = 2500.0"};
    EXPECT_EQ(d.waitForLines(4), taken);
    // The ticks that follow apply the same table: still nothing for the third fan.
    d.waitForLines(5, 1200);
    // The wait above asks for a fifth line that must not come, so it lasts the full 1200 ms and
    // gives the helper time to tick.
    ASSERT_TRUE(d.endWith(SIGTERM));
    // Only the two fans that were forced are given back; the third gets no write at the end
    // either.
    EXPECT_EQ(d.lines(), taken + QStringList({"write F0Md = 0.0", "write F1Md = 0.0"}));
}

TEST_F(FanHelperDaemon, ElevenSecondsOfSilenceGiveTheFanBack) {
    Daemon d(dir.path());
    ASSERT_TRUE(d.startServing());
    ASSERT_TRUE(d.send(holdFan0(2000)));
    // Status requests are not state messages: they do not keep the fan.
    QElapsedTimer t;
    t.start();
    // Each round sends a status request after at most about a second. If those counted as state
    // messages, the silence would never pass ten seconds and the third line would not arrive
    // within the 14 seconds allowed.
    while (d.lines().size() < 3 && t.elapsed() < 14000) {
        d.waitForLines(3, 1000);
        ASSERT_TRUE(d.send({{"cmd", "status"}}));
    }
    EXPECT_EQ(d.lines(), (QStringList{"write F0Md = 1.0", "write F0Tg = 2000.0", "write F0Md = 0.0"}));
    const auto status = d.send({{"cmd", "status"}});
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->value("fans").toArray().at(0).toObject().value("ours").toBool());
    // Silence ends the hold on the fan, not the helper: it keeps running and answering.
    EXPECT_EQ(d.proc.state(), QProcess::Running);
}

TEST_F(FanHelperDaemon, ASocketFileLeftBehindDoesNotStopStartUp) {
    Daemon d(dir.path());
    {
        // A socket whose listener is gone, as a killed helper leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = d.socket.toUtf8();
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        // bind() creates the file and close() does not remove it. The path stays occupied with
        // nobody listening, and a second bind() there fails until the file is gone.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    EXPECT_TRUE(d.startServing());
}

TEST_F(FanHelperDaemon, StartUpFailuresExitWithTheirLine) {
    struct Case {
        QString table;  // empty: the working table
        QString socket; // empty: the temporary socket
        QByteArray error;
    } cases[] = {
        {dir.path() + "/no-such-table.json", "", "Can't open the SMC\n"},
        {fanFixture("refuses-open.json"), "", "Can't open the SMC\n"},
        {"", dir.path() + "/missing/fan.sock",
         "Can't open " + (dir.path() + "/missing/fan.sock").toUtf8() + "\n"},
        {"", "\x01", "Can't open \n"}, // stands for the empty value, set below
    };
    for (const Case& c : cases) {
        Daemon d(dir.path());
        if (!c.table.isEmpty()) d.env.insert("RURODIDA_SMC_TABLE", c.table);
        if (!c.socket.isEmpty()) d.env.insert("RURODIDA_FAN_SOCKET", c.socket == "\x01" ? "" : c.socket);
        d.start();
        ASSERT_TRUE(d.proc.waitForFinished(5000));
        // A normal exit with code 1 tells a reported failure from a crash, which would also end
        // the process.
        EXPECT_EQ(d.proc.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(d.proc.exitCode(), 1);
        EXPECT_EQ(d.proc.readAllStandardError(), c.error);
        EXPECT_TRUE(d.proc.readAllStandardOutput().isEmpty());
    }
}

TEST_F(FanHelperDaemon, ASocketPathIsUsedWholeOrRefusedBeforeAnythingIsTouched) {
    const QByteArray base = QFile::encodeName(dir.path()) + "/";
    // Keeps the padding below positive. With a base of 30 bytes, for example, 77 letters are added
    // to reach 107.
    ASSERT_LT(base.size(), 90);
    // sun_path has 108 bytes on Linux, which leaves 107 for the path and one for the closing zero.
    // The other path is a single byte over that.
    const QByteArray fits = base + QByteArray(107 - base.size(), 'a');
    const QByteArray tooLong = fits + "b";
    // A file at the refused path and a state file beside it naming a fan: neither is touched, and
    // no fan is written, the SMC not even opened.
    for (const QByteArray& name : {tooLong, tooLong + ".state"}) {
        QFile f(QFile::decodeName(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner); // as the helper writes its own
    }
    {
        Daemon d(dir.path());
        d.env.insert("RURODIDA_FAN_SOCKET", QFile::decodeName(tooLong));
        // With dry run off a fan write would reach the log, so the empty log checked below means
        // that none was made.
        d.env.insert("RURODIDA_FAN_DRYRUN", "0");
        d.start();
        ASSERT_TRUE(d.proc.waitForFinished(5000));
        EXPECT_EQ(d.proc.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(d.proc.exitCode(), 1);
        EXPECT_EQ(d.proc.readAllStandardError(),
                  "Socket path too long (108 bytes, at most 107): " + tooLong + "\n");
        EXPECT_TRUE(d.proc.readAllStandardOutput().isEmpty());
        EXPECT_TRUE(d.loggedWrites().isEmpty());
        for (const QByteArray& name : {tooLong, tooLong + ".state"}) {
            QFile f(QFile::decodeName(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll() == "0\n") << name.constData();
        }
        // Cutting the long path to 107 bytes would give exactly this name, so its absence shows
        // that no shortened path was bound.
        EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(fits)));
    }
    // A path that just fits is bound whole: a killed helper's file is the one the next start removes.
    for (int sig : {SIGKILL, SIGTERM}) {
        Daemon d(dir.path());
        d.socket = QFile::decodeName(fits);
        d.env.insert("RURODIDA_FAN_SOCKET", d.socket);
        ASSERT_TRUE(d.startServing()) << sig;
        EXPECT_TRUE(QFileInfo::exists(d.socket));
        // The SIGKILL round leaves its socket file behind, and the SIGTERM round has to start over
        // it.
        ASSERT_TRUE(d.endWith(sig));
        EXPECT_TRUE(d.proc.readAllStandardError().isEmpty());
    }
}

TEST_F(FanHelperDaemon, OnlyTheValueOneMeansADryRun) {
    Daemon d(dir.path());
    d.env.insert("RURODIDA_FAN_DRYRUN", "true");
    ASSERT_TRUE(d.startServing());
    const auto reply = d.send(holdFan0(9000));
    ASSERT_TRUE(reply);
    const QJsonObject fan = reply->value("fans").toArray().at(0).toObject();
    EXPECT_TRUE(fan.value("manual").toBool());
    EXPECT_EQ(fan.value("target").toDouble(), 5800); // clamped to the fan's maximum
    ASSERT_TRUE(d.endWith(SIGTERM));
    EXPECT_TRUE(d.lines().isEmpty());
    // The target is in fpe2, which has two fraction bits: 5800 × 4 = 23200, or 5aa0 in hex. The
    // last entry is the give-back on SIGTERM.
    EXPECT_EQ(d.loggedWrites(),
              (QStringList{"{\"bytes\":\"01\",\"key\":\"F0Md\",\"size\":1,\"type\":\"ui8 \"}",
                           "{\"bytes\":\"5aa0\",\"key\":\"F0Tg\",\"size\":2,\"type\":\"fpe2\"}",
                           "{\"bytes\":\"00\",\"key\":\"F0Md\",\"size\":1,\"type\":\"ui8 \"}"}));
}

TEST_F(FanHelperDaemon, AHelperStartedAfterAKillGivesBackTheFansItsPredecessorHeld) {
    const QString forced = "{\"bytes\":\"01\",\"key\":\"F0Md\",\"size\":1,\"type\":\"ui8 \"}";
    const QString back = "{\"bytes\":\"00\",\"key\":\"F0Md\",\"size\":1,\"type\":\"ui8 \"}";
    {
        Daemon d(dir.path());
        d.env.insert("RURODIDA_FAN_DRYRUN", "0");
        ASSERT_TRUE(d.startServing());
        ASSERT_TRUE(d.send(holdFan0(1500)));
        // SIGKILL cannot be caught, so no give-back is written and the log stops at the mode and
        // the target.
        ASSERT_TRUE(d.endWith(SIGKILL));
        ASSERT_EQ(d.loggedWrites().first(), forced);
        ASSERT_EQ(d.loggedWrites().size(), 2);
    }
    EXPECT_TRUE(QFile::exists(dir.path() + "/fan.state"));
    Daemon next(dir.path());
    next.env.insert("RURODIDA_FAN_DRYRUN", "0");
    ASSERT_TRUE(next.startServing());
    // The log is shared: two writes from the killed helper and one give-back from its successor,
    // already made by the time it answers.
    EXPECT_EQ(next.loggedWrites().size(), 3);
    EXPECT_EQ(next.loggedWrites().last(), back);
    EXPECT_FALSE(QFile::exists(dir.path() + "/fan.state"));
}

TEST_F(FanHelperDaemon, OnALinuxMachineTheFanIsDrivenThroughItsPwmFiles) {
    // A writable copy of one chip under a moved sysfs root; no key table, so hwmon answers.
    const QString chip = dir.path() + "/sys/class/hwmon/hwmon3";
    ASSERT_TRUE(QDir().mkpath(chip));
    const QString src = fanFixture("hwmon/hwmon3");
    for (const QString& f : QDir(src).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(src + "/" + f, chip + "/" + f));
    // QFile::copy also copies permissions, so copies of read-only fixtures would refuse the
    // helper's writes.
    for (const QString& f : QDir(chip).entryList(QDir::Files))
        QFile(chip + "/" + f).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    auto file = [&](const char* name) {
        QFile f(chip + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("<missing>");
    };

    Daemon d(dir.path());
    d.env.remove("RURODIDA_SMC_TABLE");
    d.env.remove("RURODIDA_FAN_DRYRUN");
    d.env.insert("RURODIDA_SYSFS", dir.path() + "/sys");
    ASSERT_TRUE(d.startServing());
    const auto reply = d.send(holdFan0(3500));
    ASSERT_TRUE(reply);
    EXPECT_EQ(file("pwm1_enable"), "1");
    // pwm values run from 0 to 255: 3500 / 6000 × 255 = 148.75, rounded to 149. Fan 0 is pwm1, as
    // hwmon counts from one.
    EXPECT_EQ(file("pwm1"), "149"); // 3500 of the fan's 6000 rpm
    EXPECT_EQ(file("pwm2_enable"), "2");
    const QJsonObject fan = reply->value("fans").toArray().at(0).toObject();
    EXPECT_TRUE(fan.value("manual").toBool());
    EXPECT_TRUE(fan.value("ours").toBool());
    ASSERT_TRUE(d.endWith(SIGTERM));
    EXPECT_EQ(d.proc.exitCode(), 0);
    // In pwm1_enable 1 means manual control, and 2 here hands the fan back to automatic control.
    EXPECT_EQ(file("pwm1_enable"), "2");
    EXPECT_TRUE(d.lines().isEmpty());
}

} // namespace
