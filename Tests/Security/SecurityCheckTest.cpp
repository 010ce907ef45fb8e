// Each protection row judged on, off and unreadable from fixture trees and recorded tool text:
// what the machine cannot answer reads Unknown, never good.
#include "Core/Security/SecurityReaders.h"
#include "SecurityFixture.h"

#include <functional>

namespace {
using S = SecurityCheck::Status;

// The column titles of /proc/net/tcp. The fixtures put them first, as the kernel does, so the
// reader has to get past them to the sockets.
const QByteArray kTcpHeader =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid\n";
QByteArray tcpLine(const char* local, const char* state) {
    return QByteArray("   0: ") + local + " 00000000:0000 " + state +
           " 00000000:00000000 00:00000000 00000000  0 0 1 1\n";
}
// Settings as apt-config prints them: the periodic switch is on and the security archive is the
// only origin. The list's own name comes first with an empty value, and its members follow under a
// name ending in "::", so the empty line must not be taken for an origin.
const char* kAptSecurity = "APT::Periodic::Unattended-Upgrade \"1\";\n"
                           "Unattended-Upgrade::Origins-Pattern \"\";\n"
                           "Unattended-Upgrade::Origins-Pattern:: "
                           "\"origin=Debian,codename=bookworm-security,label=Debian-Security\";\n";

// One machine and the row expected from it. setup prepares the fixture, title picks the row,
// status and value are what it must say. name becomes part of the test's name, so it has to be
// unique in the table and made of letters, digits or underscores.
struct Case {
    const char* name;
    const char* title;
    std::function<void(SecurityFixture&)> setup;
    S status;
    const char* value;
};

// Writes two mounts, of which only the second is on /, so the reader has to pick the root line.
// device is major:minor and leads to the folder of that name under sys/dev/block; nothing is
// created there, so each case adds what its disk should show.
void mountRoot(SecurityFixture& f, const char* device) {
    f.write("proc/self/mountinfo", QByteArray("22 1 0:21 / /proc rw - proc proc rw\n32 2 ") + device +
                                       " / / rw,relatime - ext4 /nonexistent/disk rw\n");
}

// Each entry runs on a new fixture and sets only what its row looks at. An empty setup is a
// machine that answers nothing: noEfi, noApt and sshUnreadable read Unknown, while noBackups is a
// definite no, since the backup callback does answer.
const Case kCases[] = {
    {"plainDisk", "Disk encryption",
     [](SecurityFixture& f) {
         mountRoot(f, "254:0");
         // The size shows that the device exists, and with no sign of encryption the row is Off.
         // In noBlockDevice below, 0:30 has no entry under sys at all and the row reads Unknown.
         f.write("sys/dev/block/254:0/size", "100\n");
     },
     S::bad, "Off"},
    {"lvmOnLuks", "Disk encryption",
     [](SecurityFixture& f) {
         mountRoot(f, "253:1");
         // The volume that holds root says nothing of encryption itself. The CRYPT- prefix sits on
         // the device beneath it, so the check has to go down through slaves.
         f.write("sys/dev/block/253:1/dm/uuid", "LVM-abc\n");
         f.write("sys/block/dm-0/dm/uuid", "CRYPT-LUKS2-0123-root\n");
         // The target comes first: slaves/dm-0 becomes a link to sys/block/dm-0, as in a real sys
         // tree.
         f.link("sys/block/dm-0", "sys/dev/block/253:1/slaves/dm-0");
     },
     S::good, "On"},
    {"noBlockDevice", "Disk encryption", [](SecurityFixture& f) { mountRoot(f, "0:30"); }, S::unknown,
     "Unknown"},
    {"ufwEnabled", "Firewall",
     [](SecurityFixture& f) {
         f.units["ufw.service"] = "active";
         // The comment line must be skipped and ENABLED found after it.
         f.write("etc/ufw/ufw.conf", "# comment\nENABLED=yes\n");
     },
     S::good, "On"},
    {"ufwUnitButDisabled", "Firewall",
     [](SecurityFixture& f) {
         f.units["ufw.service"] = "active";
         // The unit is still active, so the configuration file has the last word: Off.
         f.write("etc/ufw/ufw.conf", "ENABLED=no\n");
     },
     S::warn, "Off"},
    {"firewalld", "Firewall", [](SecurityFixture& f) { f.units["firewalld.service"] = "active"; }, S::good,
     "On"},
    {"rootRulesetDrops", "Firewall",
     [](SecurityFixture& f) {
         // nft lists the ruleset only to root, so the case sets both. No unit is active here,
         // which leaves the input chain's drop policy to decide alone.
         f.root = true;
         f.tools["/usr/sbin/nft"] = R"({"nftables":[{"chain":{"family":"inet","table":"filter","name":"input",
             "hook":"input","policy":"drop"}}]})";
     },
     S::good, "On"},
    {"noServiceManager", "Firewall", [](SecurityFixture& f) { f.serviceManager = false; }, S::unknown,
     "Unknown"},
    {"secureBootOn", "Secure Boot",
     [](SecurityFixture& f) {
         // A file in efivarfs starts with four bytes of attributes, and the variable's data
         // follows: the fifth byte is the state, 1 for on. The length is given because the bytes
         // contain zeros, at which a plain literal would end.
         f.write("sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-00e098032b8c",
                 QByteArray("\x06\x00\x00\x00\x01", 5));
     },
     S::good, "On"},
    {"secureBootOff", "Secure Boot",
     [](SecurityFixture& f) {
         // Only the fifth byte differs from the case above. A state of 0 is bad, while no file at
         // all is unknown.
         f.write("sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-00e098032b8c",
                 QByteArray("\x06\x00\x00\x00\x00", 5));
     },
     S::bad, "Off"},
    {"noEfi", "Secure Boot", [](SecurityFixture&) {}, S::unknown, "Unknown"},
    {"signedSources", "Package signatures",
     [](SecurityFixture& f) {
         f.write("etc/apt/sources.list", "deb http://deb.debian.org/debian bookworm main\n");
         // The commented Trusted line must not count as a setting.
         f.write("etc/apt/sources.list.d/x.sources", "Types: deb\n# Trusted: yes\nURIs: http://x\n");
         // The key is present but its value is 0, so looking for the name alone would wrongly turn
         // the row off.
         f.tools["/usr/bin/apt-config"] = "Acquire::AllowInsecureRepositories \"0\";\n";
     },
     S::good, "On"},
    {"trustedSource", "Package signatures",
     [](SecurityFixture& f) {
         // trusted=yes comes second, after arch, so the options in the brackets have to be looked
         // at one by one.
         f.write("etc/apt/sources.list.d/local.list", "deb [arch=amd64 trusted=yes] http://x ./\n");
         // This answer says nothing about signatures, so the source line alone decides.
         f.tools["/usr/bin/apt-config"] = "APT::Architecture \"amd64\";\n";
     },
     S::bad, "Off"},
    {"deb822Insecure", "Package signatures",
     [](SecurityFixture& f) {
         // The form with one key per line, where the same permission is a field of its own instead
         // of an option in brackets.
         f.write("etc/apt/sources.list.d/x.sources", "Types: deb\nAllow-Insecure: yes\n");
         f.tools["/usr/bin/apt-config"] = "APT::Architecture \"amd64\";\n";
     },
     S::bad, "Off"},
    {"unauthenticatedConfig", "Package signatures",
     [](SecurityFixture& f) {
         f.write("etc/apt/sources.list", "deb http://x bookworm main\n");
         // The source line has no option at all; the global setting is enough to turn the row off.
         // Its value is the word true, where signedSources has a number.
         f.tools["/usr/bin/apt-config"] = "APT::Get::AllowUnauthenticated \"true\";\n";
     },
     S::bad, "Off"},
    {"noApt", "Package signatures", [](SecurityFixture&) {}, S::unknown, "Unknown"},
    {"securityUpdatesOn", "Security updates install automatically",
     [](SecurityFixture& f) {
         f.tools["/usr/bin/apt-config"] = kAptSecurity;
         // The settings and the program are both needed. The next case has the same settings
         // without the program and reads Off.
         f.programs << "/usr/bin/unattended-upgrade";
     },
     S::good, "On"},
    {"securityUpdatesNotInstalled", "Security updates install automatically",
     [](SecurityFixture& f) { f.tools["/usr/bin/apt-config"] = kAptSecurity; }, S::bad, "Off"},
    {"securityUpdatesNoKey", "Security updates install automatically",
     [](SecurityFixture& f) {
         // apt-config answers but does not mention the upgrades, which is a definite Off. Only
         // when it gives no answer does the row read Unknown.
         f.tools["/usr/bin/apt-config"] = "APT::Architecture \"amd64\";\n";
         f.programs << "/usr/bin/unattended-upgrade";
     },
     S::bad, "Off"},
    {"securityUpdatesNoAptConfig", "Security updates install automatically", [](SecurityFixture&) {},
     S::unknown, "Unknown"},
    {"systemUpdatesSecurityOnly", "System updates install automatically",
     [](SecurityFixture& f) {
         // Security updates alone do not make this row On. That is rated info and not bad, unlike
         // the missing security updates above.
         f.tools["/usr/bin/apt-config"] = kAptSecurity;
         f.programs << "/usr/bin/unattended-upgrade";
     },
     S::info, "Off"},
    {"systemUpdatesAll", "System updates install automatically",
     [](SecurityFixture& f) {
         // The QString makes + join text, since two plain literals cannot be added. The extra
         // origin is the ordinary Debian archive, and it is what turns the row On.
         f.tools["/usr/bin/apt-config"] =
             QString(kAptSecurity) +
             "Unattended-Upgrade::Origins-Pattern:: \"origin=Debian,label=Debian\";\n";
         f.programs << "/usr/bin/unattended-upgrade";
     },
     S::good, "On"},
    {"systemUpdatesNoAptConfig", "System updates install automatically", [](SecurityFixture&) {}, S::unknown,
     "Unknown"},
    {"backups", "Backups", [](SecurityFixture& f) { f.backups = true; }, S::good, "Set up"},
    {"noBackups", "Backups", [](SecurityFixture&) {}, S::warn, "Not set up"},
    {"sshWildcard", "Remote Login (SSH)",
     [](SecurityFixture& f) { f.write("proc/net/tcp", kTcpHeader + tcpLine("00000000:0016", "0A")); },
     S::warn, "On"},
    {"sshLoopbackAnd2222", "Remote Login (SSH)",
     [](SecurityFixture& f) {
         // Three near misses: port 22 on loopback only, port 08AE, which is 2222, on all
         // addresses, and an established connection (01) whose local port is 22. None is a
         // listener on port 22 that other machines can reach.
         f.write("proc/net/tcp", kTcpHeader + tcpLine("0100007F:0016", "0A") +
                                     tcpLine("00000000:08AE", "0A") + tcpLine("0A00000A:0016", "01"));
         // This is ::1. Each group of four bytes is turned round, so the closing 00000001 is
         // written 01000000.
         f.write("proc/net/tcp6", kTcpHeader + tcpLine("00000000000000000000000001000000:0016", "0A"));
     },
     S::good, "Off"},
    {"sshV6Wildcard", "Remote Login (SSH)",
     [](SecurityFixture& f) {
         // The address is ::, meaning all of them. There is no tcp file here, so one of the two
         // tables is enough for an answer.
         f.write("proc/net/tcp6", kTcpHeader + tcpLine("00000000000000000000000000000000:0016", "0A"));
     },
     S::warn, "On"},
    {"sshUnreadable", "Remote Login (SSH)", [](SecurityFixture&) {}, S::unknown, "Unknown"},
    {"rdp", "Screen Sharing",
     [](SecurityFixture& f) { f.write("proc/net/tcp", kTcpHeader + tcpLine("0F02000A:0D3D", "0A")); },
     S::warn, "On"},
    {"nfs", "File Sharing",
     [](SecurityFixture& f) { f.write("proc/net/tcp", kTcpHeader + tcpLine("00000000:0801", "0A")); },
     S::info, "On"},
    {"noSharing", "File Sharing",
     [](SecurityFixture& f) { f.write("proc/net/tcp", kTcpHeader + tcpLine("00000000:07E8", "0A")); },
     S::good, "Off"},
};

// SecurityFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SecurityRowTest : public SecurityFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(SecurityRowTest, JudgesFromWhatTheMachineSays) {
    // The setup has to come before row(), which builds the options and runs the whole check, then
    // picks the row by its title.
    GetParam().setup(*this);
    const SecurityCheck c = row(GetParam().title);
    EXPECT_EQ(c.status, GetParam().status) << c.explanation.toStdString();
    EXPECT_EQ(c.value, GetParam().value);
    // An Unknown row has to explain itself too.
    EXPECT_FALSE(c.explanation.isEmpty());
}
// The case's name ends the test's name, as in
// Rows/SecurityRowTest.JudgesFromWhatTheMachineSays/plainDisk, so a failure tells which machine it
// was.
INSTANTIATE_TEST_SUITE_P(Rows, SecurityRowTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SecurityListTest : public SecurityFixture {};

TEST_F(SecurityListTest, FixedOrderAndAntivirusOnlyWhenInstalled) {
    QStringList titles;
    // The fixture is untouched here: ten rows appear in this order even when hardly anything can
    // be read.
    for (const SecurityCheck& c : Security::run(options()))
        titles << c.title;
    EXPECT_EQ(titles,
              (QStringList{"Disk encryption", "Firewall", "Secure Boot", "Package signatures",
                           "Security updates install automatically", "System updates install automatically",
                           "Backups", "Remote Login (SSH)", "Screen Sharing", "File Sharing"}));
    // The version is what stands between "ClamAV " and the first slash, shown with a v in front.
    tools["/usr/bin/clamscan"] = "ClamAV 1.0.3/27000/Mon Dec 25 09:00:00 2026\n";
    const QList<SecurityCheck> all = Security::run(options());
    ASSERT_EQ(all.size(), 11);
    EXPECT_EQ(all.last().title, "Antivirus");
    EXPECT_EQ(all.last().value, "v1.0.3");
    EXPECT_EQ(all.last().status, S::good);
    // The program starts but prints no version, and the row disappears instead of reading Unknown.
    tools["/usr/bin/clamscan"] = "clamscan: command garbled\n";
    EXPECT_EQ(Security::run(options()).size(), 10);
}

TEST_F(SecurityListTest, SharingRowsOfferTheSettingsPanelOnlyWhereOneExists) {
    for (const SecurityCheck& c : Security::run(options()))
        EXPECT_TRUE(c.fixURL.isEmpty()) << c.title.toStdString();
    // The executable list is the only thing that changes between the two runs, so the three links
    // must come from it.
    programs << "/usr/bin/gnome-control-center";
    QStringList withFix;
    for (const SecurityCheck& c : Security::run(options()))
        if (!c.fixURL.isEmpty()) withFix << c.title;
    EXPECT_EQ(withFix, (QStringList{"Remote Login (SSH)", "Screen Sharing", "File Sharing"}));
}

TEST(SecuritySummaryTest, HeadlineCountsAndUnknownRows) {
    // Builds rows with nothing but a status, which is all these summaries depend on.
    auto of = [](std::initializer_list<S> statuses) {
        QList<SecurityCheck> list;
        for (S s : statuses) {
            SecurityCheck c;
            c.status = s;
            list << c;
        }
        return Security::summarize(list);
    };
    Security::Summary all = of({S::good, S::good});
    EXPECT_EQ(all.headline, "Your computer is well protected");
    EXPECT_TRUE(all.optionalLine.isEmpty());
    // Warn and bad are counted together, 1 + 1 = 2. The unknown row is left out of the headline
    // while there is something to improve.
    EXPECT_EQ(of({S::good, S::warn, S::bad, S::unknown}).headline, "2 things to improve");
    EXPECT_EQ(of({S::warn}).headline, "1 thing to improve");
    // With nothing to improve, the unread rows take the headline. passed counts the good row alone
    // and total counts all four, while info goes to the optional line.
    const Security::Summary unread = of({S::good, S::unknown, S::unknown, S::info});
    EXPECT_EQ(unread.headline, "2 settings couldn't be read");
    EXPECT_EQ(unread.passed, 1);
    EXPECT_EQ(unread.total, 4);
    EXPECT_EQ(unread.optionalLine, "1 optional setting is off \u2014 not a problem on its own.");
    EXPECT_EQ(of({S::unknown}).headline, "1 setting couldn't be read");
    EXPECT_EQ(of({S::info, S::info}).optionalLine,
              "2 optional settings are off \u2014 not a problem on their own.");
}

TEST(SecurityReadersTest, RulesetAndSourceEdges) {
    // An input chain that accepts by default but ends in a plain drop counts; a drop of invalid
    // packets before an accepting end does not.
    EXPECT_TRUE(SecurityReaders::rulesetDropsInput(R"({"nftables":[
        {"chain":{"family":"ip","table":"f","name":"in","hook":"input","policy":"accept"}},
        {"rule":{"family":"ip","table":"f","chain":"in","expr":[{"match":{}},{"accept":null}]}},
        {"rule":{"family":"ip","table":"f","chain":"in","expr":[{"counter":{}},{"drop":null}]}}]})"));
    // Neither drop counts: the first applies only to packets its match picks out, and the second
    // is the policy of the output chain.
    EXPECT_FALSE(SecurityReaders::rulesetDropsInput(R"({"nftables":[
        {"chain":{"family":"ip","table":"f","name":"in","hook":"input","policy":"accept"}},
        {"rule":{"family":"ip","table":"f","chain":"in","expr":[{"match":{}},{"drop":null}]}},
        {"chain":{"family":"ip","table":"f","name":"out","hook":"output","policy":"drop"}}]})"));
    // Text that cannot be parsed gives false, not a failure.
    EXPECT_FALSE(SecurityReaders::rulesetDropsInput("not json"));
    // The flag tells the form of the line: false for the one-line form with brackets, true for a
    // file of fields.
    EXPECT_FALSE(SecurityReaders::sourceLineUnsigned("# deb [trusted=yes] http://x ./", false));
    EXPECT_FALSE(SecurityReaders::sourceLineUnsigned("deb [trusted=no] http://x ./", false));
    // Blanks inside the brackets are allowed, and allow-insecure=yes weighs as much as
    // trusted=yes.
    EXPECT_TRUE(SecurityReaders::sourceLineUnsigned("deb [ allow-insecure=yes ] http://x ./", false));
    // The value is compared without regard to case.
    EXPECT_TRUE(SecurityReaders::sourceLineUnsigned("Trusted: Yes", true));
    // A list member keeps its closing "::" as part of the key, and a line without a quoted value
    // is dropped.
    EXPECT_EQ(Security::parseAptConfig("A::B \"x y\";\nA::L:: \"1\";\nbroken\n"),
              (QList<std::pair<QString, QString>>{{"A::B", "x y"}, {"A::L::", "1"}}));
}
} // namespace
