/*
 * Tests the desktop entry parser, the scanner's listing, merging, measuring and uninstalling, and
 * the check for Intel-only program headers. SetUp() lays out a small machine: entry files decide
 * which apps exist, the dpkg lists tie entry paths to packages, and the tool answers add versions.
 * Tests then change files or options before they call the scanner, because list() works from what
 * is on disk at that moment. Expected values follow from that layout, so a change in SetUp()
 * affects several tests.
 */
#include "AppsFixture.h"
#include "Core/Cleanup/AppsRows.h"
#include "Core/Cleanup/PackageTexts.h"
#include "Platform/Desktop/DesktopEntryFile.h"

#include <QProcess>
#include <QStandardPaths>
#include <sys/stat.h>

namespace {
// Returns the first match, which for the doubled "Vim" is the system's record. The pointer refers
// into the given list, so the list must outlive it and stay unchanged; do not pass a temporary.
const InstalledApp* byName(const QList<InstalledApp>& apps, const QString& name) {
    for (const InstalledApp& a : apps)
        if (a.name == name) return &a;
    return nullptr;
}
} // namespace

TEST(DesktopEntryFileTest, LocalizedNamesEscapesAndGroups) {
    // The groups before and after [Desktop Entry] carry their own Name, so reading the wrong group
    // changes the result. The doubled backslashes are C++ escapes: the parser sees \s, \n and \\.
    const QByteArray text = "# comment\n[Desktop Action new]\nName=Action\n"
                            "[Desktop Entry]\nName=Viewer\nName[de]=Betrachter\nName[de_DE]=Bildbetrachter\n"
                            "Name[sr@latin]=Pregled\nComment=Two\\slines\\nhere \\\\ ok\nType=Application\n"
                            "[Other]\nName=Ignored\n";
    // The lookup goes from the exact locale to the less specific one: de_AT has no key of its own
    // and falls back to de, sr_RS@latin falls back to sr@latin, and C or an empty locale takes the
    // plain Name.
    const struct {
        const char* locale;
        const char* name;
    } cases[] = {{"de_DE.UTF-8", "Bildbetrachter"}, {"de_AT.UTF-8", "Betrachter"}, {"de", "Betrachter"},
                 {"sr_RS@latin", "Pregled"},        {"C.UTF-8", "Viewer"},         {"", "Viewer"}};
    for (const auto& c : cases) {
        const auto keys = Platform::parseDesktopEntry(text, c.locale);
        ASSERT_TRUE(keys) << c.locale;
        EXPECT_EQ(keys->value("Name"), c.name) << c.locale;
    }
    EXPECT_EQ(Platform::parseDesktopEntry(text, "C")->value("Comment"), "Two lines\nhere \\ ok");
    EXPECT_FALSE(Platform::parseDesktopEntry("[Desktop Action x]\nName=A\n", "C"));
    // Quotes keep a program path with a space whole, and the arguments and field codes after it
    // are dropped. An unclosed quote gives no program at all.
    EXPECT_EQ(Platform::execProgram("\"/opt/My App/run\" --x %U"), "/opt/My App/run");
    EXPECT_EQ(Platform::execProgram("vim %F"), "vim");
    EXPECT_EQ(Platform::execProgram("\"unclosed"), "");
}

class AppsScannerTest : public AppsFixture {
protected:
    void SetUp() override {
        const QString sys = path("usr/share/applications/");
        entry(sys + "vim.desktop", "Vim", "Exec=vim %F\nTryExec=vim\n");
        entry(sys + "org.example.Editor.desktop", "editor", "Exec=/bin/true\n");
        entry(sys + "base.desktop", "Base Tool", "Exec=/bin/true\n");
        // This entry and the next two must not be listed: one is hidden, one is not for display,
        // and one is a link and not an application.
        entry(sys + "hidden.desktop", "Hidden", "Hidden=true\n");
        entry(sys + "nodisplay.desktop", "NoDisplay", "NoDisplay=true\n");
        write(sys + "link.desktop", "[Desktop Entry]\nType=Link\nName=Web\nURL=https://example.invalid\n");
        // One folder down is still listed, and the folder becomes part of the id: kde-org.kde.Sub.
        // Two folders down, as in the next entry, is not.
        entry(sys + "kde/org.kde.Sub.desktop", "Sub App");
        entry(sys + "deep/er/too.desktop", "Too Deep");
        // The content is a valid entry, so only the file suffix keeps it out of the list.
        write(sys + "readme.txt", "[Desktop Entry]\nType=Application\nName=Readme\n");
        entry(path("flatpak/exports/share/applications/org.flat.App.desktop"), "Flat");
        entry(path("snapd/desktop/applications/firefox_firefox.desktop"), "Firefox");
        answer({"/usr/bin/snap", "list"}, text("snap-list.txt"));
        entry(home(".local/share/applications/org.user.Tool.desktop"), "tool",
              "Exec=" + home("bin/tool") +
                  "\nX-AppImage-Version=1.2\nX-SUFeedURL=https://127.0.0.1/feed.xml\n");
        // The size matters: SizesByOwner expects these 5000 bytes on top of the entry file.
        write(home("bin/tool"), QByteArray(5000, 'x'));
        // The same app copied into the user's folder is a second record.
        entry(home(".local/share/applications/vim.desktop"), "Vim");
        // Ownership is found by the entry's full path, so the list has to name the path inside the
        // temporary directory. The folder lines belong to no entry.
        write(path("dpkg/info/vim-common.list"),
              ("/.\n/usr/share/applications\n" + sys + "vim.desktop\n").toUtf8());
        write(path("dpkg/info/editor:amd64.list"), (sys + "org.example.Editor.desktop\n").toUtf8());
        write(path("dpkg/info/base-tool.list"), (sys + "base.desktop\n").toUtf8());
        answer(dpkgQuery(), text("dpkg-query.txt"));
        answer({"/usr/bin/flatpak", "list", "--app", "--columns=application,version,installation"},
               text("flatpak-list.txt"));
    }
};

TEST_F(AppsScannerTest, ListsShownEntriesWithOwnersVersionsAndNameOrder) {
    const QList<InstalledApp> apps = AppsScanner(options()).list();
    // The order ignores case, so "editor" stands between "Base Tool" and "Firefox".
    EXPECT_EQ(names(apps),
              (QStringList{"Base Tool", "editor", "Firefox", "Flat", "Sub App", "tool", "Vim", "Vim"}));

    const InstalledApp* vim = byName(apps, "Vim");
    ASSERT_TRUE(vim);
    EXPECT_EQ(vim->owner, InstalledApp::Owner::dpkg);
    EXPECT_EQ(vim->package, "vim-common");
    EXPECT_EQ(vim->version, "9.0.1378-2"); // without the epoch
    EXPECT_EQ(vim->bundleID, "");          // "vim" is no reverse-DNS id
    EXPECT_TRUE(vim->fromAppStore);
    // Listing leaves the size open; measure() works it out separately.
    EXPECT_EQ(vim->size, -1);
    EXPECT_EQ(apps.last().owner, InstalledApp::Owner::user); // the user's copy comes after

    const InstalledApp* editor = byName(apps, "editor");
    EXPECT_EQ(editor->package, "editor"); // the list file's architecture is not part of the name
    EXPECT_EQ(editor->bundleID, "org.example.Editor");
    EXPECT_EQ(editor->version, "1.4~rc1-3");
    EXPECT_FALSE(editor->isPartOfMacOS());
    EXPECT_TRUE(byName(apps, "Base Tool")->isPartOfMacOS()); // priority important

    const InstalledApp* flat = byName(apps, "Flat");
    EXPECT_EQ(flat->owner, InstalledApp::Owner::flatpak);
    EXPECT_EQ(flat->version, "2.0");
    // Follows from the flag of the flatpak folder the entry was found in.
    EXPECT_TRUE(flat->systemInstall);

    const InstalledApp* snap = byName(apps, "Firefox");
    EXPECT_EQ(snap->owner, InstalledApp::Owner::snap);
    EXPECT_EQ(snap->package, "firefox");
    EXPECT_EQ(snap->version, "121.0-1");

    const InstalledApp* tool = byName(apps, "tool");
    EXPECT_EQ(tool->owner, InstalledApp::Owner::user);
    EXPECT_EQ(tool->version, "1.2");
    EXPECT_EQ(tool->feed, "https://127.0.0.1/feed.xml");
    EXPECT_FALSE(tool->fromAppStore);
    EXPECT_EQ(byName(apps, "Sub App")->desktopId, "kde-org.kde.Sub");
    for (const InstalledApp& a : apps) {
        EXPECT_FALSE(a.intelOnly);
        EXPECT_FALSE(a.isRunning);
    }
}

// A package with two menu entries, the way an office suite or a program with its settings tool
// installs: one row under the package's own entry, its other entry named under it, its size once.
TEST_F(AppsScannerTest, APackageWithTwoEntriesIsOneRow) {
    const QString sys = path("usr/share/applications/");
    entry(sys + "editor-settings.desktop", "Editor Settings", "Exec=/bin/true\n");
    entry(sys + "editor.desktop", "Text Editor", "Exec=/bin/true\n");
    // The package now owns three entries, org.example.Editor from SetUp() and the two above, and
    // all of them must end up in one row.
    write(path("dpkg/info/editor:amd64.list"), (sys + "org.example.Editor.desktop\n" + sys +
                                                "editor-settings.desktop\n" + sys + "editor.desktop\n")
                                                   .toUtf8());
    const QList<InstalledApp> apps = AppsScanner(options()).list();
    int rows = 0;
    for (const InstalledApp& a : apps)
        if (a.package == "editor") ++rows;
    EXPECT_EQ(rows, 1) << names(apps).join(", ").toStdString();
    const InstalledApp* editor = byName(apps, "Text Editor"); // the entry named after the package
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->desktopId, "editor");
    // These are display names in order, ignoring case; "editor" here is the name of
    // org.example.Editor.desktop, not the id of the leading entry.
    EXPECT_EQ(editor->otherEntries, (QStringList{"editor", "Editor Settings"}));
    EXPECT_FALSE(byName(apps, "Editor Settings"));

    // Measured once per row, the total counts the package once.
    QList<InstalledApp> sized = apps;
    // All other rows get 0, so the total is 1.0 MB only if the package has a single row; two rows
    // would give 2.0 MB.
    for (InstalledApp& a : sized)
        a.size = a.package == "editor" ? 1000000 : 0;
    EXPECT_EQ(AppsRows::subtitle(sized), QString("%1 apps · 1.0 MB total").arg(apps.size()));

    // Without an entry of the package's name the first by name leads; a user's copies stay apart.
    InstalledApp a, b, mine;
    a.owner = b.owner = InstalledApp::Owner::dpkg;
    a.package = b.package = "suite";
    a.name = "Suite Calc";
    b.name = "Suite Write";
    a.isRunning = false;
    b.isRunning = true;
    b.lastUsed = 50;
    mine.name = mine.package = "Suite Calc";
    // The user's record sits between the two package entries, so merging cannot rely on
    // neighbours. Its package equals the leader's name, which must not join them either.
    const QList<InstalledApp> merged = AppsScanner::onePerPackage({a, mine, b});
    ASSERT_EQ(merged.size(), 2);
    EXPECT_EQ(merged[0].name, "Suite Calc");
    EXPECT_EQ(merged[0].otherEntries, QStringList{"Suite Write"});
    // The running state and the last use come from the second entry, as the leading one has
    // neither. The merged row must not lose them.
    EXPECT_TRUE(merged[0].isRunning);
    EXPECT_EQ(merged[0].lastUsed, 50);
    EXPECT_TRUE(merged[1].otherEntries.isEmpty());
}

TEST_F(AppsScannerTest, UnreadableFoldersAndMissingToolsGiveWhatIsLeft) {
    AppsScanner::Options o = options();
    // A missing folder is skipped, and the same folder written with a trailing slash must not list
    // its apps twice.
    o.applicationDirs = {path("missing"), path("usr/share/applications"), path("usr/share/applications/")};
    // No tool gives any output here, so whatever is still known comes from files alone.
    o.runTool = [](const QString&, const QStringList&, int) { return Platform::ToolResult{}; };
    const QList<InstalledApp> apps = AppsScanner(o).list();
    EXPECT_EQ(names(apps), (QStringList{"Base Tool", "editor", "Sub App", "Vim"})); // the folder once
    EXPECT_EQ(byName(apps, "Vim")->owner, InstalledApp::Owner::dpkg);
    EXPECT_EQ(byName(apps, "Vim")->version, ""); // owner known from the lists, no version
    o.applicationDirs = {path("missing")};
    EXPECT_TRUE(AppsScanner(o).list().isEmpty());
}

TEST_F(AppsScannerTest, RunningOwnProgramAndTermination) {
    // The full path goes into both the entry and the child process, so the running program can be
    // matched to its app.
    const QString sleep = QStandardPaths::findExecutable("sleep");
    ASSERT_FALSE(sleep.isEmpty());
    entry(home(".local/share/applications/org.user.Sleeper.desktop"), "Sleeper", "Exec=" + sleep + " 30\n");
    QProcess child;
    child.start(sleep, {"30"});
    ASSERT_TRUE(child.waitForStarted());
    AppsScanner::Options o = options();
    // An empty procRoot makes the scanner look at the real processes, and the uid must then be the
    // one the child runs under, not the fixture's 1000.
    o.procRoot.clear();
    o.uid = qint64(::getuid());
    QList<qint32> signalled;
    // Only notes the process id; the child keeps running until the test kills it.
    o.terminate = [&](qint32 pid, quint64) { signalled << pid; };
    const QList<InstalledApp> apps = AppsScanner(o).list();
    const InstalledApp* sleeper = byName(apps, "Sleeper");
    ASSERT_TRUE(sleeper);
    EXPECT_TRUE(sleeper->isRunning);
    EXPECT_FALSE(byName(apps, "tool")->isRunning);
    EXPECT_TRUE(AppsScanner(o).uninstall(*sleeper, {}));
    // Checks for containment, since another sleep process of the same user could be matched as
    // well.
    EXPECT_TRUE(signalled.contains(qint32(child.processId())));
    // Killing and waiting ends the child before its QProcess is destroyed.
    child.kill();
    child.waitForFinished();
}

TEST_F(AppsScannerTest, SizesByOwner) {
    const QString a = write(path("pkgfiles/a"), QByteArray(10000, 'a'));
    const QString b = write(path("pkgfiles/b"), QByteArray(3000, 'b'));
    QFile::link(a, path("pkgfiles/link"));
    // The list names a folder, two files, a link, the first file again and a path that does not
    // exist. Only the two files may count, each once.
    write(path("dpkg/info/sized.list"),
          (path("pkgfiles") + "\n" + a + "\n" + b + "\n" + path("pkgfiles/link") + "\n" + a + "\n" +
           path("pkgfiles/gone") + "\n")
              .toUtf8());
    struct stat sa {
    }, sb{};
    // The expected size is taken from the file system because allocated space depends on it. With
    // 4096-byte blocks, 10000 bytes take 12288 and 3000 take 4096, together 16384. st_blocks
    // counts units of 512 bytes whatever the block size is.
    ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &sa), 0);
    ASSERT_EQ(::stat(QFile::encodeName(b).constData(), &sb), 0);
    AppsScanner scanner(options());
    InstalledApp pkg;
    pkg.owner = InstalledApp::Owner::dpkg;
    pkg.package = "sized";
    EXPECT_EQ(scanner.measure(pkg), qint64(sa.st_blocks + sb.st_blocks) * 512); // regular files once each
    // A package name with a path in it measures as 0.
    pkg.package = "../sized";
    EXPECT_EQ(scanner.measure(pkg), 0);

    InstalledApp user;
    user.path = home(".local/share/applications/org.user.Tool.desktop");
    user.program = home("bin/tool");
    // A user's app counts its entry file plus its program, provided the program lies under home.
    EXPECT_EQ(scanner.measure(user), QFileInfo(user.path).size() + 5000);
    write(path("snapd/snaps/firefox_3599.snap"), QByteArray(100, 's'));
    write(path("snapd/snaps/firefox_3600.snap"), QByteArray(200, 's'));
    // Shares the first letters with firefox, so matching by prefix alone would give 700 instead of
    // 300.
    write(path("snapd/snaps/firefoxes_1.snap"), QByteArray(400, 's'));
    InstalledApp snap;
    snap.owner = InstalledApp::Owner::snap;
    snap.package = "firefox";
    EXPECT_EQ(scanner.measure(snap), 300); // both kept revisions, not another snap's

    user.program = "/bin/true"; // outside home: not the app's own
    EXPECT_EQ(scanner.measure(user), QFileInfo(user.path).size());
}

TEST(MachOTest, IntelOnlyTable) {
    // Writes the number with its highest byte first, the byte order of the universal header.
    const auto be = [](quint32 v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(b, 4);
    };
    // Builds a universal header: magic, slice count, then one record per slice starting with its
    // processor type. The zeros fill each record to 20 bytes, or 32 in the wide form.
    const auto fat = [&](QList<quint32> types, bool wide = false) {
        QByteArray b = QByteArray::fromHex(wide ? "cafebabf" : "cafebabe") + be(quint32(types.size()));
        for (quint32 t : types)
            b += be(t) + QByteArray(wide ? 28 : 16, '\0');
        return b;
    };
    const quint32 x86 = 0x01000007, arm = 0x0100000C;
    // Eight x86_64 slices come before the arm64 one. The table expects Intel-only for this, so
    // slices after the eighth are not considered.
    QList<quint32> nine(8, x86);
    nine << arm;
    // Thin headers store the type lowest byte first, so 07000001 is 0x01000007. Seven bytes are
    // too few for the magic and the type, four bytes each, and anything not recognised is not
    // Intel-only.
    const struct {
        const char* what;
        QByteArray head;
        bool intelOnly;
    } cases[] = {
        {"universal x86_64 + arm64", fat({x86, arm}), false},
        {"universal x86_64 only", fat({x86}), true},
        {"wide universal arm64", fat({arm}, true), false},
        {"arm64 only in the ninth slice", fat(nine), true},
        {"no slices", fat({}), true},
        {"thin x86_64", QByteArray::fromHex("cffaedfe07000001") + QByteArray(24, '\0'), true},
        {"thin arm64", QByteArray::fromHex("cffaedfe0c000001") + QByteArray(24, '\0'), false},
        {"7 bytes", QByteArray::fromHex("cffaedfe070000"), false},
        {"shell script", QByteArray("#!/bin/sh\necho hi\n"), false},
        {"32-bit Mach-O", QByteArray::fromHex("cefaedfe07000000") + QByteArray(24, '\0'), false},
    };
    for (const auto& c : cases) {
        // The second argument says whether the machine is Apple silicon; without it no program is
        // reported, whatever its header.
        EXPECT_EQ(AppsScanner::isIntelOnly(c.head, true), c.intelOnly) << c.what;
        EXPECT_FALSE(AppsScanner::isIntelOnly(c.head, false)) << c.what; // not Apple silicon
    }
    // With this false, listed apps keep intelOnly unset, as the listing test expects.
    EXPECT_FALSE(AppsScanner::isAppleSilicon());
}
