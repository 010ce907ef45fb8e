/*
 * Holds the current section and translates launch arguments, links and a second start's arguments
 * into ShellActions calls. A link is split into scheme, host, path and query, and its host decides
 * the action. handleHandOff passes links on to handleURL and looks at section options only when
 * there are none. The routing functions keep no state of their own, so the order of the shell
 * calls is what determines the outcome.
 */
#include "Core/Navigation/AppNavigation.h"

#include "Core/Base/Settings.h"
#include "Platform/Desktop/HomePlaces.h"

#include <QDir>

AppNavigation& AppNavigation::shared() {
    // Allocated once and never deleted, so the reference stays valid even while static objects are
    // destroyed at exit.
    static AppNavigation* nav = new AppNavigation;
    return *nav;
}

void AppNavigation::setSection(Section s) {
    m_section = s;
    emit sectionChanged();
}

void AppNavigation::setSectionName(const QString& caseName) {
    if (auto s = Section::fromCaseName(caseName)) setSection(*s);
}

namespace {
struct Parts {
    QString scheme;
    std::optional<QString> host;
    QString path;
    std::optional<QString> query;
};

// Split by hand: QUrl rejects hosts such as "CPU%20%26%20Memory", which the links allow.
Parts split(const QString& url) {
    // Without a colon, or with one in first place, the scheme stays empty and handleURL ignores
    // the text.
    Parts p;
    qsizetype colon = url.indexOf(':');
    if (colon <= 0) return p;
    p.scheme = url.left(colon).toLower(); // schemes are case-insensitive
    QString rest = url.mid(colon + 1);
    // The fragment goes first, so a '?' inside it is not taken for the start of a query.
    qsizetype hash = rest.indexOf('#');
    if (hash >= 0) rest.truncate(hash);
    qsizetype q = rest.indexOf('?');
    if (q >= 0) {
        p.query = rest.mid(q + 1);
        rest.truncate(q);
    }
    if (rest.startsWith("//")) {
        rest = rest.mid(2);
        qsizetype slash = rest.indexOf('/');
        QString authority = slash >= 0 ? rest.left(slash) : rest;
        p.path = slash >= 0 ? rest.mid(slash) : QString();
        qsizetype at = authority.lastIndexOf('@');
        if (at >= 0) authority = authority.mid(at + 1);
        if (!authority.isEmpty()) p.host = authority;
    } else {
        p.path = rest;
    }
    return p;
}

QStringList pathComponents(const QString& path) {
    QStringList out;
    if (path.startsWith('/')) out << "/";
    // Splitting comes before decoding, so an encoded slash stays inside its component: "/a%2Fb//c"
    // gives "/", "a/b" and "c".
    for (const QString& piece : path.split('/', Qt::SkipEmptyParts))
        out << percentDecoded(piece).value_or(piece);
    return out;
}
} // namespace

void LaunchRouting::handleArguments(const Settings& st, ShellActions& shell) {
    if (auto s = Section::fromRawValue(st.string(SettingKey::launchSection));
        s && st.contains(SettingKey::launchSection))
        shell.setSection(*s);
    // Applied after launchSection, so this one wins when both name a known section.
    if (st.contains(SettingKey::section))
        if (auto s = Section::fromTypedName(st.string(SettingKey::section))) shell.setSection(*s);
    if (st.contains(SettingKey::scan)) shell.scan(expandTilde(st.string(SettingKey::scan)));
    if (st.boolean(SettingKey::runCheckup)) shell.runCheckup();
    // A snapshot outranks the popover, and the popover outranks trayOnly. The window opens with no
    // section given, which leaves the choice to the setSection calls above.
    if (st.contains(SettingKey::snapshot))
        shell.startSnapshot(st.string(SettingKey::snapshot));
    else if (st.boolean(SettingKey::openPopover))
        shell.openPopoverLater();
    else if (!st.boolean(SettingKey::trayOnly)) // a start in the tray alone leaves the window for a click
        shell.showMain(std::nullopt);
}

void LaunchRouting::handleURL(const QString& url, ShellActions& shell) {
    const Parts p = split(url);
    if (p.scheme != "rurodida") return;
    if (p.host == "clean") {
        shell.showMain(Section::cleanup);
        return;
    }
    if (p.host == "checkup") {
        shell.showMain(Section::checkup);
        // An existing report is only shown, unless the query is exactly "run".
        if (!shell.hasCheckupReport() || p.query == "run") shell.runCheckupFromLink();
        return;
    }
    if (p.host == "open") {
        QStringList parts = pathComponents(p.path);
        if (parts.size() >= 2 && parts[0] == "/") {
            if (auto s = Section::fromTypedName(parts[1])) {
                shell.showMain(*s);
                return;
            }
        }
    }
    // An "open" link whose path named no section also arrives here, with its host tried as a
    // section name.
    if (p.host)
        if (auto s = Section::fromTypedName(*p.host)) shell.showMain(*s);
}

QStringList LaunchRouting::urlsIn(const QStringList& argv) {
    QStringList out;
    for (qsizetype i = 1; i < argv.size(); ++i)
        if (argv[i].startsWith("rurodida:", Qt::CaseInsensitive)) out << argv[i];
    return out;
}

void LaunchRouting::handleHandOff(const QStringList& argv, ShellActions& shell) {
    const QStringList urls = urlsIn(argv);
    if (!urls.isEmpty()) {
        for (const QString& u : urls)
            handleURL(u, shell);
        return;
    }
    std::optional<Section> byTitle, byName;
    // Stops one short of the end because each option needs a value after it. A repeated option
    // overwrites the earlier one, even with an unknown name, which clears it.
    for (qsizetype i = 1; i + 1 < argv.size(); ++i) {
        if (argv[i] == "-launch.section")
            byTitle = Section::fromRawValue(argv[i + 1]);
        else if (argv[i] == "-section")
            byName = Section::fromTypedName(argv[i + 1]);
    }
    std::optional<Section> target = byName ? byName : byTitle;
    shell.showMain(target);
}

QString LaunchRouting::expandTilde(const QString& path) {
    if (path == "~") return Platform::homeFolder();
    // Dropping only the tilde keeps the slash as separator. Forms such as "~name/x" are returned
    // unchanged.
    if (path.startsWith("~/")) return Platform::homeFolder() + path.mid(1);
    return path;
}
