// RurodidaFanHelper: the root daemon that applies fan modes and targets for the application and
// gives every fan back to the system when the application falls silent, before sleep and on
// termination signals.
#include "CSMC/CSMC.h"
#include "CSMC/SMCConnection.h"
#include "CSMC/SMCWrite.h"
#include "FanHelper/ConsoleUser.h"
#include "FanHelper/FanServer.h"
#include "FanHelper/Fans.h"
#include "FanHelper/SleepWatcher.h"
#include "FanHelper/StateFile.h"
#include "Platform/SMC/HwmonFanWriter.h"
#include "Platform/SMC/SMCDrivers.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/signalfd.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

class CsmcFanSmc : public FanSmc {
public:
    explicit CsmcFanSmc(SMCConnection& connection) : m_connection(connection) {}
    bool read(const std::string& key, double* out) override {
        return smc_read(&m_connection, key.c_str(), out) == 1;
    }
    bool write(const std::string& key, double value) override {
        return smc_write(&m_connection, key.c_str(), value) == 1;
    }

private:
    SMCConnection& m_connection;
};

// The helper's own connection: the application's choice of driver, with fan writes applied to
// the hwmon chips.
std::shared_ptr<SMCDriver> fanDriver() {
    Platform::SMCDriverOptions options;
    options.hwmon.fanWriter = Platform::applyHwmonFanWrite;
    return Platform::smcDriver(options);
}

// Time since boot, suspended time included: a machine that slept through the application's
// silence finds the fans stale on waking. Never moved by changes to the wall clock.
Fans::TimePoint sinceBoot() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return Fans::TimePoint(std::chrono::duration_cast<Fans::TimePoint::duration>(
        std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec)));
}

// Gives back whatever is still held, trying a few times when a write fails, and ends at once so
// no request can take a fan after the release. The socket file goes too, unless a successor's
// has replaced it: that one is serving and must stay.
[[noreturn]] void releaseAndExit(Fans& fans, const std::string& socketPath,
                                 const FanServer::SocketFile& socketFile) {
    fans.shutDown();
    for (int attempt = 0; attempt < 3 && !fans.managedFans().empty(); ++attempt) {
        usleep(100 * 1000);
        fans.shutDown();
    }
    FanServer::removeIfOurs(socketPath, socketFile);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv) {
    // Termination signals are read from a descriptor on the main thread; blocking them before any
    // thread starts keeps them from reaching another thread. A peer that hangs up must never end
    // the helper while it holds fans.
    sigset_t termination;
    sigemptyset(&termination);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&termination, s);
    pthread_sigmask(SIG_BLOCK, &termination, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    const char* socketEnv = std::getenv("RURODIDA_FAN_SOCKET");
    const std::string socketPath = socketEnv ? socketEnv : FanServer::kDefaultSocketPath;
    // Refused before the SMC, the state file or any file at the path is touched.
    if (socketPath.size() > FanServer::kMaxPathBytes) {
        std::fprintf(stderr, "Socket path too long (%zu bytes, at most %zu): %s\n", socketPath.size(),
                     FanServer::kMaxPathBytes, socketPath.c_str());
        return 1;
    }
    const char* dryEnv = std::getenv("RURODIDA_FAN_DRYRUN");
    const bool dryRun = dryEnv && std::strcmp(dryEnv, "1") == 0;
    const std::string statePath = StateFile::pathFor(socketPath);

    // The helper prints only its own lines; library warnings would add others.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QCoreApplication app(argc, argv);

    SMCConnection connection(&fanDriver);
    CsmcFanSmc smc(connection);
    Fans::Options options;
    options.staleAfter = 10;
    options.emergencyTemp = 90;
    options.dryRun = dryRun;
    options.now = &sinceBoot;
    // In a dry run nothing is forced, so there is nothing for a later run to give back.
    if (!dryRun)
        options.persist = [statePath](const std::set<int>& held) { StateFile::save(statePath, held); };
    Fans fans(smc, options);

    if (smc_open(&connection) != 1) {
        std::fputs("Can't open the SMC\n", stderr);
        return 1;
    }

    // Fans a killed helper left forced go back to the system before anything else.
    if (!dryRun) {
        const std::set<int> left = StateFile::load(statePath);
        if (!left.empty()) {
            fans.adopt(left);
            fans.releaseAll();
        }
    }

    // Filled in once the socket is bound; a signal before that leaves every file alone.
    FanServer::SocketFile socketFile;
    const int sigFd = signalfd(-1, &termination, SFD_CLOEXEC | SFD_NONBLOCK);
    QSocketNotifier sigNotifier(sigFd, QSocketNotifier::Read);
    QObject::connect(&sigNotifier, &QSocketNotifier::activated, [&, sigFd] {
        signalfd_siginfo info;
        if (::read(sigFd, &info, sizeof info) == ssize_t(sizeof info))
            releaseAndExit(fans, socketPath, socketFile);
    });

    SleepWatcher sleep({.beforeSleep = [&fans] { fans.releaseAll(); }});
    sleep.listen();

    QTimer tick;
    tick.setInterval(1000);
    QObject::connect(&tick, &QTimer::timeout, [&fans] { fans.tick(); });
    tick.start();

    const int server = FanServer::listenOn(socketPath, &socketFile);
    if (server < 0) {
        std::fprintf(stderr, "Can't open %s\n", socketPath.c_str());
        return 1;
    }

    FanServer::PeerRule rule;
    rule.self = ::geteuid();
    rule.consoleUser = &ConsoleUser::uid;
    std::thread([server, rule, &fans] {
        FanServer::serveForever(server, rule,
                                [&fans](const QJsonObject& request) { return fans.handle(request); });
    }).detach();

    return app.exec();
}
