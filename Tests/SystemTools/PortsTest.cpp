// The listening list over a fixture /proc: sockets matched to processes by inode, one row per
// process and port, dev servers first; the texts and rules it is built from; and, live, a
// loopback web server of the test's own that is listed as ss lists it and stopped when asked.
#include "Core/SystemTools/Ports.h"
#include "Core/SystemTools/PortsPage.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/HistoryFixtures.h"
#include "Tests/Support/QtPrint.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Both table files begin with this heading, as the kernel's do, so the parser has to pass over it
// without making a row.
const char* kTcpHeader =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";

// One table line: local address field, state and inode.
QByteArray tcpLine(const char* local, const char* state, int inode) {
    return QByteArray("   0: ") + local + " 00000000:0000 " + state +
           " 00000000:00000000 00:00000000 00000000  1000 0 " + QByteArray::number(inode) +
           " 1 0000000000000000 100 0 0 10 0\n";
}

// A small /proc in a temporary directory: the tables name inodes, the process folders hold links
// to the same inodes, and load() has to join the two. `dir` must stay declared before `root`,
// which is initialised from it. The tree is deleted with the object.
struct FakeProc {
    QTemporaryDir dir;
    QString root = dir.path();
    FakeProc() {
        writeFixture(root + "/uptime", "100000.00 50.00\n");
        QDir().mkpath(root + "/net");
    }
    // Each call replaces both files, so a test passes its full set of sockets at once.
    void tables(const QByteArray& v4, const QByteArray& v6) {
        writeFixture(root + "/net/tcp", kTcpHeader + v4);
        writeFixture(root + "/net/tcp6", kTcpHeader + v6);
    }
    // A process with its name, sockets (inodes), start ticks and processor ticks.
    void process(int pid, const QByteArray& comm, QList<int> inodes, qint64 startTicks, int cpuTicks,
                 const QString& cwd = {}, bool withStat = true) {
        const QString d = root + '/' + QString::number(pid);
        QDir().mkpath(d + "/fd");
        writeFixture(d + "/comm", comm + "\n");
        int fd = 3;
        // The links point to nothing that exists; as in the real /proc, the link's text carries
        // the inode. The pipe added after them is a descriptor that must not be taken for a
        // socket.
        for (int inode : inodes)
            ::symlink(QByteArray("socket:[" + QByteArray::number(inode) + "]").constData(),
                      QFile::encodeName(d + "/fd/" + QString::number(fd++)).constData());
        ::symlink("pipe:[1]", QFile::encodeName(d + "/fd/" + QString::number(fd)).constData());
        // Without a folder there is no link at all, which is how a process whose working directory
        // cannot be read looks. The target need not exist.
        if (!cwd.isEmpty())
            ::symlink(QFile::encodeName(cwd).constData(), QFile::encodeName(d + "/cwd").constData());
        // Leaving the file out imitates a process that ended after its descriptors were read but
        // before its details were.
        if (withStat) {
            // The fields are found by position, so the fillers matter: processor time is field 14,
            // start time field 22 and resident pages field 24, here 256. The other time fields are
            // zero, so cpuTicks is the whole processor time.
            QByteArray stat = QByteArray::number(pid) + " (" + comm + ") S 1 1 1 0 -1 0 0 0 0 0 " +
                              QByteArray::number(cpuTicks) + " 0 0 0 20 0 1 0 " +
                              QByteArray::number(startTicks) + " 1000000 256 0\n";
            writeFixture(d + "/stat", stat);
        }
    }
    // The options keep pointers to the caller's readings and clock, so both must outlive them.
    // Sharing one set of readings between loads lets a later load compare with an earlier one, and
    // changing *now moves the time between them.
    Ports::Options options(Ports::CpuReadings* readings, double* now) {
        Ports::Options o;
        o.procRoot = root;
        o.home = "/home/me";
        o.uid = uint(::getuid());
        o.readings = readings;
        o.now = [now] { return *now; };
        return o;
    }
};

// Keeps the order of the rows, so comparing with this list checks the sorting as well as the
// content.
QStringList ids(const QList<ListeningPort>& rows) {
    QStringList out;
    for (const ListeningPort& r : rows)
        out << r.id() + "@" + r.address;
    return out;
}
} // namespace

TEST(Ports, RowsFromTheSocketTables) {
    FakeProc p;
    // node: 3000 on the wildcard (twice: v4 and v6) and 9229 on loopback; postgres on [::1]:5432;
    // sshd on 22; a closed socket (state 01) and a process that ended between the reads.
    p.tables(tcpLine("00000000:0BB8", "0A", 11) + tcpLine("0100007F:240D", "0A", 12) +
                 tcpLine("00000000:0016", "0A", 20) + tcpLine("0100007F:1F90", "01", 30) +
                 tcpLine("0100007F:1F90", "0A", 40),
             tcpLine("00000000000000000000000000000000:0BB8", "0A", 13) +
                 tcpLine("00000000000000000000000001000000:1538", "0A", 14) +
                 tcpLine("00000000000000000000000001000000:1F90", "0A", 41));
    // Inodes 11 and 13 are the IPv4 and IPv6 sockets of port 3000 and must fold into one row. They
    // are given out of order, so the result cannot lean on descriptor order.
    p.process(501, "node", {13, 11, 12}, 100, 0, "/home/me/code/shop-api");
    p.process(600, "postgres", {14}, 100, 0, "/");
    p.process(700, "sshd", {20}, 100, 0, "/home/me");
    p.process(800, "python3", {40, 41}, 100, 0, {}, false);
    Ports::CpuReadings readings;
    double now = 1000;
    const QList<ListeningPort> rows = Ports::load(p.options(&readings, &now));
    // Dev servers come first and each group is sorted by port: 3000, 8080, 9229, then 22, 5432.
    // Sorting by port alone would put sshd at the top.
    EXPECT_EQ(ids(rows), (QStringList{"501-3000@All interfaces", "800-8080@127.0.0.1", "501-9229@127.0.0.1",
                                      "700-22@All interfaces", "600-5432@[::1]"}));
    const ListeningPort& node = rows[0];
    EXPECT_TRUE(node.isDevServer);
    EXPECT_EQ(node.project, "shop-api");
    EXPECT_EQ(node.projectPath, "/home/me/code/shop-api");
    EXPECT_EQ(node.path, "node");    // no exe link: the command
    EXPECT_EQ(node.uptime, "1d 3h"); // 100000 s up, started at tick 100
    // Memory is the resident page count times the machine's page size, which is asked for here
    // because it differs between machines.
    EXPECT_DOUBLE_EQ(node.memory, 256.0 * double(::sysconf(_SC_PAGESIZE)));
    EXPECT_FALSE(rows[3].project); // the home folder
    // The folder is still reported when it is too general to name a project.
    EXPECT_EQ(rows[3].projectPath, "/home/me");
    EXPECT_FALSE(rows[4].project); // "/"
    const ListeningPort& gone = rows[1];
    // A process without a stat file keeps its row, with zero times, instead of vanishing from the
    // list.
    EXPECT_EQ(gone.uptime, "0m");
    EXPECT_EQ(gone.cpuTime, 0);
    EXPECT_FALSE(gone.projectPath);
}

namespace {
// The (pid, port) pairs of ss -ltnp's listing, pid 0 where it names no process.
QStringList ssPairs(const QString& text) {
    static const QRegularExpression pid(R"(pid=(\d+))");
    QStringList out;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        // Runs of spaces are collapsed first, so that the local address is always the fourth
        // column of a LISTEN line. Shorter lines are skipped before that column is indexed.
        const QStringList f = line.simplified().split(' ');
        if (f.value(0) != "LISTEN" || f.size() < 5) continue;
        // Taking what follows the last colon also works for IPv6: [::]:3000 gives 3000.
        const QString port = f[3].section(':', -1);
        const QRegularExpressionMatch m = pid.match(line);
        const QString pair = (m.hasMatch() ? m.captured(1) : QString("0")) + '-' + port;
        // ss prints a line per socket, the list a row per process and port. Dropping repeated
        // pairs brings both to the same measure.
        if (!out.contains(pair)) out << pair;
    }
    out.sort();
    return out;
}
// Leaves the address out and sorts, since ss has its own order and only the pairs are compared.
QStringList rowPairs(const QList<ListeningPort>& rows) {
    QStringList out;
    for (const ListeningPort& r : rows)
        out << r.id();
    out.sort();
    return out;
}
} // namespace

// The same sockets as ss lists them for a user and for root: the user's own processes named,
// other users' and the kernel's sockets listed without a process; root names every process.
TEST(Ports, ListsWhatSsListsForTheUserAndForRoot) {
    FakeProc p;
    // The socket on port 2049 has inode 0 and belongs to no process folder, so it stays without a
    // process even for root.
    p.tables(tcpLine("00000000:0BB8", "0A", 11) + tcpLine("00000000:0016", "0A", 20) +
                 tcpLine("0100007F:240D", "0A", 12) + tcpLine("00000000:0801", "0A", 0),
             tcpLine("00000000000000000000000000000000:0BB8", "0A", 13) +
                 tcpLine("00000000000000000000000001000000:1538", "0A", 14) +
                 tcpLine("00000000000000000000000000000000:0016", "0A", 21));
    p.process(501, "node", {11, 13, 12}, 100, 0, "/home/me/code/shop-api");
    p.process(600, "postgres", {14}, 100, 0, "/");
    p.process(700, "sshd", {20, 21}, 100, 0, "/");
    // The user's own process and two of other users': as root the folders change owner, as
    // anyone else the others' descriptors are closed to the reader, as the kernel keeps them.
    const bool root = ::getuid() == 0;
    // Run as root, the test takes the part of user 4241 and gives the other processes to 4242.
    // Otherwise it uses the real user, who already owns the files it made.
    const uint me = root ? 4241 : uint(::getuid());
    const auto owner = [&](int pid, bool mine) {
        const QByteArray fd = QFile::encodeName(p.root + '/' + QString::number(pid) + "/fd");
        // Mode bits do not stop root from reading, so root changes the owner, and the reader has
        // to judge by uid. An ordinary user cannot give files away, so there the folder is closed
        // instead.
        if (root)
            ASSERT_EQ(::chown(fd.constData(), mine ? 4241 : 4242, 0), 0);
        else if (!mine)
            ASSERT_EQ(::chmod(fd.constData(), 0), 0);
    };
    owner(501, true);
    owner(600, false);
    owner(700, false);
    Ports::CpuReadings readings;
    double now = 1000;
    Ports::Options user = p.options(&readings, &now);
    user.uid = me;
    const QList<ListeningPort> mine = Ports::load(user);
    EXPECT_EQ(rowPairs(mine), ssPairs(QString::fromUtf8(readFile(fixture("ports/ss-user.txt")))));
    // Only root can read the descriptors of the processes closed off above, so the full listing
    // can be compared only in a run as root.
    if (root) {
        Ports::Options admin = p.options(&readings, &now);
        admin.uid = 0;
        EXPECT_EQ(rowPairs(Ports::load(admin)),
                  ssPairs(QString::fromUtf8(readFile(fixture("ports/ss-root.txt")))));
    }

    // The rows and the footnote say what the rights the program has let it see.
    const struct {
        bool admin;
        const char* unheldName;
        const char* footnoteStart;
    } rights[] = {{false, "Another user's process", "Only processes that belong to you are named"},
                  {true, "No process in view", "Every user's processes are shown"}};
    // Both rounds show the same rows and differ only in the admin flag, so a difference in the
    // texts can come from that flag alone.
    for (const auto& r : rights) {
        PortsPage::Options o;
        o.load = [&] { return mine; };
        o.background = [](std::function<void()> work) { work(); };
        o.admin = r.admin;
        PortsPage page(o);
        page.applyLoad(1, mine);
        EXPECT_TRUE(page.footnote().startsWith(r.footnoteStart)) << page.footnote().toStdString();
        EXPECT_FALSE(page.footnote().contains("macOS"));
        for (const QVariant& v : page.portRows()) {
            const QVariantMap row = v.toMap();
            // An id starting with "0-" marks a socket with no process found for it. With no pid
            // there is nothing to stop, and the details must not show a process number.
            if (!row["id"].toString().startsWith("0-")) continue;
            EXPECT_EQ(row["name"].toString(), r.unheldName);
            EXPECT_FALSE(row["canStop"].toBool());
            EXPECT_FALSE(row["details"].toString().contains("PID"));
        }
    }
    // Without an explicit setting the page works out its rights itself, so the footnote has to
    // follow the user who runs the test.
    EXPECT_EQ(PortsPage(PortsPage::Options{}).footnote().startsWith("Every"), root);
}

TEST(Ports, IdleRule) {
    FakeProc p;
    p.tables(tcpLine("00000000:0BB8", "0A", 11), "");
    Ports::CpuReadings readings;
    double now = 1000;
    // Started 2 days and an hour before the fixture's uptime.
    const qint64 ticks = qint64((100000.0 - (2 * 86400 + 3600)) * double(::sysconf(_SC_CLK_TCK)));
    p.process(501, "node", {11}, ticks, 500);
    // This load also stores the reading that the next one compares with. Ten seconds later the 500
    // ticks are unchanged, so no processor time was used and the process counts as idle.
    EXPECT_FALSE(Ports::load(p.options(&readings, &now))[0].idle); // no earlier reading
    now += 10;
    EXPECT_TRUE(Ports::load(p.options(&readings, &now))[0].idle);

    // A reused pid (another start time) starts afresh.
    QDir(p.root + "/501").removeRecursively();
    // A start time one tick off is enough to make it another process. Its processor time is the
    // same, so if the old reading were kept, it would wrongly count as idle.
    p.process(501, "node", {11}, ticks + 1, 500);
    now += 10;
    EXPECT_FALSE(Ports::load(p.options(&readings, &now))[0].idle);

    struct Case {
        // Processor seconds and the time they were read at; `previous` holds the same two values
        // from the earlier reading.
        double cpu, at;
        std::pair<double, double> previous;
        QString etime;
        bool idle;
    };
    // Idle needs both a long life and little use: 23:59:59 is too short even with no use at all.
    // In the last case 0.0009 s over 0.4 s would be 0.00225 per second, above the rate refused in
    // the third; divided by one second it is 0.0009 and passes.
    const QList<Case> cases = {
        {5, 10, {5, 0}, "2-01:00:00", true},
        {5, 10, {5, 0}, "23:59:59", false},
        {5.02, 10, {5, 0}, "2-01:00:00", false},   // 0.002 s per second
        {5.0009, 0.4, {5, 0}, "2-01:00:00", true}, // 0.4 s apart: divided by one second
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ports::idle(c.cpu, c.at, c.previous, c.etime), c.idle) << c.etime.toStdString();
}

TEST(Ports, TextsAndTables) {
    // The two largest units are kept and the seconds dropped, not rounded, so 59 seconds are "0m".
    // Hours stay beside days even when zero, as in "12d 0h".
    const QList<std::pair<QString, QString>> etimes = {
        {"05:12", "5m"},    {"00:45", "0m"},         {"01:02:03", "1h 2m"},
        {"00:00:59", "0m"}, {"3-04:05:06", "3d 4h"}, {"12-00:00:01", "12d 0h"},
        {"", "0m"}};
    for (const auto& [in, out] : etimes)
        EXPECT_EQ(Ports::prettyEtime(in), out) << in.toStdString();
    EXPECT_EQ(Ports::etimeText(2 * 86400 + 3600 + 61), "2-01:01:01");
    EXPECT_EQ(Ports::etimeText(3599), "59:59");
    EXPECT_EQ(Ports::wellKnown(5173), "Vite dev server");
    EXPECT_FALSE(Ports::wellKnown(5174));
    // Case is ignored and a version may follow the name. The match is on how the name begins, so
    // "rubymine" passes too, while "gopls" and a name with a space in it do not.
    for (const char* yes : {"node", "Python", "python3.12", "php-fpm", "rubymine"})
        EXPECT_TRUE(Ports::isDevServer(yes)) << yes;
    for (const char* no : {"gopls", "redis-server", "postgres", "python app"})
        EXPECT_FALSE(Ports::isDevServer(no)) << no;

    // Each line starts with a letter for its kind: p for the process, c for the command, f for the
    // descriptor, n for the address. Lines belong to the last p before them. The repeated *:3000
    // is listed once, and names without a numeric port are dropped.
    const auto table = Ports::parseLsofListen("p501\ncnode\nf23\nn*:3000\nf24\nn*:3000\nf25\nn127.0.0.1:"
                                              "9229\np600\ncpostgres\nn[::1]:5432\nnnocolon\nn*:*\n");
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table[0].first, 501);
    EXPECT_EQ(table[0].second.command, "node");
    EXPECT_EQ(table[0].second.ports, (QList<std::pair<qint64, QString>>{{3000, "*"}, {9229, "127.0.0.1"}}));
    EXPECT_EQ(table[1].second.ports, (QList<std::pair<qint64, QString>>{{5432, "[::1]"}}));

    // The path is the rest of the line and may contain spaces. Processor time is 12 × 60 + 34.56 =
    // 754.56 s, and memory is given in KiB: 20480 × 1024 = 20971520. The second argument serves as
    // the path when there is no output.
    const Ports::PsFields ps =
        Ports::parsePs("  3-04:05:06    12:34.56  20480 /Applications/My App.app/x\n", "x");
    EXPECT_EQ(ps.etime, "3-04:05:06");
    EXPECT_DOUBLE_EQ(ps.cpuTime, 754.56);
    EXPECT_DOUBLE_EQ(ps.memory, 20971520);
    EXPECT_EQ(ps.path, "/Applications/My App.app/x");
    EXPECT_EQ(Ports::parsePs("", "node").path, "node");
    EXPECT_EQ(Ports::parseLsofCwd("p1\nfcwd\nn/Users/me/code\n"), "/Users/me/code");
    EXPECT_FALSE(Ports::parseLsofCwd("p1\n"));
}

TEST(Ports, LiveLoopbackServerIsListedAndStoppedOnlyWhenStillTheSame) {
    // Declared before the server so that it is destroyed after it: the process is gone before its
    // working directory is deleted.
    QTemporaryDir project;
    QProcess server;
    server.setWorkingDirectory(project.path());
    server.setProcessChannelMode(QProcess::MergedChannels);
    // Port 0 lets the system choose a free one, so the test cannot clash with a server already
    // running. With -u Python does not buffer its output, and the line naming the port arrives at
    // once.
    server.start("/usr/bin/python3", {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1"});
    if (!server.waitForStarted(5000)) GTEST_SKIP() << "python3 cannot start here";
    QString out;
    static const QRegularExpression portRe(QStringLiteral("port (\\d+)"));
    qint64 port = 0;
    // The text is gathered over the rounds because the line may arrive in pieces. A silent server
    // is given about ten seconds, 100 waits of 100 ms.
    for (int i = 0; i < 100 && port == 0; ++i) {
        server.waitForReadyRead(100);
        out += QString::fromUtf8(server.readAll());
        if (const auto m = portRe.match(out); m.hasMatch()) port = m.captured(1).toLongLong();
    }
    ASSERT_GT(port, 0) << out.toStdString();
    const int pid = int(server.processId());

    // Without options this reads the real /proc, so other programs' rows may be present and the
    // server is looked up by its pid.
    const QList<ListeningPort> rows = Ports::load();
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const ListeningPort& r) { return r.pid == pid; });
    ASSERT_NE(it, rows.end());
    EXPECT_EQ(it->port, port);
    EXPECT_EQ(it->address, "127.0.0.1");
    EXPECT_TRUE(it->isDevServer);
    EXPECT_EQ(it->project, QDir(project.path()).dirName());
    QProcess ss;
    ss.start("/usr/bin/ss", {"-Htlnp"});
    // Where ss is missing or does not finish, this cross-check is passed over and the rest of the
    // test still counts.
    if (ss.waitForFinished(5000)) {
        const QString listed = QString::fromUtf8(ss.readAll());
        EXPECT_TRUE(listed.contains("127.0.0.1:" + QString::number(port))) << listed.toStdString();
        EXPECT_TRUE(listed.contains("pid=" + QString::number(pid))) << listed.toStdString();
    }

    // The refusal is tested first, while the server still runs: the pid is right, and only the
    // start time tells the two processes apart. The unchanged row must then stop it.
    ListeningPort other = *it;
    other.startTicks += 1; // the pid now names a process started at another moment
    EXPECT_FALSE(Ports::stop(other));
    EXPECT_EQ(server.state(), QProcess::Running);
    EXPECT_TRUE(Ports::stop(*it));
    // A true result only says that the stop was accepted; this waits until the process has really
    // ended.
    EXPECT_TRUE(server.waitForFinished(5000));
}
