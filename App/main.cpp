// Program entry of the Rurodida application.
#include "App/AppDelegate.h"
#include "App/LaunchHelp.h"
#include "App/QuickRenderer.h"
#include "Core/Base/AppPaths.h"
#include "Core/Base/Settings.h"
#include "Core/Fans/FanControl.h"
#include "Platform/Desktop/CursorPath.h"
#include "Platform/Desktop/MimeCache.h"
#include "Platform/Desktop/SingleInstance.h"
#include "Platform/Kernel/PrivateFolder.h"
#include "Platform/Kernel/Quitting.h"
#include "Views/Processes/IconCache.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QtQml/qqmlextensionplugin.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(RurodidaPlugin)

// Written by the build from the helper built with this program.
extern const char kFanHelperDigest[];

namespace {
int signalPipe[2] = {-1, -1};
// From the start of the quit to the end of the process, whatever a peer, a tool or a file does.
constexpr int kQuitBudgetMs = 1800;
// The least the end gets once everything is saved.
constexpr int kLeastEndMs = 100;
QElapsedTimer quitClock;

void onSignal(int) {
    char c = 1;
    [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
}

// A termination signal ends the event loop normally, so the quit sequence hands the fans back.
void quitOnSignals(QApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* n = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(n, &QSocketNotifier::activated, &app, [n] {
        char c;
        [[maybe_unused]] auto r = ::read(signalPipe[0], &c, 1);
        n->setEnabled(false);
        quitClock.start();
        QCoreApplication::quit();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &sa, nullptr);
}

int run(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], QuickRenderer::kProbeArgument) == 0)
        return QuickRenderer::probeMain(argc, argv);
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (const auto text = LaunchHelp::answer(args)) {
        const QByteArray out = text->toLocal8Bit();
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        return 0;
    }
    // The cursor library reads its themes on the main thread whenever a window takes a cursor:
    // from before the application object on, it reads the program's own copy alone.
    Platform::CursorPath::useOwnCopy();
    // Before any store is read or written: what they hold is the user's alone.
    Platform::keepPrivate(AppPaths::dataDir());
    Platform::keepPrivate(AppPaths::configDir());
    QApplication app(argc, argv);
    QApplication::setApplicationName("Rurodida");
    QApplication::setApplicationVersion(QLatin1String(LaunchHelp::kVersion));
    QApplication::setDesktopFileName("rurodida");
    QApplication::setQuitOnLastWindowClosed(false);
    QuickRenderer::applyAtStart();
    IconCache::keepThemesOffTheMainThread();
    Settings::shared().setArguments(app.arguments());
    FanHelperLink::setBuildDigest(QString::fromLatin1(kFanHelperDigest));

    // A screenshot run is its own headless instance; any other start defers to a running one.
    const bool snapshot = Settings::shared().argument(SettingKey::snapshot).isValid();
    if (!snapshot && SingleInstance::handOff(app.arguments())) return 0;

    quitOnSignals(app);
    SingleInstance instance;
    if (!snapshot) {
        instance.listen();
        // A screenshot run draws no pointer.
        Platform::CursorPath::makeCopy();
    }
    // After the hand-off, with later starts answered, and before the first type lookup: the
    // lookups trust the MIME cache's every offset and walk its types without end on a loop.
    Platform::MimeCache::keepToSafeFolders();
    AppDelegate delegate;
    if (!snapshot)
        QObject::connect(&instance, &SingleInstance::received, &delegate, &AppDelegate::handOffReceived);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
        if (!quitClock.isValid()) quitClock.start();
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::applicationWillTerminate);
    // Everything is saved: what still waits on a peer, a tool or a file (a worker's join, the
    // thread pool's drain at the application's end) may not hold the process past the budget.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
        Platform::Quitting::begin(std::max<int>(kLeastEndMs, kQuitBudgetMs - int(quitClock.elapsed())));
    });
    QMetaObject::invokeMethod(&delegate, &AppDelegate::applicationDidFinishLaunching, Qt::QueuedConnection);
    return app.exec();
}
} // namespace

int main(int argc, char** argv) {
    const int status = run(argc, argv);
    // Everything is saved by now. The shared engines live as long as the process and their
    // workers may still be inside a reading: the library's own cleanup at exit (static tables,
    // regular expressions) would be pulled from under them, so the process ends here.
    std::fflush(nullptr);
    ::_exit(status);
}
