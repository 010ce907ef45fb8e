// The startup items screen as drawn from a fixed list: system items hidden until asked for,
// the cards in their order with no divider after a card's last row, the pills in order, and a
// refused switch reported and followed by a fresh load.
#include "Core/Base/FileName.h"
#include "Core/SystemTools/StartupItemsPage.h"
#include "Tests/Support/HostileNames.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlContext>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using S = StartupItem::Scope;

StartupItem item(const QString& label, S scope, bool systemOwned = false) {
    StartupItem i;
    i.label = label;
    i.plistPath = "/fixture/" + label + (scope == S::system ? ".service" : ".desktop");
    i.scope = scope;
    i.vendor = systemOwned ? "Fixture Linux" : "Example";
    i.explanation = "Starts " + label + " in the background.";
    i.systemOwned = systemOwned;
    return i;
}

struct Fixture {
    QList<StartupItem> items;
    int loads = 0;
    bool accept = true;
    QList<std::pair<QString, bool>> switched;

    StartupItemsPage::Options options() {
        StartupItemsPage::Options o;
        o.load = [this] {
            ++loads;
            return items;
        };
        o.setEnabled = [this](const StartupItem& i, bool on) {
            switched.append({i.label, on});
            return accept;
        };
        o.hasLoginItems = [] { return false; };
        o.background = [](std::function<void()> work) { work(); };
        return o;
    }
};

// The screen over the test's own page, settled.
QQuickItem* screenOf(QmlHarness& h, StartupItemsPage& page) {
    h.engine().rootContext()->setContextProperty("testPage", &page);
    QQuickItem* root =
        h.load("import QtQuick\nimport Rurodida\nStartupItemsView { page: testPage }", {900, 900});
    h.settle();
    return root;
}

// A page over the real loader reading the given folders, with no service manager to ask.
StartupItemsPage::Options loadingFrom(const QString& home, const QString& etc, const QString& dpkg) {
    StartupItems::Options loader;
    loader.home = home;
    loader.etcRoot = etc;
    loader.dpkgInfo = dpkg;
    loader.run = [](const QString&, const QStringList&) { return ShellResult{}; };
    StartupItemsPage::Options o;
    o.load = [loader] { return StartupItems::load(loader); };
    o.setEnabled = [](const StartupItem&, bool) { return false; };
    o.hasLoginItems = [] { return false; };
    o.background = [](std::function<void()> work) { work(); };
    return o;
}

QList<QQuickItem*> shown(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> out;
    for (QQuickItem* i : itemsNamed(root, name))
        if (i->isVisible()) out << i;
    return out;
}
} // namespace

TEST(StartupItemsView, SystemItemsCardsPillsAndDividers) {
    Fixture f;
    StartupItem busy = item("busy", S::user);
    busy.running = true;
    busy.disabled = true;
    busy.keepAlive = true;
    f.items = {item("shared", S::allUsers, true), item("cups", S::system, true), busy, item("sync", S::user)};
    StartupItemsPage page(f.options());
    QmlHarness h;
    QQuickItem* root = screenOf(h, page);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(f.loads, 1);
    EXPECT_FALSE(page.loading());

    // System items are neither listed nor counted until asked for.
    EXPECT_EQ(page.visibleCount(), 2);
    QList<QQuickItem*> cards = shown(root, "scopeCard");
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0]->property("title").toString(), "Your account");
    EXPECT_EQ(shown(cards[0], "divider").size(), 1); // two rows, one divider between them
    QList<QQuickItem*> pills;
    for (const char* name : {"pillRunning", "pillDisabled", "pillAlwaysOn"}) {
        const QList<QQuickItem*> p = shown(root, name);
        ASSERT_EQ(p.size(), 1) << name;
        pills << p[0];
    }
    EXPECT_LT(pills[0]->mapToScene({0, 0}).x(), pills[1]->mapToScene({0, 0}).x());
    EXPECT_LT(pills[1]->mapToScene({0, 0}).x(), pills[2]->mapToScene({0, 0}).x());

    page.setShowSystem(true);
    h.settle();
    EXPECT_EQ(page.visibleCount(), 4);
    cards = shown(root, "scopeCard");
    ASSERT_EQ(cards.size(), 3);
    QStringList titles;
    for (QQuickItem* c : cards)
        titles << c->property("title").toString();
    EXPECT_EQ(titles, (QStringList{"Your account", "All users", "System (daemon)"}));
    EXPECT_TRUE(shown(cards[2], "divider").isEmpty());
    int disabledSwitches = 0;
    for (QQuickItem* s : shown(root, "switch"))
        disabledSwitches += s->isEnabled() ? 0 : 1;
    EXPECT_EQ(disabledSwitches, 2); // the system's own items cannot be switched here
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// With only the system's items the screen says they are hidden and that the switch shows them;
// the switch, clicked, lists them and the note goes.
TEST(StartupItemsView, OnlySystemItemsSayTheyAreHidden) {
    Fixture f;
    f.items = {item("shared", S::allUsers, true), item("cups", S::system, true)};
    StartupItemsPage page(f.options());
    QmlHarness h;
    QQuickItem* root = screenOf(h, page);
    ASSERT_NE(root, nullptr);
    QList<QQuickItem*> note = shown(root, "hiddenNote");
    ASSERT_EQ(note.size(), 1);
    EXPECT_EQ(note[0]->property("text").toString(),
              "Nothing of your own starts automatically. 2 system items are hidden; turn on "
              "\u201cShow system items\u201d to see them.");
    clickItem(h, shown(root, "showSystem").value(0));
    h.settle();
    EXPECT_TRUE(page.showSystem());
    EXPECT_TRUE(shown(root, "hiddenNote").isEmpty());
    EXPECT_EQ(shown(root, "scopeCard").size(), 2);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST(StartupItemsView, RefusedSwitchSaysSoAndReloads) {
    Fixture f;
    f.items = {item("sync", S::user), item("cups", S::system, true)};
    f.accept = false;
    StartupItemsPage page(f.options());
    page.reload();
    QCoreApplication::processEvents();
    page.toggle("/fixture/cups.service", false); // the system's own: not offered
    EXPECT_TRUE(f.switched.isEmpty());
    page.toggle("/fixture/sync.desktop", false);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.loads, 2);
    ASSERT_EQ(f.switched.size(), 1);
    EXPECT_EQ(f.switched[0], (std::pair<QString, bool>{"sync", false}));
    EXPECT_EQ(page.message(), "Couldn't change “sync”.");
    page.clearMessage();
    EXPECT_TRUE(page.message().isEmpty());
}

TEST(StartupItemsView, OnlyTheNewestLoadIsTaken) {
    Fixture f;
    QList<std::function<void()>> pending;
    StartupItemsPage::Options o = f.options();
    o.background = [&](std::function<void()> work) { pending << work; };
    StartupItemsPage page(o);
    auto finish = [&](int i, QList<StartupItem> items) {
        f.items = std::move(items);
        pending[i]();
        QCoreApplication::processEvents();
    };
    page.reload();
    page.reload();
    finish(0, {item("older", S::user)}); // the older of two: dropped, still loading
    EXPECT_TRUE(page.loading());
    EXPECT_EQ(page.visibleCount(), 0);
    finish(1, {item("new", S::user), item("newer", S::user)});
    EXPECT_FALSE(page.loading());
    EXPECT_EQ(page.visibleCount(), 2);
}

// Reveal on a desktop whose session bus has no file manager: the screen's alert names the file
// and its folder.
TEST(StartupItemsView, RevealWithoutAFileManagerSaysWhereTheFileIs) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no private bus: dbus-daemon did not start";
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    Fixture f;
    f.items = {item("sync", S::user)};
    StartupItemsPage page(f.options());
    QmlHarness h;
    QQuickItem* root = screenOf(h, page);
    ASSERT_NE(root, nullptr);
    QList<QQuickItem*> reveal = shown(root, "revealButton");
    ASSERT_EQ(reveal.size(), 1);
    clickItem(h, reveal.first());
    ASSERT_TRUE(Wait::until([&] { return !page.message().isEmpty(); }, 8000));
    h.settle();
    EXPECT_EQ(page.message(), "No file manager could show “sync.desktop”. It is in /fixture.");
    QObject* alert = root->findChild<QObject*>("messageAlert");
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->property("shown").toBool());
}

// An autostart entry reads Running only for the process it started: the same program with other
// arguments, started beside it, is not it; the entry's own command line is, once the screen's
// refresh is pressed.
TEST(StartupItemsView, RunningOnlyForTheEntrysOwnCommandLine) {
    QTemporaryDir dir;
    const QString home = dir.path() + "/home", etc = dir.path() + "/etc";
    QDir().mkpath(home + "/.config/autostart");
    QDir().mkpath(etc);
    // Arguments no other process on the machine has, so only the test's own can match.
    const QString own = QStringLiteral("86400.%1").arg(QCoreApplication::applicationPid());
    const QString other = QStringLiteral("86401.%1").arg(QCoreApplication::applicationPid());
    {
        QFile f(home + "/.config/autostart/napper.desktop");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            ("[Desktop Entry]\nType=Application\nName=Napper\nExec=/usr/bin/sleep " + own + "\n").toUtf8());
    }
    StartupItemsPage::Options o = loadingFrom(home, etc, dir.path() + "/dpkg");

    QProcess unrelated;
    unrelated.start("/usr/bin/sleep", {other});
    ASSERT_TRUE(unrelated.waitForStarted());
    StartupItemsPage page(o);
    QmlHarness h;
    QQuickItem* root = screenOf(h, page);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(page.visibleCount(), 1);
    EXPECT_TRUE(shown(root, "pillRunning").isEmpty()) << "another sleep is not the entry's";

    QProcess started;
    started.start("/usr/bin/sleep", {own});
    ASSERT_TRUE(started.waitForStarted());
    clickItem(h, findItem(root, "reloadButton"));
    EXPECT_TRUE(Wait::equal([&] { return shown(root, "pillRunning").size(); }, qsizetype(1)));

    for (QProcess* p : {&unrelated, &started}) {
        p->kill();
        p->waitForFinished();
    }
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

namespace {
void collectTexts(QQuickItem* item, QStringList& out) {
    if (!item->isVisible()) return;
    if (const QVariant t = item->property("text"); t.typeId() == QMetaType::QString) out << t.toString();
    for (QQuickItem* child : item->childItems())
        collectTexts(child, out);
}

QString metricValue(QQuickItem* item, const QString& label) {
    if (item->property("label").toString() == label) return item->property("value").toString();
    for (QQuickItem* child : item->childItems())
        if (const QString v = metricValue(child, label); !v.isEmpty()) return v;
    return {};
}
} // namespace

// Autostart entries whose names are not UTF-8, reorder text or break lines are all started by the
// desktop, so all are listed and counted, and each name reads on one line as what it is.
TEST(StartupItemsView, EveryAutostartEntryIsListedAndItsNameShownSafely) {
    QTemporaryDir dir;
    const QByteArray top = FileName::toBytes(dir.path());
    const QByteArray autostart = "home/.config/autostart/";
    struct Case {
        QByteArray label; // the file's name without ".desktop"
        QString shown;
    };
    const QList<Case> cases = {
        {"bad\xff"
         "file",
         "bad\\xFFfile"},
        {"rtl\xe2\x80\xae"
         "elif",
         "rtl\\u202Eelif"},
        {"evil\nname", "evil\\nname"},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(writeHostile(top, autostart + c.label + ".desktop",
                                 "[Desktop Entry]\nType=Application\nName=Helper\nExec=/usr/bin/true\n"));
    QDir().mkpath(dir.path() + "/etc");
    StartupItemsPage::Options o =
        loadingFrom(dir.path() + "/home", dir.path() + "/etc", dir.path() + "/dpkg");
    StartupItemsPage page(o);
    QmlHarness h;
    QQuickItem* root = screenOf(h, page);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(metricValue(root, "Background items"), "3");

    QStringList texts;
    collectTexts(root, texts);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        EXPECT_EQ(FileName::display(FileName::fromBytes(c.label)), c.shown);
        EXPECT_TRUE(texts.contains(c.shown)) << texts.join(" | ").toStdString();
    }
    for (const QString& t : texts) {
        EXPECT_FALSE(t.contains(u'\n') || t.contains(QChar(0x202E)) || t.contains(QChar(0xFFFD)))
            << t.toStdString();
    }
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}
