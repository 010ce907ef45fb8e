/*
 * Drives AppUpdateChecker with apps, tool outputs and feed bodies kept in memory, so no package
 * manager runs and nothing is downloaded. A test fills apps, feeds and the fixture's answers
 * first, then calls check(). The fetch function queues each reply in answerLater, and runToEnd()
 * releases the queue between turns of the event loop until checking() is false. The callbacks read
 * the fixture's members through this, so the fixture must outlive the checkers.
 */
#include "Core/Cleanup/AppUpdateChecker.h"
#include "AppsFixture.h"
#include "Core/Cleanup/AppUpdaterHolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QThread>

namespace {
InstalledApp owned(const QString& name, InstalledApp::Owner owner, const QString& package,
                   const QString& version, const QString& id = {}) {
    InstalledApp a;
    a.path = "/apps/" + name + ".desktop";
    a.name = name;
    a.owner = owner;
    a.package = package;
    a.version = version;
    a.bundleID = id;
    a.fromAppStore = owner != InstalledApp::Owner::user;
    return a;
}
InstalledApp withFeed(const QString& name, const QString& version, const QString& feed) {
    InstalledApp a = owned(name, InstalledApp::Owner::user, {}, version);
    a.feed = feed;
    return a;
}
// A null argument leaves its attribute out: item(nullptr, "42") gives an enclosure with
// sparkle:version="42" and no short version.
QByteArray item(const char* shortVersion, const char* build = nullptr) {
    QByteArray e = "<item><enclosure";
    if (shortVersion) e += QByteArray(" sparkle:shortVersionString=\"") + shortVersion + "\"";
    if (build) e += QByteArray(" sparkle:version=\"") + build + "\"";
    return "<rss><channel>" + e + "/></item></channel></rss>";
}
} // namespace

class AppUpdateCheckerTest : public AppsFixture {
protected:
    QList<InstalledApp> apps;
    QHash<QString, QByteArray> feeds; // url → body; absent: no body
    QStringList fetched;
    int inFlight = 0, maxInFlight = 0;
    QList<std::function<void()>> answerLater;

    AppUpdateChecker::Options checkerOptions() {
        AppUpdateChecker::Options o;
        o.apps = [this] { return apps; };
        o.runTool = options().runTool;
        o.fetch = [this](const QUrl& url, std::function<void(std::optional<QByteArray>)> done) {
            fetched << url.toString();
            maxInFlight = std::max(maxInFlight, ++inFlight);
            const std::optional<QByteArray> body =
                feeds.contains(url.toString()) ? std::optional(feeds.value(url.toString())) : std::nullopt;
            // The reply is held back on purpose. Calling done here would bring inFlight down
            // before another fetch could start, and maxInFlight would never get past 1.
            answerLater << [this, done, body] {
                // The count drops before done runs, because a done that starts the next fetch
                // would otherwise be counted on top of the finished one, 7 instead of 6.
                --inFlight;
                done(body);
            };
        };
        return o;
    }
    void runToEnd(AppUpdateChecker& c) {
        QDeadlineTimer deadline(20000);
        while (c.checking() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // Taking the whole list out first lets a callback append new replies to answerLater
            // without changing the list being looped over.
            const auto now = std::exchange(answerLater, {});
            for (const auto& f : now)
                f();
            if (now.isEmpty()) QThread::msleep(1);
        }
        // Running out of the 20 seconds fails here. The assertion leaves only this helper, so the
        // calling test still goes on to its own checks.
        ASSERT_FALSE(c.checking());
    }
};

TEST_F(AppUpdateCheckerTest, PackageManagerAndFeedUpdates) {
    answer({"/usr/bin/apt", "list", "--upgradable"}, text("apt-upgradable.txt"));
    answer({"/usr/bin/flatpak", "remote-ls", "--updates", "--app", "--columns=application,version"},
           text("flatpak-updates.txt"));
    answer({"/usr/bin/snap", "refresh", "--list"},
           "Name Version Rev Publisher Notes\nfirefox 122.0 3700 mozilla -\n");
    // The last record has neither a package nor a feed and still counts, which is why total() and
    // checked() both reach 11.
    apps = {owned("Vim", InstalledApp::Owner::dpkg, "vim-common", "9.0.1378-2"),
            owned("editor", InstalledApp::Owner::dpkg, "editor", "1.4~rc1-3", "org.example.Editor"),
            owned("Quiet", InstalledApp::Owner::dpkg, "quiet", "1.0"),
            owned("Flat", InstalledApp::Owner::flatpak, "org.flat.App", "2.0", "org.flat.App"),
            owned("Firefox", InstalledApp::Owner::snap, "firefox", "121.0-1"),
            withFeed("Tool", "1.2", "https://127.0.0.1/tool.xml"),
            withFeed("Same", "1.10", "https://127.0.0.1/same.xml"),
            withFeed("BuildOnly", "1.0", "https://127.0.0.1/build.xml"),
            withFeed("Plain", "1.0", "http://127.0.0.1/plain.xml"),
            withFeed("Missing", "1.0", "https://127.0.0.1/404.xml"),
            owned("None", InstalledApp::Owner::user, {}, "")};
    // Tool goes from 1.2 to 1.10 because 10 is greater than 2 as a number. Same stays out since
    // 1.10 and 1.10.0 are equal, and BuildOnly since its feed names no short version. Plain would
    // show 9.0 if its http address were ever fetched.
    feeds = {{"https://127.0.0.1/tool.xml", item("1.10", "1100")},
             {"https://127.0.0.1/same.xml", item("1.10.0", "999")},
             {"https://127.0.0.1/build.xml", item(nullptr, "42")},
             {"https://127.0.0.1/plain.xml", item("9.0")}};
    AppUpdateChecker c(checkerOptions());
    QSignalSpy progress(&c, &AppUpdateChecker::progressChanged);
    c.check();
    EXPECT_TRUE(c.checking());
    c.check(); // a second call while checking changes nothing
    runToEnd(c);
    EXPECT_EQ(c.total(), 11);
    EXPECT_EQ(c.checked(), 11);
    EXPECT_TRUE(c.lastCheck().isValid());
    // An http feed is never fetched; one fetch per https feed.
    EXPECT_EQ(fetched.size(), 4);
    EXPECT_FALSE(fetched.contains("http://127.0.0.1/plain.xml"));

    QStringList lines;
    for (const AppUpdate& u : c.updates())
        lines << u.name + " " + u.installed + " -> " + u.latest + " · " + u.sourceLabel() + " " +
                     u.storeURL.value_or("-");
    // Rows come in name order ignoring case; plain text order would put "editor" last.
    EXPECT_EQ(lines, (QStringList{"editor 1.4~rc1-3 -> 1.4-4 · Package manager appstream:org.example.Editor",
                                  "Firefox 121.0-1 -> 122.0 · Package manager -",
                                  "Flat 2.0 -> 2.1 · Package manager appstream:org.flat.App",
                                  "Tool 1.2 -> 1.10 · Developer website -",
                                  "Vim 9.0.1378-2 -> 9.0.1378-2+deb12u1 · Package manager -"}));
    // apt, not the dotted comparison, decided that "1.4-4" is newer than "1.4~rc1-3".
    EXPECT_FALSE(AppUpdateChecker::isNewer("1.4-4", "1.4~rc1-3"));
}

TEST_F(AppUpdateCheckerTest, AtMostSixInFlightAndEmptyChecks) {
    // None of these addresses is in feeds, so each fetch ends without a body. Such an app still
    // counts as checked and yields no update.
    for (int i = 0; i < 20; ++i)
        apps << withFeed("App" + QString::number(i), "1.0", "https://127.0.0.1/f" + QString::number(i));
    AppUpdateChecker c(checkerOptions());
    c.check();
    runToEnd(c);
    EXPECT_EQ(fetched.size(), 20);
    // Equality tests both sides: twenty waiting feeds must fill the limit and must not exceed it.
    EXPECT_EQ(maxInFlight, AppUpdateChecker::kInFlight);
    EXPECT_EQ(c.checked(), 20);
    EXPECT_TRUE(c.updates().isEmpty());

    apps.clear();
    AppUpdateChecker empty(checkerOptions());
    empty.check();
    runToEnd(empty);
    EXPECT_EQ(empty.total(), 0);
    EXPECT_TRUE(empty.lastCheck().isValid());
    EXPECT_TRUE(calls.isEmpty()); // no package manager asked without its apps
}

TEST_F(AppUpdateCheckerTest, OpenUsesTheStoreLinkOrLaunchesTheApp) {
    AppUpdateChecker::Options o = checkerOptions();
    QStringList opened, launched;
    // The comma expression records the address and then returns true, reporting success to the
    // checker.
    o.openURL = [&](const QString& u) { return opened << u, true; };
    o.launch = [&](const QString& p) { return launched << p, true; };
    AppUpdateChecker c(o);
    AppUpdate store{
        "/a.desktop", "A", "1", "2", AppUpdate::Source::appStore, QString("appstream:org.a.A"), {}};
    AppUpdate feed{"/b.desktop", "B", "1", "2", AppUpdate::Source::feed, {}, {}};
    c.open(store);
    c.open(feed);
    EXPECT_EQ(opened, QStringList{"appstream:org.a.A"});
    EXPECT_EQ(launched, QStringList{"/b.desktop"});
}

TEST(AppUpdaterHolderTest, NoOwnUpdaterInThisBuild) {
    // Code that uses the controller has to allow for null.
    EXPECT_EQ(AppUpdaterHolder::shared().controller(), nullptr);
}
