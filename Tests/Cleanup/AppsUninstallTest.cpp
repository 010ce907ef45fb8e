/*
 * Follows an uninstall from parsed text to removal. PackageTexts is checked first on stored
 * fixture texts, then AppsScanner finds leftovers, works out a plan and carries it out inside the
 * fixture's folders. Command replies are set with answer(), the administrator prompt's outcome
 * with adminStarts and adminExit, and what was attempted is read back from calls, adminRuns and
 * trashed. Those records grow during a test, so later counts depend on the steps before them. A
 * package removal needs the plan first, because uninstall() is handed the package list the user
 * saw.
 */
#include "AppsFixture.h"
#include "Core/Cleanup/PackageTexts.h"

namespace {
// Uses one id for both the bundle and the desktop id. Owner, package, path and program keep their
// defaults, so a test sets those it depends on.
InstalledApp app(const QString& id, const QString& name) {
    InstalledApp a;
    a.bundleID = id;
    a.desktopId = id;
    a.name = name;
    return a;
}
// Keeps the order of the search, so comparing the result checks the order of places as well as
// their content.
QStringList paths(const QList<Leftover>& ls) {
    QStringList out;
    for (const Leftover& l : ls)
        out << l.path;
    return out;
}
} // namespace

TEST(PackageTextsTest, ReadsThePackageManagersTexts) {
    const auto info = PackageTexts::packageInfo(AppsFixture::text("dpkg-query.txt"));
    EXPECT_TRUE(info.value("base-files").essential);
    EXPECT_TRUE(info.value("base-tool").essential); // important
    EXPECT_FALSE(info.value("vim").essential);
    EXPECT_EQ(info.value("vim").version, "2:9.0.1378-2");
    EXPECT_FALSE(info.contains("old-thing")); // only its configuration is left
    // The simulation lists the requested package itself along with what goes with it, in the order
    // of the text.
    EXPECT_EQ(PackageTexts::simulatedRemovals(AppsFixture::text("apt-get-remove.txt")),
              (QStringList{"libeditor0", "editor"}));
    const auto up = PackageTexts::aptUpgradable(AppsFixture::text("apt-upgradable.txt"));
    EXPECT_EQ(up.size(), 2);
    EXPECT_EQ(up.value("editor"), "1:1.4-4");
    EXPECT_EQ(PackageTexts::flatpakUpdates(AppsFixture::text("flatpak-updates.txt")).value("org.flat.App"),
              "2.1");
    const QString list = AppsFixture::text("flatpak-list.txt");
    // The second argument names the installation whose apps are wanted, so the result has to hold
    // that one id and nothing else.
    EXPECT_EQ(PackageTexts::flatpakInstalled(list, "user").keys(), QStringList{"org.flat.Mine"});
    // Only a number before the colon counts as an epoch: "2:9.0" loses its "2:", while "a:9.0"
    // comes back whole.
    EXPECT_EQ(PackageTexts::withoutEpoch("2:9.0"), "9.0");
    EXPECT_EQ(PackageTexts::withoutEpoch("a:9.0"), "a:9.0");
}

TEST(PackageTextsTest, NameRules) {
    // Each row states the expected answer of both checks for one text. A leading dash has to fail
    // because the name ends up as a command argument, where "-rf" would be read as options.
    const struct {
        const char* text;
        bool package, reverseDns;
    } cases[] = {
        {"vim-common", true, false},
        {"libstdc++6:amd64", true, false},
        {"g++", true, false},
        {"-rf", false, false},
        {"Vim", false, false},
        {"a", false, false},
        {"vim common", false, false},
        {"org.gnome.Nautilus", false, true},
        {"org.example.App-2_x", false, true},
        {"org.1example.App", false, true == false},
        {"org..App", false, false},
        {"org.exämple.App", false, false},
        {"$(rm).x", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PackageTexts::isPackageName(c.text), c.package) << c.text;
        EXPECT_EQ(PackageTexts::isReverseDns(c.text), c.reverseDns) << c.text;
    }
    // 254 letters and ".b" make 256 characters. Both parts use permitted letters, so the refusal
    // comes from the length alone.
    EXPECT_FALSE(PackageTexts::isReverseDns(QString(254, 'a') + ".b"));
}

class AppsUninstallTest : public AppsFixture {};

TEST_F(AppsUninstallTest, LeftoversByIdAndBySafeNames) {
    const QString id = "org.example.Tool";
    // A trailing slash makes a folder holding one file, f; the other entries become plain files.
    // The last four are decoys that must not be found: .config is not searched by name, and Trash,
    // applications and a stranger's autostart entry belong to no single app.
    for (const QString& rel :
         QStringList{".local/share/" + id, ".local/share/Tool", ".cache/" + id + "/", ".cache/Tool",
                     ".config/" + id, ".var/app/" + id, ".local/state/" + id, ".local/state/Tool",
                     ".config/autostart/" + id + ".desktop", ".config/Tool", ".local/share/Trash",
                     ".local/share/applications", ".config/autostart/x"})
        write(home(rel.endsWith('/') ? rel + "f" : rel), "data");
    AppsScanner scanner(options());
    const QList<Leftover> found = scanner.leftovers(app(id, "Tool"));
    // Within a place the id comes before the name, and the cache folder is reported without the
    // slash it was written with.
    EXPECT_EQ(paths(found),
              (QStringList{home(".local/share/" + id), home(".local/share/Tool"), home(".cache/" + id),
                           home(".cache/Tool"), home(".config/" + id), home(".var/app/" + id),
                           home(".local/state/" + id), home(".local/state/Tool"),
                           home(".config/autostart/" + id + ".desktop")}));
    // The kind depends on the match as well as the place: under .local/state the id gives "Window
    // state" and the name gives "Logs".
    QStringList kinds;
    QList<bool> exact;
    for (const Leftover& l : found)
        kinds << l.kind, exact << l.exact;
    EXPECT_EQ(kinds, (QStringList{"App data", "App data", "Cache", "Cache", "Settings", "Sandbox container",
                                  "Window state", "Logs", "Background item"}));
    // Only what the id names starts ticked; another app may share the name.
    EXPECT_EQ(exact, (QList<bool>{true, false, true, false, true, true, true, false, true}));
    // The first leftover is a plain file holding "data", hence 4 bytes.
    EXPECT_EQ(found.first().size, 4);

    // Hostile names never reach a shared folder or a place outside.
    const struct {
        const char* name;
        // Six places are found by the id alone: data, cache, settings, sandbox, state and
        // autostart. A usable name adds data, cache and state, which makes 9 for "Tool".
        int expected;
    } names[] = {{"", 6},      {"..", 6},           {".", 6},   {"a/b", 6}, {".config", 6},
                 {"Trash", 6}, {"applications", 6}, {"Tool", 9}};
    // Gives "a/b" something to hit, so its count of 6 shows that the name was refused and not
    // merely that the file was absent.
    write(home(".local/share/a/b"), "x");
    for (const auto& n : names)
        EXPECT_EQ(scanner.leftovers(app(id, n.name)).size(), n.expected) << n.name;
    // The name equal to the id lists each folder once.
    EXPECT_EQ(scanner.leftovers(app(id, id)).size(), 6);
    EXPECT_TRUE(scanner.leftovers(app("", "Tool")).isEmpty()); // no id, no search at all
    // An id that climbs out of the folder ends the search altogether; the usable name "Tool" does
    // not rescue it.
    EXPECT_TRUE(scanner.leftovers(app("../..", "Tool")).isEmpty());

    // An XDG folder pointed outside the home folder is not searched.
    AppsScanner::Options o = options();
    // The file has to exist, or its absence from the result would prove nothing about the folder
    // being skipped.
    write(path("elsewhere/" + id), "x");
    o.cacheHome = path("elsewhere");
    EXPECT_FALSE(paths(AppsScanner(o).leftovers(app(id, "Tool"))).contains(path("elsewhere/" + id)));
}

TEST_F(AppsUninstallTest, PackageRemovalIsSimulatedConfirmedAndRunAsAdmin) {
    answer(dpkgQuery(), text("dpkg-query.txt"));
    answer({"/usr/bin/apt-get", "-s", "remove", "editor"}, text("apt-get-remove.txt"));
    InstalledApp a = app("org.example.Editor", "Editor");
    a.owner = InstalledApp::Owner::dpkg;
    a.package = "editor";
    const QString leftover = write(home(".config/org.example.Editor"), "x");
    AppsScanner scanner(options());
    const AppsScanner::RemovalPlan plan = scanner.plan(a);
    ASSERT_TRUE(plan.allowed);
    // The app's own package comes first in the plan, although the simulation's text names
    // libeditor0 first.
    EXPECT_EQ(plan.packages, (QStringList{"editor", "libeditor0"}));
    EXPECT_EQ(plan.detail,
              "The package editor (and 1 more: libeditor0) will be removed by the package manager, "
              "which asks for the administrator's password.");
    // The second item poses as an exact settings leftover, to show that uninstall() checks the
    // paths it is given and does not rely on the flags.
    const QList<Leftover> chosen{{leftover, "Settings", 1, true}, {home(".bashrc"), "Settings", 1, true}};

    // A cancelled password prompt removes nothing and keeps the leftovers; the failure says why
    // when it was the prompt itself that could not ask.
    const struct {
        // False means that pkexec could not be started at all, which is different from an exit
        // code it returned.
        bool starts;
        int exit;
        const char* problem;
    } prompts[] = {
        {true, 126, ""},
        {false, -1,
         "The administrator prompt (pkexec) isn't installed. Install the pkexec package and try again."},
        {true, 127,
         "No administrator prompt could be shown: pkexec found no authentication agent, or the system "
         "refused."},
    };
    for (const auto& p : prompts) {
        adminStarts = p.starts;
        adminExit = p.exit;
        // Starts with a marker, so the cancelled case proves that uninstall() clears the text and
        // does not just leave it alone.
        QString problem = "unset";
        EXPECT_FALSE(scanner.uninstall(a, chosen, plan.packages, &problem));
        EXPECT_EQ(problem, p.problem);
        EXPECT_TRUE(trashed.isEmpty());
    }
    adminStarts = true;
    adminExit = 0;
    // A plan the user did not see is not run.
    EXPECT_FALSE(scanner.uninstall(a, chosen, {"editor"}));
    // The three runs are the three prompts above, the one that failed to start included. The call
    // with only "editor" added none, because its list lacks libeditor0.
    ASSERT_EQ(adminRuns.size(), 3);
    EXPECT_TRUE(scanner.uninstall(a, chosen, plan.packages));
    ASSERT_EQ(adminRuns.size(), 4);
    // The package name travels as the argument $1 and is not pasted into the script, so the shell
    // does not parse it as code.
    EXPECT_EQ(adminRuns.last().first, "/usr/bin/apt-get remove -y \"$1\"");
    EXPECT_EQ(adminRuns.last().second, QStringList{"editor"});
    EXPECT_EQ(trashed, QStringList{leftover}); // a path that is no leftover place is never moved

    // Refused: the removal takes a base package, or the simulation fails, or the name is odd.
    answer({"/usr/bin/apt-get", "-s", "remove", "editor"}, text("apt-get-remove-essential.txt"));
    EXPECT_FALSE(scanner.plan(a).allowed);
    // The text is the acceptable one again, so the refusal rests on exit code 100 alone.
    answer({"/usr/bin/apt-get", "-s", "remove", "editor"}, text("apt-get-remove.txt"), 100);
    EXPECT_FALSE(scanner.plan(a).allowed);
    a.package = "-y";
    EXPECT_FALSE(scanner.plan(a).allowed);
    // The list given matches the package, so a mismatch cannot explain the refusal; the name
    // itself has to.
    EXPECT_FALSE(scanner.uninstall(a, {}, {"-y"}));
    EXPECT_EQ(adminRuns.size(), 4);
}

TEST_F(AppsUninstallTest, FlatpakAndUserRemovals) {
    InstalledApp flat = app("org.flat.App", "Flat");
    flat.owner = InstalledApp::Owner::flatpak;
    flat.package = "org.flat.App";
    // Selects the --user flag in the command expected below.
    flat.systemInstall = false;
    AppsScanner scanner(options());
    EXPECT_TRUE(scanner.plan(flat).allowed);
    EXPECT_TRUE(scanner.uninstall(flat, {}));
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.last(),
              (QStringList{"/usr/bin/flatpak", "uninstall", "--noninteractive", "--user", "org.flat.App"}));
    answer({"/usr/bin/flatpak", "uninstall", "--noninteractive", "--user", "org.flat.App"}, {}, 1);
    EXPECT_FALSE(scanner.uninstall(flat, {}));
    // A snap is removed by its package name, so an empty id does not stop it.
    InstalledApp snap = app("", "Firefox");
    snap.owner = InstalledApp::Owner::snap;
    snap.package = "firefox";
    EXPECT_TRUE(scanner.uninstall(snap, {}));
    EXPECT_EQ(calls.last(), (QStringList{"/usr/bin/snap", "remove", "firefox"}));
    snap.package = "--purge";
    EXPECT_FALSE(scanner.plan(snap).allowed);
    EXPECT_FALSE(scanner.uninstall(snap, {}));

    // The user's own entry goes to the real Trash with its program and the ticked leftovers.
    AppsScanner::Options o = options();
    // Puts the real mover in place of the recording one, so the checks below look at the disk and
    // not at trashed.
    o.moveToTrash = AppsScanner::Options::system().moveToTrash;
    const QString file = entry(home(".local/share/applications/org.user.Tool.desktop"), "Tool");
    const QString program = write(home("Apps/tool.AppImage"), "binary");
    const QString cache = write(home(".cache/org.user.Tool/c"), "x");
    const QString shared = write(home(".local/share/Tool/d"), "x");
    InstalledApp user = app("org.user.Tool", "Tool");
    user.path = file;
    user.program = program;
    const QList<Leftover> found = AppsScanner(o).leftovers(user);
    // Data is searched before cache, so found[0] is the folder shared by name and found[1] the
    // cache found by id. Only the second is passed on as ticked.
    ASSERT_EQ(found.size(), 2);
    ASSERT_FALSE(found[0].exact);
    EXPECT_TRUE(AppsScanner(o).uninstall(user, {found[1]}));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(program));
    EXPECT_FALSE(QFileInfo::exists(cache));
    EXPECT_TRUE(QFileInfo::exists(shared));           // unticked: stays
    EXPECT_FALSE(AppsScanner(o).uninstall(user, {})); // already gone

    InstalledApp base = app("", "Base");
    base.owner = InstalledApp::Owner::dpkg;
    base.package = "base-files";
    base.essential = true;
    // The essential flag is set by hand here, and the list passed below matches the package, so
    // the refusal comes from the app being essential.
    EXPECT_FALSE(scanner.plan(base).allowed);
    EXPECT_FALSE(scanner.uninstall(base, {}, {"base-files"}));
}

TEST_F(AppsUninstallTest, AnEntryOutsideHomeThatNoPackageOwnsStays) {
    const QString file = entry(path("usr/local/share/applications/org.local.App.desktop"), "Local");
    InstalledApp local = app("org.local.App", "Local");
    // No owner is set and the file lies outside the home folder, so neither a package manager nor
    // a move to the Trash may remove it.
    local.path = file;
    AppsScanner scanner(options());
    EXPECT_FALSE(scanner.plan(local).allowed);
    EXPECT_FALSE(scanner.uninstall(local, {}));
    EXPECT_TRUE(trashed.isEmpty());
}
