// The inspector's loader: the argument area, the open-files listing, the signature texts, the
// two-step publication and its generations, and the explanations of known process names.
#include "Core/Processes/ProcessDetailLoader.h"
#include "Core/Base/FileName.h"
#include "Core/Processes/ProcessExplainer.h"
#include "Tests/Support/Wait.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <condition_variable>
#include <mutex>

namespace {
// Ends each word with a zero byte, the layout of /proc's cmdline, and has the loader pack it with
// the program's path. The tests therefore parse what packArguments itself builds; no words at all
// gives an empty line.
QByteArray area(const QList<QByteArray>& args, const QString& exe = "/usr/bin/tool") {
    QByteArray line;
    for (const auto& a : args)
        line += a + '\0';
    return ProcessDetailLoader::packArguments(line, exe);
}
} // namespace

TEST(ProcessDetailLoaderTest, ReadsTheArgumentArea) {
    QList<QByteArray> hundred;
    for (int i = 0; i < 100; ++i)
        hundred << "a" + QByteArray::number(i);
    const auto words = ProcessDetailLoader::parseArgumentArea(area(hundred));
    ASSERT_TRUE(words);
    // The list is cut at 64 words, so of a0 to a99 the last one kept is a63.
    EXPECT_EQ(words->size(), 64);
    EXPECT_EQ(words->last(), "a63");

    // An unset `words` means the area must be refused, which is a different answer from an empty
    // list.
    struct Case {
        QByteArray area;
        std::optional<QStringList> words;
    };
    // The hand-written areas pass their length because they contain zero bytes: built from the
    // bare literal, a QByteArray would stop at the first one. The last is 4 + 6 + 3 = 13 bytes, so
    // it ends in the zeros after the path with no word following.
    const Case cases[] = {
        {area({"tool", "-x", "", "after"}), QStringList{"tool", "-x"}}, // stops at an empty argument
        {area({"tool", "\xff\xfe", "a b"}), QStringList{"tool", FileName::fromBytes(QByteArray("\xff\xfe")),
                                                        "a b"}}, // by the bytes, each word whole
        {area({}), std::nullopt},
        {QByteArray("\x01\0\0\0", 4), std::nullopt},              // too short
        {QByteArray("\x01\0\0\0/bin/x\0\0\0", 13), std::nullopt}, // ends in the padding
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcessDetailLoader::parseArgumentArea(c.area), c.words) << c.area.toHex().toStdString();
    // The organization is what stands between the colon and the parenthesis. A text without a
    // colon comes back whole, and one with only blanks between the two gives nothing.
    EXPECT_EQ(ProcessDetailLoader::organization("Developer ID Application: Example Ltd (AB12CD)"),
              "Example Ltd");
    EXPECT_EQ(ProcessDetailLoader::organization("Software Signing"), "Software Signing");
    EXPECT_EQ(ProcessDetailLoader::organization(" : (x)"), std::nullopt);
    const Signature s = ProcessDetailLoader::signature("/usr/bin/true");
    EXPECT_EQ(s.text, "No code signature on Linux");
    EXPECT_EQ(s.kind, ProcessDetailInfo::SignatureKind::unknown);
}

TEST(ProcessDetailLoaderTest, ReadsTheOpenFilesListing) {
    const QString header = "COMMAND PID USER FD TYPE DEVICE SIZE/OFF NODE NAME\n";
    EXPECT_EQ(ProcessDetailLoader::parseOpenFiles(header), OpenFiles{});
    EXPECT_EQ(ProcessDetailLoader::parseOpenFiles(""), OpenFiles{});

    // The name is the whole rest of the line, so the folder keeps its space. The unix socket, the
    // FIFO, the row of unknown type and the row cut short must not show up in any of the three
    // lists checked below.
    const QString text = header +
                         "srv 10 me cwd DIR 8,1 4096 2 /home/me/My Folder\n"
                         "srv 10 me txt REG 8,1 100 3 /usr/bin/srv\n"
                         "srv 10 me 3u IPv4 99 0t0 TCP *:8080 (LISTEN)\n"
                         "srv 10 me 4u IPv6 98 0t0 TCP [::1]:9090 (LISTEN)\n"
                         "srv 10 me 5u IPv4 97 0t0 TCP 127.0.0.1:5000->127.0.0.1:40000 (ESTABLISHED)\n"
                         "srv 10 me 6u IPv6 96 0t0 TCP [2001:db8::5]:5000->[2001:db8::1]:443 (CLOSE_WAIT)\n"
                         "srv 10 me 7u IPv4 95 0t0 UDP *:5353\n"
                         "srv 10 me 8u unix 0x0 0t0 94 /run/x type=STREAM\n"
                         "srv 10 me 9r FIFO 0,14 0t0 93 pipe\n"
                         "srv 10 me cwd unknown /proc/10/cwd (readlink: Permission denied)\n"
                         "srv 10 me short\n"
                         "srv 10 me 10r REG 8,1 1 4 /home/me/caf\xc3\xa9 \xef\xbf\xbd.txt\n";
    const OpenFiles f = ProcessDetailLoader::parseOpenFiles(text);
    EXPECT_EQ(f.files, (QStringList{"/home/me/My Folder", "/usr/bin/srv", "/home/me/café �.txt"}));
    // A TCP row in state LISTEN goes here under its name alone, with the state stripped, and is
    // not counted among the connections.
    EXPECT_EQ(f.listening, (QStringList{"*:8080", "[::1]:9090"}));
    // The three are 5u, 6u and 7u. The UDP socket counts although it has neither a state nor a
    // remote end, so its state is empty and its remote host unset.
    ASSERT_EQ(f.connections.size(), 3);
    EXPECT_EQ(f.connections[0].fd, "5u");
    EXPECT_EQ(f.connections[0].state, "ESTABLISHED");
    EXPECT_EQ(f.connections[0].remoteHost, "127.0.0.1");
    EXPECT_EQ(f.connections[0].remotePort, "40000");
    // The host loses its brackets and the port is what follows them, so the colons inside an IPv6
    // address do not split it: [2001:db8::1]:443 gives 2001:db8::1 and 443.
    EXPECT_EQ(f.connections[1].remoteHost, "2001:db8::1");
    EXPECT_EQ(f.connections[1].remotePort, "443");
    EXPECT_EQ(f.connections[2].name, "*:5353");
    EXPECT_EQ(f.connections[2].state, "");
    EXPECT_EQ(f.connections[2].remoteHost, std::nullopt);
    EXPECT_EQ(f.connections[2].id(), "7u-*:5353");

    // lsof's escapes undone once; a line whose descriptor the kernel still links is read by it.
    const QString escaped = header + "srv 10 me 3r REG 8,1 1 40 /tmp/held\\xffname.txt\n"
                                     "srv 10 me 4r REG 8,1 1 41 /tmp/held\\\\xffname.txt\n"
                                     "srv 10 me mem REG 8,1 1 42 /tmp/two\\nlines\\x\n";
    // The first name's four characters \xff become one byte. In the second, the doubled backslash
    // becomes a single one and the xff after it stays text; a second pass would wrongly turn that
    // into a byte. In the third, \n becomes a line break, while \x without hex digits stays as it
    // is.
    EXPECT_EQ(ProcessDetailLoader::parseOpenFiles(escaped).files,
              (QStringList{FileName::fromBytes(QByteArray("/tmp/held\xff"
                                                          "name.txt")),
                           "/tmp/held\\xffname.txt", "/tmp/two\nlines\\x"}));
    // The resolver is given the descriptor and the node of a row. It answers only for 4r with node
    // 41, the second row, and that path must replace the name parsed from the text.
    const OpenFiles linked =
        ProcessDetailLoader::parseOpenFiles(escaped, [](const QString& fd, const QString& node) {
            return fd == "4r" && node == "41" ? QStringLiteral("/by/link") : QString();
        });
    EXPECT_EQ(linked.files[1], "/by/link");

    // Files stop at 300, /f0 to /f299, but reading goes on: the listening socket stands after all
    // thousand files and must still be found.
    QString many = header;
    for (int i = 0; i < 1000; ++i)
        many += QString("p 1 me %1r REG 8,1 1 %1 /f%1\n").arg(i);
    many += "p 1 me 9999u IPv4 1 0t0 TCP *:1 (LISTEN)\n";
    const OpenFiles m = ProcessDetailLoader::parseOpenFiles(many);
    EXPECT_EQ(m.files.size(), 300);
    EXPECT_EQ(m.files.last(), "/f299");
    EXPECT_EQ(m.listening.size(), 1);
}

namespace {
// Readings that wait until the test lets the open-files step finish.
struct SlowSources {
    // Guards `released` and `listings`, which the open-files step uses while the test's own thread
    // calls release().
    std::mutex mutex;
    std::condition_variable cv;
    // A pid stays in the set once released, so a release that comes before its listing starts to
    // wait is not lost.
    QSet<qint32> released;
    int listings = 0;
    // The open-files reading captures `this`, so the sources must outlive the loader that holds
    // these options; the test declares them first for that reason.
    ProcessDetailLoader::Options options() {
        ProcessDetailLoader::Options o;
        o.arguments = [](qint32 pid) { return std::optional<QStringList>({"run", QString::number(pid)}); };
        o.nameOf = [](qint32 pid) { return pid > 0 ? std::optional<QString>("parent") : std::nullopt; };
        o.signature = [](const QString&) {
            return Signature{"sig", ProcessDetailInfo::SignatureKind::developer};
        };
        // No start time is ever read, which leaves the row's own as the one to show.
        o.startTime = [](qint32) { return std::optional<QDateTime>{}; };
        o.openFiles = [this](qint32 pid) {
            std::unique_lock lock(mutex);
            ++listings;
            // The wait gives up the mutex, so listings for two pids can be held at once, and each
            // wakes only for its own pid. The ten seconds keep a missing release from hanging the
            // test.
            cv.wait_for(lock, std::chrono::seconds(10), [&] { return released.contains(pid); });
            return OpenFiles{{"/file/" + QString::number(pid)}, {}, {}};
        };
        return o;
    }
    void release(qint32 pid) {
        {
            std::lock_guard lock(mutex);
            released.insert(pid);
        }
        // Wakes every waiter, since a single wake-up could reach a listing that waits for another
        // pid.
        cv.notify_all();
    }
};

// Process 1 gets parent 0, for which the sources above know no name; the others get parent 1.
ProcessRow rowFor(qint32 pid) {
    ProcessRow r;
    r.pid = pid;
    r.ppid = pid == 1 ? 0 : 1;
    r.name = "p" + QString::number(pid);
    r.path = "/bin/p";
    r.threads = 3;
    r.startedAt = QDateTime::fromSecsSinceEpoch(500);
    return r;
}
} // namespace

TEST(ProcessDetailLoaderTest, PublishesOnlyTheNewestLoad) {
    SlowSources src;
    ProcessDetailLoader loader(src.options());
    QSignalSpy infos(&loader, &ProcessDetailLoader::infoChanged);

    loader.load(rowFor(5));
    // Nothing has run the event loop since load(), so these values come straight from the row.
    EXPECT_TRUE(loader.loading());
    EXPECT_EQ(loader.info().pid, 5);
    EXPECT_EQ(loader.info().threads, 3);
    EXPECT_EQ(loader.info().startedAt, QDateTime::fromSecsSinceEpoch(500)); // the row's, as fallback
    // The first step brings signature, arguments and parent name together while the file listing
    // is still held back.
    ASSERT_TRUE(Wait::equal([&] { return loader.info().signature; }, "sig"));
    EXPECT_EQ(loader.info().arguments, QStringList({"run", "5"}));
    EXPECT_EQ(loader.info().parentName, "parent");
    EXPECT_FALSE(loader.info().filesLoaded);

    loader.load(rowFor(6)); // before 5's files are in
    // Lets the outdated listing finish while 6's is still held, so that its late result has a
    // chance to be published by mistake.
    src.release(5);
    ASSERT_TRUE(Wait::equal([&] { return loader.info().signature; }, "sig"));
    // Leaves time for 5's result to arrive. It must neither bring back pid 5 nor end the loading
    // of 6.
    QTest::qWait(30);
    EXPECT_EQ(loader.info().pid, 6);
    EXPECT_TRUE(loader.loading());
    src.release(6);
    ASSERT_TRUE(Wait::until([&] { return loader.info().filesLoaded; }));
    EXPECT_EQ(loader.info().openFiles, QStringList{"/file/6"});
    EXPECT_FALSE(loader.loading());

    // Selecting it again costs nothing.
    const int before = int(infos.count());
    loader.load(rowFor(6));
    EXPECT_EQ(infos.count(), before);
    // One listing for 5 and one for 6; the repeated load started no third.
    EXPECT_EQ(src.listings, 2);

    // A clear drops what is under way.
    loader.load(rowFor(1));
    loader.clear();
    EXPECT_EQ(loader.info(), ProcessDetailInfo{});
    EXPECT_FALSE(loader.loading());
    // Ends the held listing, whose result now belongs to a load that was cleared and must leave
    // the info empty.
    src.release(1);
    ASSERT_TRUE(Wait::idle());
    EXPECT_EQ(loader.info(), ProcessDetailInfo{});
    EXPECT_EQ(loader.currentPid(), 0);
}

TEST(ProcessDetailLoaderTest, ExplainsKnownNames) {
    using ProcessExplainer::explain;
    EXPECT_EQ(explain("kernel_task")->title, "The system core");
    EXPECT_FALSE(explain("kernel_task")->safeToQuit);
    EXPECT_EQ(explain("Dock")->title, "Dock");
    EXPECT_TRUE(explain("Dock")->safeToQuit);
    EXPECT_EQ(explain("Google Chrome Helper")->title, "Chrome tab/extension"); // its row, not the pattern
    // With the suffix the name no longer equals the browser's own entry, so the general helper
    // pattern explains it.
    EXPECT_EQ(explain("Google Chrome Helper (GPU)")->title, "App helper");
    EXPECT_EQ(explain("Code Helper (Renderer)")->title, "App helper");
    EXPECT_EQ(explain("Some Helper")->title, "App helper");
    EXPECT_EQ(explain("com.apple.WebKit.WebContent")->title, "Web page");
    EXPECT_EQ(explain("com.apple.WebKit.Networking")->title, "Browser networking");
    EXPECT_TRUE(explain("com.apple.WebKit.Networking")->safeToQuit);
    EXPECT_EQ(explain("powerd")->detail, "Controls sleep, wake and battery behavior.");
    EXPECT_EQ(explain("ollama")->title, "Ollama");
    EXPECT_TRUE(explain("zoom.us")->safeToQuit);
    // No built-in family by prefix: an unknown "com.apple." name is unknown.
    EXPECT_EQ(explain("com.apple.anything"), std::nullopt);
    EXPECT_EQ(explain("finder"), std::nullopt);
    EXPECT_EQ(explain(""), std::nullopt);
}

// This system's own processes: its daemons and desktops by name, the kernel's threads by family,
// and any other kernel thread as one.
TEST(ProcessDetailLoaderTest, ExplainsThisSystemsProcesses) {
    using ProcessExplainer::explain;
    // Several names carry a processor number or a work name after a slash, as in ksoftirqd/3, so
    // they must be recognized by the part before it.
    const std::pair<const char*, const char*> names[] = {
        {"kthreadd", "Kernel thread starter"},
        {"kworker/u62:1-ext4-rsv-conversion", "Kernel worker"},
        {"ksoftirqd/3", "Kernel interrupt work"},
        {"migration/0", "Core balancing"},
        {"rcu_preempt", "Kernel housekeeping"},
        {"systemd", "Starts everything"},
        {"systemd-journald", "System log"},
        {"dbus-daemon", "App messages"},
        {"polkitd", "Permission checks"},
        {"NetworkManager", "Network"},
        {"wpa_supplicant", "Wi-Fi login"},
        {"bluetoothd", "Bluetooth"},
        {"pipewire", "Sound and video"},
        {"wireplumber", "Sound routing"},
        {"Xwayland", "Older apps on screen"},
        {"gnome-shell", "The GNOME desktop"},
        {"plasmashell", "The KDE desktop"},
        {"cron", "Scheduled tasks"},
        {"sshd", "Remote login"},
        {"cupsd", "Printing"},
        {"snapd", "Snap apps"},
        {"packagekitd", "Software updates"},
        {"tracker-miner-fs-3", "Search indexer"},
        {"baloo_file", "Search indexer"},
    };
    for (const auto& [name, title] : names) {
        const auto e = explain(name);
        // Stops at an unknown name and reports it, because the title below can only be read from a
        // result that exists.
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(e->title, title) << name;
    }
    EXPECT_FALSE(explain("kworker/0:1")->safeToQuit);
    EXPECT_TRUE(explain("tracker-miner-fs-3")->safeToQuit);
    EXPECT_EQ(explain("kdevtmpfs"), std::nullopt);
    // The second argument marks a kernel thread: a name with no entry then gets the general
    // explanation instead of none.
    EXPECT_EQ(explain("kdevtmpfs", true)->title, "Kernel thread");
    EXPECT_EQ(explain("rcutil", false), std::nullopt); // no family outside the kernel's own names
}
