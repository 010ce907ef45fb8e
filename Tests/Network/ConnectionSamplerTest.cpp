// Connections: the tool's field output and the kernel's socket tables into the same records,
// remote ends, states and scopes, the merge and order, the loop, and a live check against ss.
#include "Core/Network/ConnectionSampler.h"
#include "Core/Base/Shell.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/MonitorFixtures.h"
#include "Tests/Support/Wait.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <climits>
#include <unistd.h>

using Scope = ActiveConnection::Scope;
using Platform::SocketRecord;

namespace {
// Answers with the record's own command name, so the results don't depend on which applications
// are installed.
AppIdentityInfo byCommand(qint32, const QString& fallback) {
    return {fallback == "Editor" ? "Editor" : fallback, std::nullopt, std::nullopt};
}

// A file that can't be opened reads as an empty string, so a missing fixture shows up as a wrong
// record count in the test.
QString readFixture(const QString& rel) {
    QFile f(fixture(rel));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

TEST(ConnectionSampler, RemoteEnds) {
    using R = std::optional<std::pair<QString, int>>;
    // The remote end is what follows the arrow. An IPv6 host must be in closed brackets, which are
    // dropped, and its own colons don't count as the port's. A trailing state in parentheses is
    // ignored. No arrow, a star as host, a missing port or a port with letters after it gives no
    // remote end, while "+80" still reads as 80.
    const std::pair<const char*, R> cases[] = {
        {"192.168.1.20:50123->203.0.113.7:443", R{{"203.0.113.7", 443}}},
        {"[fe80::1%en0]:5353->[ff02::fb]:5353", R{{"ff02::fb", 5353}}},
        {"10.0.0.5:22->10.0.0.9:50123 (ESTABLISHED)", R{{"10.0.0.9", 50123}}},
        {"*:5353", std::nullopt},
        {"127.0.0.1:631", std::nullopt},
        {"10.0.0.5:500->*:0", std::nullopt},
        {"a->*:80", std::nullopt},
        {"a->[::1]", std::nullopt},
        {"a->[::1:80", std::nullopt},
        {"a->host:+80", R{{"host", 80}}},
        {"a->host:8x", std::nullopt},
        {"a->  ", std::nullopt},
    };
    for (const auto& [name, want] : cases)
        EXPECT_EQ(ConnectionSampler::parseRemote(name), want) << name;
}

TEST(ConnectionSampler, StatesAndScopes) {
    // Several spellings of a state share one label, such as FIN_WAIT2 and FIN_WAIT_2. A state
    // without a label of its own is capitalised word by word, and only spaces part words:
    // NEW_SYN_RECV becomes "New_syn_recv", but "two WORDS" becomes "Two Words".
    const std::pair<const char*, const char*> states[] = {{"ESTABLISHED", "Established"},
                                                          {"established", "Established"},
                                                          {"SYN_SENT", "Connecting"},
                                                          {"SYN_RECV", "Connecting"},
                                                          {"SYN_RECEIVED", "Connecting"},
                                                          {"FIN_WAIT1", "Closing"},
                                                          {"FIN_WAIT2", "Closing"},
                                                          {"FIN_WAIT_2", "Closing"},
                                                          {"CLOSE_WAIT", "Closing"},
                                                          {"LAST_ACK", "Closing"},
                                                          {"CLOSE", "Closed"},
                                                          {"TIME_WAIT", "Closed"},
                                                          {"LISTEN", "Listening"},
                                                          {"IDLE", "Idle"},
                                                          {"BOUND", "Bound"},
                                                          {"NEW_SYN_RECV", "New_syn_recv"},
                                                          {"two WORDS", "Two Words"}};
    for (const auto& [raw, shown] : states)
        EXPECT_EQ(ConnectionSampler::prettyState(raw), shown) << raw;

    // The 172 entries sit on both edges of the private range, which runs from 172.16 to 172.31, so
    // 172.15 and 172.32 are outside it. A bare "172." has no second number and falls to the
    // internet, which is also the answer for whatever no other rule matches.
    const std::pair<const char*, Scope> scopes[] = {{"172.16.0.1", Scope::localNetwork},
                                                    {"172.31.255.255", Scope::localNetwork},
                                                    {"172.15.0.1", Scope::internet},
                                                    {"172.32.0.1", Scope::internet},
                                                    {"172.", Scope::internet},
                                                    {"224.0.0.251", Scope::localNetwork},
                                                    {"239.255.255.250", Scope::localNetwork},
                                                    {"::1", Scope::thisMac},
                                                    {"127.0.0.53", Scope::thisMac},
                                                    {"100.64.0.1", Scope::internet},
                                                    {"fd00::1", Scope::internet},
                                                    {"FE80::1", Scope::internet},
                                                    {"fe80::1", Scope::localNetwork},
                                                    {"10.1.2.3", Scope::localNetwork},
                                                    {"169.254.0.9", Scope::localNetwork},
                                                    {"192.168.0.1", Scope::localNetwork}};
    for (const auto& [host, scope] : scopes)
        EXPECT_EQ(ConnectionSampler::scope(host), scope) << host;
    // A dual-stack program's IPv4 peer is that IPv4 address, loopback included.
    EXPECT_EQ(ConnectionSampler::unmapped("::ffff:127.0.0.1"), "127.0.0.1");
    // The prefix is matched in either case, but it is removed only when an IPv4 address follows.
    EXPECT_EQ(ConnectionSampler::unmapped("::FFFF:192.0.2.1"), "192.0.2.1");
    EXPECT_EQ(ConnectionSampler::unmapped("::ffff:zz"), "::ffff:zz");
}

TEST(ConnectionSampler, FieldOutputIntoMergedSortedConnections) {
    const auto records = ConnectionSampler::parseFields(readFixture("network/lsof.txt"));
    // Every named socket is a record; the UDP ones flush at the next protocol, name, process or end.
    ASSERT_EQ(records.size(), 9);
    EXPECT_EQ(records[3], (SocketRecord{812, "Editor", "UDP", "[fe80::1%en0]:5353->[ff02::fb]:5353", ""}));
    // The name says ESTABLISHED while the state field says FIN_WAIT2. This record comes out as
    // "Closing" below, so the field decides and not the text in the name.
    EXPECT_EQ(records[7],
              (SocketRecord{0, "", "TCP", "10.0.0.5:22->10.0.0.9:50123 (ESTABLISHED)", "FIN_WAIT2"}));
    EXPECT_EQ(records[8], (SocketRecord{77, "backupd", "UDP", "10.0.0.5:6000->10.0.0.2:53", ""}));

    // Notes each request for an app's name, to show how often it is asked and with which fallback.
    // The record without a command asks with "Unknown".
    QStringList fallbacks;
    const auto list = ConnectionSampler::connectionsFrom(records, [&](qint32 pid, const QString& fallback) {
        fallbacks << QString::number(pid) + ":" + fallback;
        return byCommand(pid, fallback);
    });
    EXPECT_EQ(fallbacks, (QStringList{"812:Editor", "0:Unknown", "77:backupd"})); // once per process
    QStringList ids;
    for (const auto& c : list)
        ids << c.id() + " x" + QString::number(c.count) + " " + c.scopeText();
    EXPECT_EQ(ids, (QStringList{"Editor-203.0.113.7-443-TCP-Established x2 internet",
                                "Editor-203.0.113.7-443-TCP-Closing x1 internet",
                                "backupd-10.0.0.2-53-UDP-\u2014 x1 local network",
                                "Editor-ff02::fb-5353-UDP-\u2014 x1 local network",
                                "Unknown-10.0.0.9-50123-TCP-Closing x1 local network"}));
    EXPECT_EQ(list[0].pid, 812);
    EXPECT_TRUE(ConnectionSampler::connectionsFrom(ConnectionSampler::parseFields(""), byCommand).isEmpty());

    // Order: scope, then app without case, then host as text, then port.
    const QList<SocketRecord> mixed = {{1, "b", "TCP", "x->9.9.9.9:1", "ESTABLISHED"},
                                       {2, "B", "TCP", "x->10.0.0.2:1", "ESTABLISHED"},
                                       {3, "a", "TCP", "x->127.0.0.1:5", "ESTABLISHED"},
                                       {4, "A", "TCP", "x->10.0.0.2:1", "ESTABLISHED"},
                                       {5, "b", "TCP", "x->10.0.0.2:80", "ESTABLISHED"}};
    QStringList order;
    for (const auto& c : ConnectionSampler::connectionsFrom(mixed, byCommand))
        order << QString::number(c.pid);
    EXPECT_EQ(order, (QStringList{"1", "4", "2", "5", "3"}));
}

namespace {
// A fixture machine copied into a folder of the running user's own: a process's sockets count
// only when the process is the user's, which a process folder of the copy is, whoever owns the
// checkout.
void copyMachine(const QString& from, const QString& to) {
    // Qt lists a link whose target doesn't exist only when system entries are asked for, so
    // dropping that flag would lose such links from the copy. The function returns void because
    // the assertions need that; a failed one ends this copy but not the calling test.
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // The rest of the path keeps its leading slash, so the source folder must be given without
        // a trailing one.
        const QString dst = to + src.mid(from.size());
        const QFileInfo info = it.fileInfo();
        // Links are tested first because isDir follows them; a link to a folder would otherwise be
        // copied as a folder.
        if (info.isSymLink()) {
            char target[PATH_MAX];
            // Reads the link's raw text, which need not be a path that exists. readlink adds no
            // terminating zero, so one byte is held back for it.
            const ssize_t n = ::readlink(QFile::encodeName(src).constData(), target, sizeof target - 1);
            ASSERT_GT(n, 0) << src.toStdString();
            target[n] = 0;
            ASSERT_EQ(::symlink(target, QFile::encodeName(dst).constData()), 0) << dst.toStdString();
        } else if (info.isDir()) {
            ASSERT_TRUE(QDir().mkpath(dst));
        } else {
            ASSERT_TRUE(QFile::copy(src, dst)) << dst.toStdString();
        }
    }
}
} // namespace

TEST(ConnectionSampler, KernelTablesGiveTheSameRecords) {
    // Declared before the roots, so that the folder is deleted only after they are gone.
    QTemporaryDir machine;
    copyMachine(fixture("network/machine"), machine.path());
    ScopedRoots roots(machine.path());
    const auto records = Platform::socketRecords();
    // By process, then descriptor; listening, unconnected and ownerless sockets are left out;
    // the IPv4-mapped pair reads as IPv4.
    const QList<SocketRecord> want = {
        {4242, "browser", "TCP", "10.0.0.2:22->10.0.0.9:50123", "ESTABLISHED"},
        {4242, "browser", "TCP", "[fd00::2]:443->[fd00::9]:5000", "SYN_RECV"},
        {4242, "browser", "TCP", "127.0.0.1:34719->127.0.0.1:50550", "ESTABLISHED"},
        {4343, "resolver", "UDP", "10.0.0.2:57585->8.8.8.8:53", ""},
        {4343, "resolver", "TCP", "10.0.0.2:54322->113.0.202.7:443", "FIN_WAIT1"},
    };
    // The comparison includes the order: the resolver's UDP socket precedes its TCP one because
    // descriptors decide, not protocols.
    EXPECT_EQ(records, want);
    const auto list = ConnectionSampler::connectionsFrom(records, byCommand);
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list.last().remoteHost, "127.0.0.1");
    EXPECT_EQ(list.last().scope, Scope::thisMac);
    EXPECT_EQ(list[0].state, "Connecting"); // fd00::9 is the internet's, browser first
    EXPECT_EQ(list[0].remoteHost, "fd00::9");
}

TEST(ConnectionSampler, LoopPublishesAndAsksForNames) {
    // Atomic because the test reads the count while the loop may still be raising it.
    std::atomic<int> samples{0};
    QList<QStringList> asked;
    ConnectionSampler::Options o;
    o.sample = [&] {
        ++samples;
        ActiveConnection c;
        c.app = "a";
        // Each sample has a host of its own, numbered by the count, so a published connection
        // tells which sample it came from.
        c.remoteHost = "203.0.113." + QString::number(samples.load());
        c.remotePort = 443;
        return QList<ActiveConnection>{c};
    };
    o.requestNames = [&](const QStringList& hosts) { asked << hosts; };
    // Checks the requested pause of four seconds but waits only five milliseconds, so the loop
    // turns quickly.
    o.sleep = [](double s) {
        EXPECT_EQ(s, 4.0);
        QThread::msleep(5);
    };
    // Created after the variables its callbacks refer to, so it is destroyed before them.
    ConnectionSampler sampler(o);
    EXPECT_FALSE(sampler.sampled());
    sampler.release(); // without a holder: stays at 0, nothing runs
    EXPECT_EQ(sampler.observers(), 0);
    ASSERT_TRUE(Wait::idle());
    EXPECT_EQ(samples.load(), 0);
    sampler.retain();
    // Two requests show that the loop repeats after its first pass.
    ASSERT_TRUE(Wait::until([&] { return asked.size() >= 2; }));
    EXPECT_TRUE(sampler.sampled());
    sampler.release();
    ASSERT_TRUE(Wait::idle());
    // A cycle may still be under way at the release, so the count is taken once things are idle,
    // and a second idle wait shows that it no longer grows.
    const int done = samples;
    ASSERT_TRUE(Wait::idle());
    EXPECT_EQ(samples.load(), done);
    // Requests for names may arrive later than the samples they belong to; in the end there is
    // exactly one per sample.
    ASSERT_TRUE(Wait::until([&] { return asked.size() == done; }));
    EXPECT_EQ(asked.first(), QStringList{"203.0.113.1"});
    // The last sample must be the one on show: after 3 samples the host is 203.0.113.3.
    EXPECT_EQ(sampler.connections().first().remoteHost, "203.0.113." + QString::number(done));
}

TEST(ConnectionSampler, SampleAgreesWithSsOnOwnLoopbackConnections) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> clients;
    for (int i = 0; i < 3; ++i) {
        // The server is the parent, so the sockets are deleted with it.
        auto* s = new QTcpSocket(&server);
        s->connectToHost(QHostAddress::LocalHost, server.serverPort());
        ASSERT_TRUE(s->waitForConnected(2000));
        clients << s;
    }
    ASSERT_TRUE(Wait::until([&] { return server.hasPendingConnections(); }));
    // A connection that hasn't been accepted has no descriptor in this process, so ss couldn't
    // credit it to this process number. The loop takes connections until none is queued and no new
    // one comes within 200 milliseconds.
    while (server.waitForNewConnection(200) || server.hasPendingConnections())
        if (!server.nextPendingConnection()) break;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString port = QString::number(server.serverPort());

    // ss's view of this process's connections: the peer of each socket.
    QStringList fromSs;
    // TCP only, numeric addresses, with the owning process and no header line.
    const QString ss = Shell::run("/usr/bin/ss", {"-tnpH"}, false, 10);
    for (const QString& line : ss.split('\n', Qt::SkipEmptyParts)) {
        // The comma after the number keeps process 12 from matching 123.
        if (!line.contains("pid=" + pid + ",")) continue;
        const QStringList f = line.simplified().split(' ');
        // Columns four and five are the local and the peer address. Accepting the port on either
        // one keeps both ends of each connection, and the colon in front keeps port 1234 from
        // matching 51234.
        if (f.size() < 5 || !(f[3].endsWith(":" + port) || f[4].endsWith(":" + port))) continue;
        // Cuts at the last colon, so an IPv6 host keeps its own colons.
        const QString host = f[4].section(':', 0, -2).remove('[').remove(']');
        fromSs << ConnectionSampler::unmapped(host) + ":" + f[4].section(':', -1);
    }
    fromSs.sort();
    // Three connections with both ends in this process make six sockets; ss leaves the listening
    // one out by default.
    ASSERT_EQ(fromSs.size(), 6) << ss.toStdString();
    for (auto source : {ConnectionSampler::Source::proc, ConnectionSampler::Source::automatic}) {
        QStringList mine;
        for (const auto& c : ConnectionSampler::sample(source)) {
            if (c.pid != QCoreApplication::applicationPid()) continue;
            EXPECT_EQ(c.state, "Established");
            EXPECT_EQ(c.scope, Scope::thisMac);
            // Merged entries are spread out again to compare socket by socket. The three clients
            // share one peer, the server's port, and come as one entry with count 3; the server's
            // three sockets each have a different client port and come singly.
            for (int i = 0; i < c.count; ++i)
                mine << c.remoteHost + ":" + QString::number(c.remotePort);
        }
        mine.sort();
        EXPECT_EQ(mine, fromSs);
    }
}

// A listing with nothing in it still counts: the card then says nothing is connected.
TEST(ConnectionSampler, AnEmptyListingIsASample) {
    ConnectionSampler::Options o;
    o.sample = [] { return QList<ActiveConnection>{}; };
    o.requestNames = [](const QStringList&) {};
    o.sleep = [](double) { QThread::msleep(5); };
    ConnectionSampler sampler(o);
    sampler.retain();
    // sampled() must turn true although the list stays empty; that is how "none found" differs
    // from "not looked yet".
    EXPECT_TRUE(Wait::until([&] { return sampler.sampled(); }));
    EXPECT_TRUE(sampler.connections().isEmpty());
    sampler.release();
}
