/*
 * Looks for signs of adware and other doubtful software in startup commands, folders, apps,
 * browser policies and extensions. Run fills the options, loads the paths that installed packages
 * own, and hands both to a Scan, whose methods append findings to one shared list that is sorted
 * at the end. Names are compared with a fixed list by matchAdware; startup commands are also
 * judged by where the program lies and what it does. Nothing is changed here: a finding only says
 * whether its path may be removed.
 */
#include "Core/Security/ThreatCheck.h"
#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"

#include "Core/Cleanup/AppsScanner.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Kernel/Roots.h"
#include "Platform/Kernel/SafeFile.h"
#include "Platform/Tools/ToolPaths.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {
using Sev = ThreatFinding::Severity;

// Spelled without /usr, so a path must go through unmerged() before it is looked up here.
const QStringList kShells = {"/bin/sh", "/bin/bash", "/bin/zsh"};

// Debian merges /bin into /usr/bin, so either spelling names the same shell.
QString unmerged(const QString& p) {
    // Cuts the four characters of "/usr": "/usr/bin/bash" becomes "/bin/bash". Paths under
    // /usr/local match none of the prefixes and stay whole.
    for (const char* dir : {"/usr/bin/", "/usr/sbin/", "/usr/lib/"})
        if (p.startsWith(QLatin1String(dir))) return p.mid(4);
    return p;
}

ThreatCheck::Options withDefaults(ThreatCheck::Options o) {
    // Must be read before home is filled in. With a home given by the caller, the config and data
    // folders are placed under it rather than taken from the current user's environment.
    const bool ownHome = o.home.isEmpty();
    if (ownHome) o.home = Platform::homeFolder();
    if (o.configHome.isEmpty())
        o.configHome = ownHome ? Platform::xdgHome(Platform::XdgBase::config) : o.home + "/.config";
    if (o.dataHome.isEmpty())
        o.dataHome = ownHome ? Platform::xdgHome(Platform::XdgBase::data) : o.home + "/.local/share";
    if (!o.run)
        o.run = [](const QString& path, const QStringList& args) {
            return Platform::runTool(Platform::toolPath(path), args, Platform::ToolOutput::merged, 20000);
        };
    // Captures a copy of the options as filled so far, so it stays valid after this function
    // returns. The home is passed on only if the caller chose one; otherwise the loader keeps its
    // own default.
    if (!o.startupItems)
        o.startupItems = [o, ownHome] {
            StartupItems::Options s;
            if (!ownHome) s.home = o.home;
            s.etcRoot = o.etcRoot;
            s.dpkgInfo = o.dpkgInfo;
            return StartupItems::load(s);
        };
    if (!o.apps)
        o.apps = [] {
            QList<ThreatCheck::App> out;
            for (const InstalledApp& a : AppsScanner().list())
                out.append({a.path, a.name, a.bundleID});
            return out;
        };
    // Filling options that are already full changes nothing, which lets run pass its own copy to
    // launchItems, where this is called again.
    return o;
}

// State of one run. The options are held by reference and must outlive the scan; owned is filled
// before any check, since packaged() depends on it.
struct Scan {
    const ThreatCheck::Options& o;
    QSet<QString> owned;
    QList<ThreatFinding> out;

    bool inHome(const QString& p) const { return p.startsWith(o.home + '/'); }
    // A file that an installed package provides, by the path given or the one it resolves to.
    bool packaged(const QString& p) const {
        if (p.isEmpty()) return false;
        // Empty when the file does not exist; the loop below skips empty spellings.
        const QString canonical = QFileInfo(p).canonicalFilePath();
        // The package lists may name a file with or without /usr. A list with "/bin/x" is matched
        // from "/usr/bin/x" through unmerged(), and a list with "/usr/bin/x" is matched from
        // "/bin/x" through the added prefix.
        for (const QString& c : {p, canonical, unmerged(p), unmerged(canonical)})
            if (!c.isEmpty() && (owned.contains(c) || owned.contains("/usr" + c))) return true;
        return false;
    }
    void add(const QString& title, const QString& path, const QString& reason, Sev severity, bool removable,
             const QString& unit = {}) {
        // The caller's wish is not enough: a path outside the home folder, or an empty one, is not
        // removable whatever was passed.
        out.append({title, path, reason, severity, removable && inHome(path), unit});
    }

    void launchItem(const LaunchItem& item) {
        // A crontab line has no file of its own, so there is nothing to remove for it.
        const bool removable = item.scope != LaunchItem::system && !item.file.isEmpty();
        // Only the user's own units get a name here, so stopping by name does not concern units of
        // wider scope.
        const QString unit =
            item.isUnit && item.scope == LaunchItem::user ? QFileInfo(item.file).fileName() : QString();
        auto flag = [&](const QString& reason, Sev s) {
            // An entry's label is its file's name, shown as every name is.
            add(item.file.isEmpty() ? item.label : FileName::display(item.label), item.file, reason, s,
                removable, unit);
        };
        // The file's name alone can be anything: what the entry calls itself, what it runs and
        // the files it names say what it is.
        const QStringList words = QStringList{item.label, item.program} + item.says + item.arguments.mid(1);
        // The tests run from the strongest sign to the weakest and each hit returns, so an item
        // yields at most one finding.
        if (const auto name = ThreatCheck::matchAdware(words.join(' ')))
            return flag("Matches known adware family \u201c" + *name + "\u201d.", Sev::adware);
        const QString p = ThreatCheck::effectiveProgram(item);
        // Programs the user installs into these folders are theirs by design, dots and all.
        QString tested = p;
        // With home /home/u, "/home/u/.local/bin/x" is tested as "/bin/x", so the dot of .local
        // does not count. The last slash is kept, so "/home/u/.local/.h/x" becomes "/.h/x" and is
        // still flagged.
        for (const QString& own : {o.home + "/.local/", o.home + "/.config/"})
            if (tested.startsWith(own)) tested = tested.mid(own.size() - 1);
        if (tested.startsWith("/tmp") || tested.startsWith("/var/tmp") || tested.startsWith("/dev/shm") ||
            tested.contains("/."))
            return flag("Runs a program from a hidden or temporary folder (" + FileName::displayPath(p) +
                            ") \u2014 a common adware trick.",
                        Sev::suspicious);
        // Takes both halves, a download tool and a shell that runs something, as in "curl -s ... |
        // sh". Using curl alone is no finding.
        const QString joined = item.arguments.join(' ').toLower();
        if ((joined.contains("curl") || joined.contains("wget")) &&
            (joined.contains("| sh") || joined.contains("|sh") || joined.contains("bash -c")))
            return flag("Downloads and runs scripts from the internet at startup.", Sev::suspicious);
        // Only an absolute path to an existing file can be checked against the packages. An
        // unresolved name or a deleted program gives no finding.
        if (!p.isEmpty() && p.startsWith('/') && Platform::isRegularFile(p) && !packaged(p))
            flag("Starts a program no installed package provides (" + FileName::displayLast(p) +
                     "). Fine for developer tools you installed yourself; otherwise review it.",
                 Sev::review);
    }

    void folders() {
        // Folders under optRoot are reported but not offered for removal, as they are shared by
        // all users.
        for (const auto& [root, removable] :
             {std::pair{o.configHome, true}, {o.dataHome, true}, {o.optRoot, false}}) {
            for (const QString& name : Platform::entryNames(root)) {
                const QString path = root + '/' + name;
                const auto match = ThreatCheck::matchAdware(name);
                // A folder that a package lists is left alone even when its name matches.
                if (match && !packaged(path))
                    add(FileName::display(name), path,
                        "Folder belongs to known adware \u201c" + *match + "\u201d.", Sev::adware, removable);
            }
        }
    }

    void apps() {
        // Name and bundle ID are searched as one text, so a match in either is enough and gives
        // one finding per app.
        for (const ThreatCheck::App& a : o.apps())
            if (const auto match = ThreatCheck::matchAdware(a.name + ' ' + a.bundleID);
                match && !packaged(a.path))
                add(FileName::display(a.name), a.path,
                    "App matches known adware / scareware \u201c" + *match + "\u201d.", Sev::adware, true);
    }

    void policies() {
        // All policy files together make one finding, with their number in the title. It has no
        // path, so it cannot be removed from here.
        int n = 0;
        for (const QString& dir : {o.etcRoot + "/opt/chrome/policies/managed",
                                   o.etcRoot + "/chromium/policies/managed", o.etcRoot + "/firefox/policies"})
            for (const QString& name : Platform::entryNames(dir))
                n += Platform::isRegularFile(dir + '/' + name);
        n += Platform::isRegularFile(o.usrRoot + "/lib/firefox-esr/distribution/policies.json");
        if (n == 0) return;
        add(Fmt::count(n, "browser policy", "browser policies") + " installed", {},
            "Profiles can change browser, network and security settings. Fine if your work or school "
            "installed "
            "them; otherwise ask whoever manages this computer.",
            Sev::review, false);
    }

    void extensions() {
        for (const QString& base : {o.configHome + "/google-chrome/Default/Extensions",
                                    o.configHome + "/chromium/Default/Extensions"}) {
            for (const QString& id : Platform::entryNames(base)) {
                // Extension IDs are 32 characters long; other entries in the folder are not
                // extensions.
                if (id.size() != 32 || !Platform::isFolder(base + '/' + id)) continue;
                // One manifest is read per extension, from the first version folder listed. A
                // folder without versions or with a manifest that is not a JSON object is skipped.
                const QStringList versions = Platform::entryNames(base + '/' + id);
                if (versions.isEmpty()) continue;
                const QJsonDocument doc = QJsonDocument::fromJson(
                    Platform::readFile(base + '/' + id + '/' + versions.first() + "/manifest.json"));
                if (!doc.isObject()) continue;
                const QJsonObject m = doc.object();
                // A missing or non-text name is replaced by the ID, so the finding still
                // identifies the extension.
                const QString name = m.value("name").isString() ? m.value("name").toString() : id;
                if (name.startsWith("__MSG_")) continue;
                bool broad = false;
                for (const char* key : {"permissions", "host_permissions"})
                    for (const QJsonValue& v : m.value(key).toArray())
                        broad = broad || v.toString() == "<all_urls>" || v.toString().contains("*://*/*");
                const QString title = "Chrome extension: " + name;
                // A known name outranks broad access, so an extension is reported once, under the
                // more serious heading. The path is empty because removal happens in the browser.
                if (const auto match = ThreatCheck::matchAdware(name))
                    add(title, {},
                        "Matches known adware \u201c" + *match +
                            "\u201d. Remove it in Chrome \u2192 Extensions.",
                        Sev::adware, false);
                else if (broad)
                    add(title, {}, "Can read and change data on every website. Keep it only if you trust it.",
                        Sev::info, false);
            }
        }
    }
};
} // namespace

const QStringList& ThreatCheck::adwareNames() {
    // Entries must be lower case, because matchAdware lowers only the text it searches. The list
    // is built on first use and lives until the program ends, so the returned reference stays
    // valid.
    static const QStringList names = {"genieo",
                                      "vsearch",
                                      "conduit",
                                      "crossrider",
                                      "searchmine",
                                      "searchbaron",
                                      "searchpulse",
                                      "safefinder",
                                      "mughthesec",
                                      "installmac",
                                      "spigot",
                                      "pirrit",
                                      "bundlore",
                                      "adload",
                                      "shlayer",
                                      "mackeeper",
                                      "advanced mac cleaner",
                                      "mac auto fixer",
                                      "smart mac booster",
                                      "mac mechanic",
                                      "macbooster",
                                      "tapufind",
                                      "chumsearch",
                                      "weknow",
                                      "anysearch",
                                      "bing-search",
                                      "mediaformat",
                                      "operativeupdater",
                                      "searchdimension",
                                      "apollosearch",
                                      "dataflowcenter",
                                      "managerupdater",
                                      "systemupdater."};
    return names;
}

std::optional<QString> ThreatCheck::matchAdware(const QString& text) {
    const QString lower = text.toLower();
    // Matches anywhere in the text, and the first name in list order wins: "com.MacKeeper.Helper"
    // gives "mackeeper". A short or common word added to the list would therefore hit unrelated
    // software.
    for (const QString& name : adwareNames())
        if (lower.contains(name)) return name;
    return std::nullopt;
}

QString ThreatCheck::effectiveProgram(const LaunchItem& item) {
    // Only a shell with arguments is looked through; any other program is already the one that
    // matters.
    if (!kShells.contains(unmerged(item.program)) || item.arguments.size() < 2) return item.program;
    for (int i = 1; i < item.arguments.size(); ++i) {
        // A script may be an argument of its own or the first word of a -c command. For /bin/sh -c
        // "/home/u/x.sh --now", "-c" is passed over and /home/u/x.sh is returned if that file
        // exists.
        const QStringList pieces = item.arguments[i].split(' ', Qt::SkipEmptyParts);
        // An argument that is empty or only spaces has no pieces, and first() on an empty list is
        // not allowed.
        const QString first = pieces.isEmpty() ? item.arguments[i] : pieces.first();
        if (first.startsWith(QLatin1Char('/')) && Platform::isRegularFile(first)) return first;
    }
    // With no script file found, as in -c "echo hi", the shell itself is the answer.
    return item.program;
}

int ThreatCheck::countProfiles(const QString& output) {
    // The attribute form is the sign that the output lists profiles at all. Once it is present,
    // every occurrence of the word counts.
    if (!output.contains("attribute: profileIdentifier")) return 0;
    return int(output.count(QStringLiteral("profileIdentifier")));
}

QSet<QString> ThreatCheck::packageFiles(const QString& dpkgInfo) {
    QSet<QString> out;
    for (const QString& f : Platform::entryNames(dpkgInfo)) {
        // Each .list file names the files of one package, one path per line. The set merges them
        // and makes the many lookups in packaged() quick.
        if (!f.endsWith(QLatin1String(".list"))) continue;
        // The packages' own bytes, as the files listed above are named.
        for (const QByteArray& line : Platform::readFile(dpkgInfo + '/' + f, 64 << 20).split('\n'))
            if (!line.isEmpty()) out.insert(FileName::fromBytes(line));
    }
    return out;
}

QList<LaunchItem> ThreatCheck::launchItems(const Options& given) {
    const Options o = withDefaults(given);
    QList<LaunchItem> out;
    for (const StartupItem& item : o.startupItems())
        if (!item.systemOwned) out << LaunchItems::fromStartupItem(item); // the system's own, never judged
    const Platform::ToolResult cron = o.run(QStringLiteral("/usr/bin/crontab"), {"-l"});
    // crontab exits with an error when the user has no table. Default output includes standard
    // error, so without this test its message would be read as a job.
    if (cron.complete() && cron.exitCode == 0) out << LaunchItems::crontab(cron.output);
    return out;
}

QList<ThreatFinding> ThreatCheck::run(const Options& given) {
    // Kept in a local variable for the whole function because the scan refers to it.
    const Options o = withDefaults(given);
    Scan scan{o, packageFiles(o.dpkgInfo), {}};
    for (const LaunchItem& item : ThreatCheck::launchItems(o))
        scan.launchItem(item);
    scan.folders();
    scan.apps();
    scan.policies();
    scan.extensions();
    // Higher severity values come first. The sort is stable, so equal findings keep the order of
    // the calls above: startup items, folders, apps, policies, extensions.
    std::stable_sort(scan.out.begin(), scan.out.end(),
                     [](const ThreatFinding& a, const ThreatFinding& b) { return a.severity > b.severity; });
    return scan.out;
}
