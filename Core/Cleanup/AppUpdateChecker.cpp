/*
 * Looks for updates in two stages. A worker queue lists the apps and asks apt, flatpak and snap
 * for their offers, then passes the result to the main thread, where the feeds of the remaining
 * apps are fetched a few at a time. check() leads to begin(); pump() and finishOne() then take
 * turns until no feed is waiting or in flight, and finish() sorts and publishes the list. The
 * worker gets copies and never touches the counters or lists.
 */
#include "Core/Cleanup/AppUpdateChecker.h"

#include "Core/Base/SerialQueue.h"
#include "Core/Cleanup/FeedFetcher.h"
#include "Core/Cleanup/PackageTexts.h"
#include "Core/Cleanup/UpdateFeed.h"
#include "Platform/Desktop/AppLauncher.h"
#include "Platform/Tools/Offline.h"

#include <QCollator>
#include <QPointer>
#include <algorithm>

namespace {
constexpr int kListMs = 60000;

// Takes the leading dotted numbers of a version: " 2.10.3-rc1" gives 2, 10, 3, while "v2.1" gives
// nothing, because the scan stops at the first character that is neither a number nor a dot. Empty
// pieces are dropped, so "1..2" reads as 1, 2.
QList<qint64> parts(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && (text.at(b) == ' ' || text.at(b) == '\t'))
        ++b;
    while (e > b && (text.at(e - 1) == ' ' || text.at(e - 1) == '\t'))
        --e;
    qsizetype end = b;
    while (end < e && (text.at(end).isNumber() || text.at(end) == '.'))
        ++end;
    QList<qint64> out;
    for (const QString& piece : text.mid(b, end - b).split('.', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 v = piece.toLongLong(&ok, 10);
        if (ok) out << v;
    }
    return out;
}

// Empty when the id is not in reverse-DNS form. Flatpak apps go by their package id, the others by
// the entry's own id.
QString storeLink(const InstalledApp& app) {
    const QString id = app.owner == InstalledApp::Owner::flatpak ? app.package : app.bundleID;
    if (!PackageTexts::isReverseDns(id)) return {};
    // The path form keeps the id's letter case, which a host part would fold.
    QUrl u;
    u.setScheme(QStringLiteral("appstream"));
    u.setPath(id);
    return u.isValid() ? u.toString() : QString();
}
} // namespace

QString AppUpdate::sourceLabel() const {
    return source == Source::appStore ? QStringLiteral("Package manager")
                                      : QStringLiteral("Developer website");
}

// Compares number by number, not as text: for "1.10" against "1.9" the second pair decides, 10 >
// 9, so the answer is true. Equal versions are not newer.
bool AppUpdateChecker::isNewer(const QString& a, const QString& b) {
    const QList<qint64> x = parts(a), y = parts(b);
    // With no leading number on one side there is nothing to compare, so no update is claimed.
    if (x.isEmpty() || y.isEmpty()) return false;
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        // The shorter version is padded with zeros, which makes "1.2" and "1.2.0" equal.
        const qint64 l = x.value(i, 0), r = y.value(i, 0);
        if (l != r) return l > r;
    }
    return false;
}

AppUpdateChecker::Options AppUpdateChecker::Options::system(QObject* owner) {
    Options o;
    const AppsScanner::Options scan = AppsScanner::Options::system();
    o.apps = [scan] { return AppsScanner(scan).list(); };
    o.runTool = scan.runTool;
    auto* fetcher = new FeedFetcher(owner);
    o.fetch = [fetcher](const QUrl& url, std::function<void(std::optional<QByteArray>)> done) {
        fetcher->fetch(url, std::move(done));
    };
    o.openURL = &Platform::openUri;
    o.launch = &Platform::launchDesktopEntry;
    o.askRemotes = !Platform::offline();
    return o;
}

AppUpdateChecker& AppUpdateChecker::shared() {
    // Built in two steps because Options::system() needs the checker itself as the fetcher's
    // owner.
    static AppUpdateChecker* c = [] {
        auto* checker = new AppUpdateChecker(Options{});
        checker->m_o = Options::system(checker);
        return checker;
    }();
    return *c;
}

AppUpdateChecker::AppUpdateChecker(Options options, QObject* parent)
    : QObject(parent), m_o(std::move(options)),
      m_queue(std::make_unique<SerialQueue>(QStringLiteral("rurodida.updates"))) {}

// Defined here because the header only forward-declares SerialQueue, and unique_ptr needs the full
// type to delete it.
AppUpdateChecker::~AppUpdateChecker() = default;

void AppUpdateChecker::check() {
    // m_checking stays set until finish(), so a second call during a run does nothing.
    if (m_checking) return;
    m_checking = true;
    emit checkingChanged();
    m_updates.clear();
    emit updatesChanged();
    QPointer<AppUpdateChecker> self(this);
    // The worker runs on its own copy of the options; `self` is looked at only back on the main
    // thread, where the checker may already be gone.
    const Options o = m_o;
    m_queue->async([self, o] {
        const QList<InstalledApp> apps = o.apps ? o.apps() : QList<InstalledApp>{};
        bool anyDpkg = false, anyFlatpak = false, anySnap = false;
        for (const InstalledApp& a : apps) {
            anyDpkg |= a.owner == InstalledApp::Owner::dpkg;
            anyFlatpak |= a.owner == InstalledApp::Owner::flatpak;
            anySnap |= a.owner == InstalledApp::Owner::snap;
        }
        // A run that does not complete or exits non-zero yields empty text, the same as having no
        // tool runner.
        const auto listed = [&](const QString& tool, const QStringList& args) {
            if (!o.runTool) return QString();
            const Platform::ToolResult r = o.runTool(tool, args, kListMs);
            return r.complete() && r.exitCode == 0 ? r.output : QString();
        };
        // apt decides what is newer: epochs and "~" are beyond a dotted comparison.
        const QHash<QString, QString> apt =
            anyDpkg ? PackageTexts::aptUpgradable(listed("/usr/bin/apt", {"list", "--upgradable"}))
                    : QHash<QString, QString>{};
        const QHash<QString, QString> flatpak =
            anyFlatpak && o.askRemotes
                ? PackageTexts::flatpakUpdates(listed("/usr/bin/flatpak", {"remote-ls", "--updates", "--app",
                                                                           "--columns=application,version"}))
                : QHash<QString, QString>{};
        const QHash<QString, QString> snap =
            anySnap && o.askRemotes
                ? PackageTexts::snapVersions(listed("/usr/bin/snap", {"refresh", "--list"}))
                : QHash<QString, QString>{};
        QList<AppUpdate> found;
        QList<Pending> feeds;
        for (const InstalledApp& a : apps) {
            if (a.owner != InstalledApp::Owner::user) {
                // The architecture is cut off before the lookup: "foo:amd64" is looked up as
                // "foo".
                const QString offered =
                    a.owner == InstalledApp::Owner::dpkg
                        ? PackageTexts::withoutEpoch(apt.value(a.package.section(':', 0, 0)))
                    : a.owner == InstalledApp::Owner::snap ? snap.value(a.package)
                                                           : flatpak.value(a.package);
                if (offered.isEmpty()) continue;
                AppUpdate u{a.path, a.name, a.version, offered, AppUpdate::Source::appStore, {}, {}};
                if (const QString link = storeLink(a); !link.isEmpty()) u.storeURL = link;
                found << u;
                continue;
            }
            // Only a valid https address is fetched; an app with another feed, or none, counts as
            // checked in begin().
            const QUrl feed(a.feed, QUrl::StrictMode);
            if (!a.feed.isEmpty() && feed.isValid() && feed.scheme() == QLatin1String("https"))
                feeds << Pending{a, feed};
        }
        SerialQueue::onMain([self, apps, found, feeds] {
            if (self) self->begin(apps, found, feeds);
        });
    });
}

void AppUpdateChecker::begin(const QList<InstalledApp>& apps, QList<AppUpdate> found, QList<Pending> feeds) {
    m_total = int(apps.size());
    // Apps answered by their package manager, or with no feed to ask, are done already.
    m_checked = m_total - int(feeds.size());
    emit progressChanged();
    m_found = std::move(found);
    m_waiting = std::move(feeds);
    m_inFlight = 0;
    // finishOne() ends a run that has feeds. With none it is never called, so the run must end
    // here or m_checking would stay set.
    if (m_waiting.isEmpty())
        finish();
    else
        pump();
}

// Tops up the running fetches to kInFlight: with 8 feeds, 6 start at once and the first two
// answers each let one more start.
void AppUpdateChecker::pump() {
    while (m_inFlight < kInFlight && !m_waiting.isEmpty()) {
        const Pending p = m_waiting.takeFirst();
        ++m_inFlight;
        QPointer<AppUpdateChecker> self(this);
        const auto done = [self, p](std::optional<QByteArray> body) {
            // Always later, so a fetch that answers at once never re-enters the loop.
            QMetaObject::invokeMethod(
                self.data(),
                [self, p, body] {
                    if (self) self->finishOne(p, body);
                },
                Qt::QueuedConnection);
        };
        // Without a fetcher the feed still gets an empty answer, so the counters reach their end
        // and the run finishes.
        if (m_o.fetch)
            m_o.fetch(p.feed, done);
        else
            done(std::nullopt);
    }
}

// Books one answer. An empty one adds no update but still counts as checked.
void AppUpdateChecker::finishOne(const Pending& p, const std::optional<QByteArray>& body) {
    --m_inFlight;
    if (body) {
        if (const auto item = UpdateFeed::newest(*body)) {
            const QString installed = p.app.version, build; // entries declare no build number
            AppUpdate u{p.app.path, p.app.name, {}, {}, AppUpdate::Source::feed, {}, {}};
            // A short version, when the feed gives one, decides alone; the build is not consulted
            // even if that version is not newer.
            if (item->shortVersion) {
                if (isNewer(*item->shortVersion, installed)) {
                    u.installed = installed;
                    u.latest = *item->shortVersion;
                    m_found << u;
                }
            } else if (item->build && isNewer(*item->build, build)) {
                u.installed = installed + " (" + build + ")";
                u.latest = "build " + *item->build;
                m_found << u;
            }
        }
    }
    ++m_checked;
    emit progressChanged();
    if (m_inFlight == 0 && m_waiting.isEmpty())
        finish();
    else
        pump();
}

void AppUpdateChecker::finish() {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(m_found.begin(), m_found.end(), [&](const AppUpdate& a, const AppUpdate& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    // The list is published before m_checking falls, so a listener of checkingChanged finds the
    // finished updates.
    m_updates = std::move(m_found);
    m_found.clear();
    emit updatesChanged();
    m_checking = false;
    emit checkingChanged();
    m_lastCheck = QDateTime::currentDateTime();
    emit lastCheckChanged();
}

// A link is preferred when there is one. Updates found through a feed carry no storeURL, so for
// them the app's own entry is launched.
void AppUpdateChecker::open(const AppUpdate& update) const {
    if (update.storeURL && m_o.openURL)
        m_o.openURL(*update.storeURL);
    else if (m_o.launch)
        m_o.launch(update.path);
}
