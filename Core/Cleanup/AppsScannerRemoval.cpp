/*
 * Decides whether an app may be removed and removes it through its owner. plan() answers from the
 * owner's kind and, for dpkg, from a simulated apt-get run; the package list it returns is the one
 * uninstall() expects back as confirmed. uninstall() first ends the running app, then lets the
 * owner's tool or the Trash take it, and moves the chosen leftovers only once that succeeded.
 * Checks are repeated at removal time, because packages and files may have changed since the plan
 * was shown.
 */
#include "Core/Cleanup/AppsScanner.h"

#include "Core/Base/Shell.h"
#include "Core/Cleanup/AppsScannerCommon.h"
#include "Core/Cleanup/PackageTexts.h"
#include "Core/Storage/TrashPaths.h"
#include "Platform/Kernel/ContentFile.h"

#include <QSet>
#include <algorithm>

using namespace AppsScannerCommon;

namespace {
// Ten minutes for a flatpak or snap removal, against the 30 seconds of kQueryMs.
constexpr int kRemoveMs = 600000;
} // namespace

AppsScanner::RemovalPlan AppsScanner::plan(const InstalledApp& app) const {
    // Starts as a refusal: the early returns in the dpkg part below leave allowed false, with no
    // packages and no detail.
    RemovalPlan p;
    if (app.isPartOfMacOS()) return p;
    switch (app.owner) {
    case InstalledApp::Owner::user:
        // An entry no package manager owns is the user's only inside the home folder; one under
        // /usr/local or /opt belongs to whoever installed it there.
        p.allowed = isInside(app.path, m_o.home);
        return p;
    case InstalledApp::Owner::flatpak:
        p.allowed = PackageTexts::isReverseDns(app.package);
        p.detail = QStringLiteral("The Flatpak app %1 will be removed by Flatpak, which may ask for the "
                                  "administrator's password.")
                       .arg(app.package);
        return p;
    case InstalledApp::Owner::snap:
        p.allowed = PackageTexts::isSnapName(app.package);
        p.detail =
            QStringLiteral("The snap %1 will be removed by snapd, which may ask for the administrator's "
                           "password.")
                .arg(app.package);
        return p;
    case InstalledApp::Owner::dpkg:
        break;
    }
    if (!PackageTexts::isPackageName(app.package) || !m_o.runTool) return p;
    const Platform::ToolResult sim =
        m_o.runTool(QStringLiteral("/usr/bin/apt-get"), {"-s", "remove", app.package}, kQueryMs);
    if (!sim.complete() || sim.exitCode != 0) return p;
    QStringList removed = PackageTexts::simulatedRemovals(sim.output);
    // Names are compared without their architecture, so foo:amd64 and foo both count as foo.
    const QString bare = app.package.section(':', 0, 0);
    const auto named = [&](const QString& r) { return r.section(':', 0, 0) == bare; };
    // A simulation that does not list the app's own package would not remove the app, so it is
    // refused.
    if (std::none_of(removed.begin(), removed.end(), named)) return p;
    removed.removeIf(named);
    // The app's own package goes first, spelled as in its record, and the others keep the
    // simulation's order. removeOwned() compares this list with the confirmed one element by
    // element, so the order must come out the same on both calls.
    removed.prepend(app.package);
    const auto info = PackageTexts::packageInfo(
        runText(m_o, QStringLiteral("/usr/bin/dpkg-query"), PackageTexts::dpkgQueryArgs()));
    for (const QString& r : removed) {
        const QString pkg = r.section(':', 0, 0);
        // A package we cannot vouch for is treated as part of the base system.
        if (!info.contains(pkg) || info.value(pkg).essential) return p;
    }
    p.allowed = true;
    p.packages = removed;
    QString more;
    // With three packages the text says "and 2 more", the app's own being named before it.
    if (removed.size() > 1)
        more = QStringLiteral(" (and %1 more: %2)").arg(removed.size() - 1).arg(removed.mid(1).join(", "));
    p.detail = QStringLiteral("The package %1%2 will be removed by the package manager, which asks for the "
                              "administrator's password.")
                   .arg(app.package, more);
    return p;
}

void AppsScanner::terminateRunning(const InstalledApp& app) const {
    if (!app.isRunning || !m_o.terminate) return;
    Platform::ProcessTable table(m_o.procRoot);
    // The table is read afresh, and a failed read counts as no processes. The start ticks go with
    // the pid so that the callback can tell this process from a later one with the same number.
    for (const Platform::ProcessEntry& p : table.list().value_or(QList<Platform::ProcessEntry>{}))
        if (runsApp(p, app, m_o.uid) && p.pid > 1) m_o.terminate(p.pid, p.startTicks);
}

bool AppsScanner::removeOwned(const InstalledApp& app, const QStringList& confirmed, QString* problem) const {
    switch (app.owner) {
    case InstalledApp::Owner::dpkg: {
        // The removal runs only when it still takes exactly what the user agreed to.
        const RemovalPlan now = plan(app);
        if (!now.allowed || now.packages != confirmed || !m_o.runAdmin) return false;
        const ShellResult r = m_o.runAdmin(QString::fromLatin1(kRemoveScript), {app.package});
        if (problem) *problem = Shell::adminPromptProblem(r);
        return r.complete() && r.exitCode == 0;
    }
    case InstalledApp::Owner::flatpak: {
        if (!PackageTexts::isReverseDns(app.package) || !m_o.runTool) return false;
        const Platform::ToolResult r = m_o.runTool(
            QStringLiteral("/usr/bin/flatpak"),
            {"uninstall", "--noninteractive", app.systemInstall ? "--system" : "--user", app.package},
            kRemoveMs);
        return r.complete() && r.exitCode == 0;
    }
    case InstalledApp::Owner::snap: {
        if (!PackageTexts::isSnapName(app.package) || !m_o.runTool) return false;
        const Platform::ToolResult r =
            m_o.runTool(QStringLiteral("/usr/bin/snap"), {"remove", app.package}, kRemoveMs);
        return r.complete() && r.exitCode == 0;
    }
    case InstalledApp::Owner::user: {
        // plan() is asked again, so an entry outside the home folder is refused here too, whatever
        // the caller checked.
        if (!m_o.moveToTrash || !TrashPaths::isPlain(app.path) || !plan(app).allowed) return false;
        // The entry goes first; if it cannot be moved, the program stays where it is.
        if (!Platform::existsNoFollow(native(app.path)) || !m_o.moveToTrash(app.path)) return false;
        // A program kept in the home folder goes with its entry; shared ones stay.
        struct stat st {};
        // lstat judges a link as a link, so only a regular file is moved. The outcome of that move
        // is ignored, since the entry is already gone and the app counts as removed.
        if (isInside(app.program, m_o.home) && !AppResolver::isLauncher(app.program) &&
            lstatOf(app.program, st) && S_ISREG(st.st_mode))
            m_o.moveToTrash(app.program);
        return true;
    }
    }
    return false;
}

bool AppsScanner::uninstall(const InstalledApp& app, const QList<Leftover>& chosen,
                            const QStringList& confirmed, QString* problem) const {
    if (app.isPartOfMacOS()) return false;
    terminateRunning(app);
    if (!removeOwned(app, confirmed, problem)) return false;
    // Leftovers go only once the app has: a cancelled password prompt keeps them.
    QSet<QString> places;
    // The candidates are rebuilt from the app's record, so a chosen path that leftoverPlaces()
    // does not name for this app is skipped.
    for (const Candidate& c : leftoverPlaces(app))
        places.insert(c.path);
    for (const Leftover& l : chosen) {
        if (!places.contains(l.path) || !TrashPaths::isPlain(l.path)) continue;
        if (!Platform::existsNoFollow(native(l.path))) continue; // checked again just before the move
        if (m_o.moveToTrash) m_o.moveToTrash(l.path);
    }
    return true;
}
