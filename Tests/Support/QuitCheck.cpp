// Starts the real application beside something outside data names that would hold it (a FIFO or
// a link to a device where a file should be, FIFOs in the user's icon themes, a NetworkManager or
// BlueZ that never answers, a NetworkManager whose access points never answer or that lists ten
// thousand of them), on the section that reads it, and checks that the main thread still answers
// a second start, and that a termination signal ends the application within 2 s with its stores
// written. The icon theme cases run on a private X server (the headless platform has no icon
// theme) and check that the window is shown. The cursor theme and MIME cache cases run in a
// desktop on a private X server, with a window manager, a panel with a tray and the pointer
// moved over the window, as a user's session has them.
//   QuitCheck APP fifo-icon|fifo-autostart|zero-link|fifo-theme|fifo-theme-icons|fifo-theme-browser|
//                 silent-networkmanager|silent-bluez|silent-wifi|crowded-wifi|
//                 fifo-cursor|zero-cursor-hicolor|unlistable-icons-cursor|inherits-cursor|planted-cursor|
//                 huge-cursor|damaged-mime-cache|cut-mime-cache|fifo-mime-cache|fifo-mime-cache-browser|
//                 cycle-mime-cache|large-mime-cache|fifo-mimeapps|silent-sound
#include "Tests/Support/AppEnvironment.h"
#include "Tests/Support/CursorFiles.h"
#include "Tests/Support/MimeCacheBuilder.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/PrivateX.h"
#include "Tests/Support/SilentService.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <cstdio>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

// The user's own hicolor theme with every icon a row may ask for (an app's, the generic program,
// folders and the common file types) a FIFO in each of its folders.
bool fifoTheme(const QString& icons) {
    const QStringList folders{"16x16/apps",      "32x32/apps",      "48x48/apps",         "scalable/apps",
                              "16x16/mimetypes", "32x32/mimetypes", "scalable/mimetypes", "16x16/places",
                              "32x32/places",    "scalable/places"};
    QByteArray index = "[Icon Theme]\nName=Hicolor\nDirectories=" + folders.join(',').toUtf8() + "\n";
    for (const QString& f : folders)
        index += "[" + f.toUtf8() + "]\nSize=" +
                 (f.startsWith("scalable") ? "32\nType=Scalable\nMinSize=8\nMaxSize=512"
                                           : f.section('x', 0, 0).toUtf8()) +
                 "\n";
    write(icons + "/hicolor/index.theme", index);
    const QStringList names{"fifo-theme-app",
                            "application-x-executable",
                            "folder",
                            "inode-directory",
                            "text-plain",
                            "text-x-generic",
                            "image-png",
                            "image-x-generic",
                            "application-pdf",
                            "application-octet-stream",
                            "application-x-generic"};
    for (const QString& f : folders)
        for (const QString& n : names)
            for (const char* ext : {".png", ".svg"})
                if (!fifo(icons + "/hicolor/" + f + "/" + n + ext)) return false;
    return true;
}

// Whether the application's window is shown on the display within `ms`.
bool windowShown(const QString& display, int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        // Only the shown windows (a window manager puts them in its frames), by title and size: the program's
        // helper windows are a pixel wide.
        QProcess info;
        info.start("/usr/bin/xwininfo", {"-display", display, "-root", "-tree"});
        if (info.waitForFinished(3000))
            for (const QByteArray& line : info.readAllStandardOutput().split('\n')) {
                const QList<QByteArray> words = line.simplified().split(' ');
                if (line.contains("\"Rurodida\": (") && words.size() > 3) {
                    const QByteArray id = words.first();
                    QProcess window;
                    window.start("/usr/bin/xwininfo", {"-display", display, "-id", QString::fromLatin1(id)});
                    if (window.waitForFinished(3000) && window.readAllStandardOutput().contains("IsViewable"))
                        return true;
                }
            }
        QThread::msleep(200);
    }
    return false;
}

// A window manager and a panel with a tray on the private X server, as a user's session has.
struct Desktop {
    QProcess wm, panel;
    ~Desktop() {
        for (QProcess* p : {&panel, &wm}) {
            p->terminate();
            if (!p->waitForFinished(3000)) p->kill();
            p->waitForFinished(1000);
        }
    }
    // False when either is missing or the tray never came.
    bool start(const QProcessEnvironment& env) {
        for (const char* tool : {"/usr/bin/openbox", "/usr/bin/tint2", "/usr/bin/xprop", "/usr/bin/xdotool"})
            if (!QFileInfo(tool).isExecutable()) return false;
        for (QProcess* p : {&wm, &panel}) {
            p->setProcessEnvironment(env);
            p->setStandardOutputFile(QProcess::nullDevice());
            p->setStandardErrorFile(QProcess::nullDevice());
        }
        wm.start("/usr/bin/openbox", {});
        panel.start("/usr/bin/tint2", {});
        if (!wm.waitForStarted(5000) || !panel.waitForStarted(5000)) return false;
        // The tray is there once its selection has an owner.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            QProcess owner;
            owner.setProcessEnvironment(env);
            owner.start("/usr/bin/xdotool", {"search", "--class", "tint2"});
            if (owner.waitForFinished(3000) && !owner.readAllStandardOutput().trimmed().isEmpty() &&
                trayOwned(env))
                return true;
            QThread::msleep(100);
        }
        return false;
    }
    static bool trayOwned(const QProcessEnvironment& env) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start("/usr/bin/xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
        return p.waitForFinished(3000) && p.readAllStandardOutput().contains("window id");
    }
};

// The pointer moved over a grid of points of the application's window, each resting a moment,
// so every kind of cursor its controls take (hand, I-beam, resize) is asked for.
bool movePointer(const QProcessEnvironment& env) {
    QProcess find;
    find.setProcessEnvironment(env);
    find.start("/usr/bin/xdotool",
               {"search", "--onlyvisible", "--name", "^Rurodida$", "getwindowgeometry", "--shell"});
    if (!find.waitForFinished(5000)) return false;
    QHash<QByteArray, int> g; // X, Y, WIDTH, HEIGHT of the first window found
    for (const QByteArray& line : find.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> kv = line.split('=');
        if (kv.size() == 2 && !g.contains(kv[0])) g.insert(kv[0], kv[1].toInt());
    }
    const int x = g.value("X"), y = g.value("Y"), w = g.value("WIDTH"), h = g.value("HEIGHT");
    if (w <= 0 || h <= 0) return false;
    for (int i = 1; i < 8; ++i)
        for (int j = 1; j < 6; ++j) {
            QProcess move;
            move.setProcessEnvironment(env);
            move.start("/usr/bin/xdotool",
                       {"mousemove", QString::number(x + w * i / 8), QString::number(y + h * j / 6)});
            move.waitForFinished(3000);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
        }
    return true;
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
    QStringList extra; // further launch keys
    Mock mock;
    std::unique_ptr<PrivateBus> bus;
    std::unique_ptr<SilentService> silent;
    std::unique_ptr<PrivateX> x;
    const bool cursors = mode.endsWith("-cursor") || mode.contains("-cursor-");
    const bool mimes = mode.contains("mime-cache");
    // The keyboard walked across the screen before the quit: the focus sits deep in a screen the
    // quit then tears down.
    const bool keys = mode == "keys-then-quit";
    const bool desktop = cursors || mimes || keys || mode == "fifo-mimeapps";
    const bool themed = mode.startsWith("fifo-theme") || desktop;
    std::unique_ptr<Desktop> session;
    int silentSound = -1;
    // The cursor names the window's controls take, for FIFOs planted where the library looks.
    const QStringList cursorNames{
        "left_ptr",          "default",           "arrow",   "hand2",          "hand1",
        "pointer",           "pointing_hand",     "xterm",   "text",           "ibeam",
        "sb_h_double_arrow", "sb_v_double_arrow", "watch",   "left_ptr_watch", "col-resize",
        "row-resize",        "size_hor",          "size_ver"};
    const QString icons = home.path() + "/.icons";
    // A folder searchable but not listable, given back its rights before the home is removed.
    struct Unlisted {
        QString folder;
        ~Unlisted() {
            if (!folder.isEmpty()) ::chmod(QFile::encodeName(folder).constData(), 0755);
        }
    } unlisted;
    if (themed) {
        if (!QFileInfo("/usr/bin/xwininfo").isExecutable()) {
            std::printf("no xwininfo on this machine: skipped\n");
            return 0;
        }
        x = std::make_unique<PrivateX>();
        if (x->display.isEmpty()) {
            std::printf("no Xvfb on this machine: skipped\n");
            return 0;
        }
        env.insert("DISPLAY", x->display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("XCURSOR_PATH");
        env.remove("XCURSOR_THEME");
        if (desktop) {
            session = std::make_unique<Desktop>();
            if (!session->start(env)) {
                std::printf("no openbox, tint2, xprop or xdotool on this machine: skipped\n");
                return 0;
            }
        }
    }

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
    } else if (mode == "fifo-theme") {
        for (const QString& theme : {data + "/icons/hicolor", home.path() + "/.icons/hicolor",
                                     data + "/icons/Adwaita", home.path() + "/.icons/Adwaita"})
            if (!fifo(theme + "/index.theme")) return fail("no FIFO");
        section = "apps";
    } else if (mode == "fifo-theme-icons" || mode == "fifo-theme-browser") {
        if (!fifoTheme(data + "/icons")) return fail("no FIFOs");
        write(
            data + "/applications/fifo-theme-app.desktop",
            "[Desktop Entry]\nType=Application\nName=Fifo Theme\nExec=/usr/bin/true\nIcon=fifo-theme-app\n");
        section = "apps";
        if (mode == "fifo-theme-browser") {
            for (const char* f : {"a.txt", "b.png", "c.pdf", "d.bin", "sub/e.txt"})
                write(hostile + "/files/" + f, "x");
            section = "storage";
            extra << "-browserFolder" << hostile + "/files";
        }
    } else if (mode == "fifo-cursor") {
        // The user's default theme, the theme it inherits and one of its cursors.
        for (const char* f : {"/.icons/default/index.theme", "/.icons/Adwaita/index.theme",
                              "/.icons/default/cursors/left_ptr", "/.icons/default/cursors/hand2"})
            if (!fifo(home.path() + f)) return fail("no FIFO");
        section = "processes";
    } else if (mode == "zero-cursor-hicolor") {
        // What every lookup that no theme answers falls through to.
        if (!link("/dev/zero", home.path() + "/.icons/hicolor/index.theme")) return fail("no link");
        section = "settings";
    } else if (mode == "unlistable-icons-cursor") {
        for (const char* f : {"/default/index.theme", "/default/cursors/left_ptr", "/default/cursors/hand2"})
            if (!fifo(icons + f)) return fail("no FIFO");
        unlisted.folder = icons;
        if (::chmod(QFile::encodeName(icons).constData(), 0311) != 0) return fail("no chmod");
        section = "processes";
    } else if (mode == "inherits-cursor") {
        // "../../evil" from the path's folder is the home's "evil"; "nest/deep" a folder below it.
        const QString path = home.path() + "/deep/icons";
        env.insert("XCURSOR_PATH", path);
        write(path + "/default/index.theme", "[Icon Theme]\nInherits=nest/deep,../../evil\n");
        for (const QString& theme : {path + "/nest/deep", home.path() + "/evil"}) {
            if (!fifo(theme + "/index.theme")) return fail("no FIFO");
            for (const QString& n : cursorNames)
                if (!fifo(theme + "/cursors/" + n)) return fail("no FIFO");
        }
        section = "processes";
    } else if (mode == "planted-cursor") {
        QDir().mkpath(icons + "/default/cursors"); // planted in once the window shows
        section = "processes";
    } else if (mode == "huge-cursor") {
        // The image's pixels are there, as zeros in a file with a hole: no disk is taken.
        const QByteArray head = cursorFile(16000, 16000, false);
        for (const QString& n : cursorNames) {
            write(icons + "/default/cursors/" + n, head);
            QFile f(icons + "/default/cursors/" + n);
            if (!f.resize(head.size() + qint64(16000) * 16000 * 4)) return fail("no room for a cursor");
        }
        section = "processes";
    } else if (mode == "fifo-mimeapps") {
        for (const QString& f : {config + "/mimeapps.list", data + "/applications/mimeapps.list",
                                 data + "/applications/defaults.list"})
            if (!fifo(f)) return fail("no FIFO");
        write(data + "/applications/mime-app.desktop",
              "[Desktop Entry]\nType=Application\nName=Mime App\nExec=/usr/bin/true\nMimeType=text/plain;\n");
        section = "processes";
    } else if (mode == "cycle-mime-cache") {
        // Each of a/a and b/b the other's parent; a note is an a/a by its name.
        MimeCacheBuilder c;
        c.parents({{"a/a", {"b/b"}}, {"b/b", {"a/a"}}});
        const quint32 glob = c.string("*.zzz"), type = c.string("a/a");
        c.put(20, c.append({1, glob, type, 50}));
        write(data + "/mime/mime.cache", c.bytes);
        write(hostile + "/files/note.zzz", "plain words\n");
        section = "storage";
        extra << "-browserFolder" << hostile + "/files"
              << "-browserSelect"
              << "1"
              << "-browserAction"
              << "quicklook";
    } else if (mode == "large-mime-cache") {
        write(data + "/mime/mime.cache", MimeCacheBuilder::large(8 << 20));
        section = "processes";
    } else if (mimes) {
        const QString cache = data + "/mime/mime.cache";
        QFile real("/usr/share/mime/mime.cache");
        if (mode == "fifo-mime-cache" || mode == "fifo-mime-cache-browser") {
            if (!fifo(cache)) return fail("no FIFO");
        } else if (!real.open(QIODevice::ReadOnly)) {
            std::printf("no MIME cache on this machine: skipped\n");
            return 0;
        } else {
            QByteArray bytes = real.readAll();
            if (mode == "cut-mime-cache") {
                bytes.truncate(bytes.size() / 3); // as an interrupted update leaves it
            } else {
                // Every list offset of the header past the end.
                for (int h = 4; h < 40; h += 4)
                    qToBigEndian<quint32>(quint32(bytes.size()) + 4096, bytes.data() + h);
            }
            write(cache, bytes);
        }
        // An app whose entry the process screen reads, through the type database.
        write(data + "/applications/mime-app.desktop",
              "[Desktop Entry]\nType=Application\nName=Mime App\nExec=/usr/bin/true\nMimeType=text/plain;\n");
        section = "processes";
        if (mode == "cut-mime-cache" || mode == "fifo-mime-cache-browser") {
            for (const char* f : {"a.txt", "b.png", "c.pdf", "d.bin", "sub/e.txt"})
                write(hostile + "/files/" + f, "x");
            section = "storage";
            extra << "-browserFolder" << hostile + "/files";
        }
    } else if (keys) {
        write(hostile + "/files/a.txt", "x");
        section = "storage";
        extra << "-browserFolder" << hostile + "/files";
    } else if (mode == "silent-sound") {
        // A sound server that takes the connection and never answers: the kernel accepts for a
        // listening socket nobody serves.
        const QByteArray path = QFile::encodeName(home.path() + "/silent-native");
        silentSound = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (silentSound < 0 || size_t(path.size()) >= sizeof addr.sun_path) return fail("no socket");
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        if (::bind(silentSound, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(silentSound, 16) != 0)
            return fail("the silent sound server could not listen");
        env.insert("PULSE_SERVER", "unix:" + QString::fromLocal8Bit(path));
        section = "sound";
    } else if (mode == "silent-networkmanager" || mode == "silent-bluez") {
        const bool wifi = mode == "silent-networkmanager";
        bus = std::make_unique<PrivateBus>();
        if (bus->address.isEmpty()) return fail("no private bus (scripts/install-deps installs dbus-daemon)");
        silent = std::make_unique<SilentService>(bus->address,
                                                 wifi ? "org.freedesktop.NetworkManager" : "org.bluez");
        if (!silent->registered) return fail("the silent service did not take its name");
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", bus->address);
        section = wifi ? "wifi" : "devices";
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
    // Its standard output is kept for what a launch key's action prints.
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(exe, QStringList{"-section", section, "-onboarded", "true"} + extra);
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
    if (x && !windowShown(x->display, 10000)) {
        stop();
        return fail("no window was shown");
    }
    if (mode == "planted-cursor")
        for (const QString& n : cursorNames)
            if (!fifo(icons + "/default/cursors/" + n)) {
                stop();
                return fail("no FIFO");
            }
    if (session && !movePointer(env)) {
        stop();
        return fail("the window could not be found to move the pointer over it");
    }
    if (session && !runs(app, 500)) return fail("the application ended while the pointer moved over it");
    if (keys) {
        for (int i = 0; i < 25; ++i) {
            QProcess key;
            key.setProcessEnvironment(env);
            key.start("/usr/bin/xdotool", {"key", "Tab"});
            key.waitForFinished(3000);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        if (!runs(app, 500)) return fail("the application ended while the keys moved the focus");
    }

    // The main thread still answers a second start; a start hands off before it checks anything
    // the desktop hands in.
    QProcess second;
    second.setProcessEnvironment(env);
    QElapsedTimer answered;
    answered.start();
    second.start(exe, {"rurodida://open/" + section});
    if (!second.waitForFinished(10000)) {
        second.kill();
        second.waitForFinished();
        stop();
        return fail("a second start got no answer in 10 s: the main thread is held");
    }
    if ((cursors || mimes || mode == "fifo-mimeapps") && answered.elapsed() > 2000) {
        stop();
        return fail(QString("a second start was answered after %1 ms").arg(answered.elapsed()));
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
    const QByteArray printed = app.readAllStandardOutput();
    std::fwrite(printed.constData(), 1, size_t(printed.size()), stdout);
    if (extra.contains("quicklook") && !printed.contains("quick look panel=true"))
        return fail("the quick look panel did not open");
    // The process screen filled: its samples, which the app usage store keeps, name the
    // application itself. A sample held by what the desktop hands in names nothing.
    if (section == "processes") {
        QFile usage(data + "/Rurodida/app-usage.json");
        if (!usage.open(QIODevice::ReadOnly) || !usage.readAll().contains("\"Rurodida\""))
            return fail("the process screen never filled: no sample named the application");
    }
    std::printf("%s: answered while reading, quit in %lld ms with the stores written: ok\n",
                mode.toLocal8Bit().constData(), qlonglong(took));
    return 0;
}
