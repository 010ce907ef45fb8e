// The rules every process row is built with: the listing's time forms, the age text, the kind
// of a process, the split of a listing line and the listing itself.
#include "Core/Processes/ProcessRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

TEST(ProcessRulesTest, ReadsTheListingsTimes) {
    struct Case {
        const char* text;
        double seconds;
    };
    for (const Case& c : {Case{"1:02.50", 62.5}, {"3:04:05", 11045}, {"", 0}, {"1::2", 62}, {"x:30", 30}})
        EXPECT_DOUBLE_EQ(ProcessRules::parseTime(c.text), c.seconds) << c.text;

    struct Elapsed {
        const char* text;
        std::optional<double> seconds;
    };
    for (const Elapsed& c : {Elapsed{"05:07", 307.0},
                             {"01:00:00", 3600.0},
                             {"2-03:04:05", 183845.0},
                             {"", std::nullopt},
                             {"3-", std::nullopt},
                             {"abc", 0.0},
                             {"x-01:00", 60.0}})
        EXPECT_EQ(ProcessRules::parseElapsed(c.text), c.seconds) << c.text;
}

TEST(ProcessRulesTest, WritesAges) {
    struct Case {
        std::optional<double> seconds;
        const char* text;
    };
    for (const Case& c : {Case{std::nullopt, "—"},
                          {-1.0, "—"},
                          {NAN, "—"},
                          {0.0, "0 s"},
                          {42.7, "42 s"},
                          {59.9, "59 s"},
                          {60.0, "1m"},
                          {3599.0, "59m"},
                          {3600.0, "1h 0m"},
                          {4500.0, "1h 15m"},
                          {90061.0, "25h 1m"}})
        EXPECT_EQ(ProcessAge::text(c.seconds), QString::fromUtf8(c.text));
    EXPECT_FALSE(ProcessAge::text(INFINITY).isEmpty());
}

TEST(ProcessRulesTest, KindsComeInRuleOrder) {
    const qint64 me = 1000;
    struct Case {
        const char* path;
        qint64 uid;
        const char* user;
        bool isApp;
        ProcessKind kind;
        std::optional<qint64> terminal = std::nullopt; // whose terminal it runs on
    };
    const Case cases[] = {
        {"/usr/bin/firefox", 0, "root", true, ProcessKind::system},    // root before app
        {"/home/u/bin/x", 1000, "_spool", false, ProcessKind::system}, // "_" account
        {"/home/u/bin/x", 999, "svc", false, ProcessKind::system},     // below the first user
        {"/usr/sbin/d", 65534, "nobody", false, ProcessKind::system},  // nobody
        {"/usr/bin/firefox", 1000, "u", true, ProcessKind::app},       // apps before folders
        {"/usr/bin/firefox", 1001, "v", true, ProcessKind::app},       // app before other user
        {"/usr/libexec/x", 1000, "u", false, ProcessKind::system},
        {"/usr/lib/systemd/systemd", 1000, "u", false, ProcessKind::system},
        {"/bin/cat", 1000, "u", false, ProcessKind::system},
        {"/home/u/bin/x", 1000, "u", false, ProcessKind::background},
        {"/home/u/bin/x", 1001, "v", false, ProcessKind::otherUser},
        {"/usr/binx/y", 1000, "u", false, ProcessKind::background},
        // Started from the user's own terminal: theirs, whatever folder, also when run as root.
        {"/usr/bin/stress-ng", 1000, "u", false, ProcessKind::background, 1000},
        {"/home/u/bin/x", 0, "root", false, ProcessKind::otherUser, 1000},
        {"/usr/bin/firefox", 0, "root", true, ProcessKind::app, 1000},
        // Another user's terminal, or a terminal nobody logged in to, decides nothing.
        {"/usr/bin/stress-ng", 1000, "u", false, ProcessKind::system, 1001},
        {"/sbin/agetty", 0, "root", false, ProcessKind::system, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcessRules::kind(c.path, c.uid, c.user, c.isApp, me, c.terminal), c.kind)
            << c.path << " " << c.uid;
    // Whose terminal a listed process runs on: the user's own for their process, the login's
    // for another account's, none off a terminal.
    Platform::ProcessEntry mine;
    mine.uid = me;
    mine.terminal = true;
    EXPECT_EQ(ProcessRules::terminalUser(mine, me), std::optional<qint64>(me));
    Platform::ProcessEntry sudo = mine;
    sudo.uid = 0;
    sudo.loginUid = me;
    EXPECT_EQ(ProcessRules::terminalUser(sudo, me), std::optional<qint64>(me));
    sudo.loginUid.reset();
    EXPECT_FALSE(ProcessRules::terminalUser(sudo, me));
    mine.terminal = false;
    EXPECT_FALSE(ProcessRules::terminalUser(mine, me));
    // Off a terminal: the user's own process of their own login is theirs; a root one is not.
    mine.loginUid = me;
    EXPECT_EQ(ProcessRules::terminalUser(mine, me), std::optional<qint64>(me));
    EXPECT_EQ(
        ProcessRules::kind("/usr/bin/stress-ng", me, "u", false, me, ProcessRules::terminalUser(mine, me)),
        ProcessKind::background);
    sudo.terminal = false;
    sudo.loginUid = me;
    EXPECT_FALSE(ProcessRules::terminalUser(sudo, me));
    for (ProcessKind k :
         {ProcessKind::app, ProcessKind::background, ProcessKind::system, ProcessKind::otherUser})
        EXPECT_EQ(processKindFrom(processKindText(k)), k);
    EXPECT_EQ(processKindText(ProcessKind::otherUser), "Other user");
    EXPECT_EQ(processKindFrom("app"), std::nullopt);
    EXPECT_LT(ProcessKind::app, ProcessKind::otherUser);
}

TEST(ProcessRulesTest, SplitsListingLinesIntoEightFields) {
    const QStringList f =
        ProcessRules::splitFields("  12   1 501 _me 01:02 0:01.50 2048 /Apps/My  App/bin  x", 8);
    ASSERT_EQ(f.size(), 8);
    EXPECT_EQ(f[0], "12");
    EXPECT_EQ(f[7], "/Apps/My  App/bin  x"); // the rest, spaces and all
    EXPECT_EQ(ProcessRules::splitFields("1 2 3", 8).size(), 3);
    EXPECT_EQ(ProcessRules::baseName("kworker/0:1"), "kworker/0:1");
    EXPECT_EQ(ProcessRules::baseName("/usr/bin/cat/"), "cat");
}

TEST(ProcessRulesTest, ParsesTheListing) {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'000'000);
    const QString text = "  1     0     0 root     2-00:00:00 12:00.00  9000 /sbin/init\n"
                         "bad line\n"
                         "99999999999 1 0 root 01:00 0:00 1 /x\n" // pid beyond 32 bits
                         " 42 x y me 00:10 0:02.5 zz /opt/My App/run me\n"
                         " 43 1 1000 me bogus 0:00 1 /bin/sh\n";
    const auto list = ProcessRules::parseListing(text, now);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].pid, 1);
    EXPECT_DOUBLE_EQ(list[0].cpuSeconds, 720);
    EXPECT_DOUBLE_EQ(list[0].resident, 9000 * 1024.0);
    EXPECT_DOUBLE_EQ(*list[0].startedAt, 1'000'000 - 172800);
    EXPECT_EQ(list[1].ppid, 0);
    EXPECT_EQ(list[1].uid, 0);
    EXPECT_EQ(list[1].resident, 0);
    EXPECT_EQ(list[1].path, "/opt/My App/run me");
    EXPECT_EQ(list[2].startedAt, 1'000'000.0); // an unreadable elapsed time counts 0
}

// A script goes by its own name, as `ps -o args` shows it.
TEST(ProcessRulesTest, NamesTheScriptAnInterpreterRuns) {
    struct Case {
        const char* program;
        QStringList argv;
        std::optional<QString> script;
    };
    const Case cases[] = {
        {"/usr/bin/python3.11", {"python3", "/home/me/backup.py"}, "backup.py"},
        {"/usr/bin/python3", {"python3", "-u", "-W", "ignore", "tool.py", "--fast"}, "tool.py"},
        {"/usr/bin/python3", {"python3", "-m", "http.server", "8000"}, "http.server"},
        {"/usr/bin/python3", {"python3", "-c", "import x"}, std::nullopt},
        {"/usr/bin/python3", {"python3"}, std::nullopt},
        {"/usr/bin/dash", {"/bin/sh", "-e", "/usr/lib/x/hook"}, "hook"}, // a shell's -e is a flag
        {"/usr/bin/perl", {"perl", "-e", "print 1"}, std::nullopt},      // perl's is code
        {"/usr/bin/bash", {"bash", "-c", "sleep 1"}, std::nullopt},
        {"/usr/bin/bash", {"-bash"}, std::nullopt},
        {"/usr/bin/bash", {"bash", "./deploy.sh"}, "deploy.sh"},
        {"/usr/bin/bash", {"bash", "/dev/fd/3"}, std::nullopt}, // handed over, no name of its own
        {"/usr/bin/perl", {"perl", "-w", "/usr/sbin/update-thing"}, "update-thing"},
        {"/usr/bin/node", {"node", "--", "server.js"}, "server.js"},
        {"/usr/bin/rsync", {"rsync", "a", "b"}, std::nullopt},
        {"/usr/bin/pythonista", {"pythonista", "x.py"}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcessRules::scriptName(c.program, c.argv), c.script)
            << c.program << " " << c.argv.join(' ').toStdString();
}
