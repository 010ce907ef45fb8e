// Every screen at the window's smallest, its first and a large size, light and dark: no text is cut short
// by its own eliding and none is drawn over another. A text meant to shorten (a file name in a
// list, a path) says so with `property bool mayElide: true`.
#include "App/AppDelegate.h"
#include "App/MainWindowController.h"
#include "App/StatusItems.h"
#include "Core/Base/AppPaths.h"
#include "Core/Base/Settings.h"
#include "Core/Displays/DisplayController.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Navigation/AppNavigation.h"
#include "Core/Navigation/Section.h"
#include "Core/Toggles/KeepAwake.h"
#include "Tests/Support/DummyXorg.h"
#include "Tests/Support/HistoryFixtures.h"
#include "Tests/Support/LaunchedShell.h"
#include "Tests/Support/MonitorFixtures.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/Wait.h"
#include "Views/MenuBar/MenuBar.h"
#include "Views/Style/Theme.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

namespace {
AppDelegate& shell() {
    return launchedShell();
}

struct Placed {
    QQuickItem* item;
    QRectF ink; // where its glyphs are in sight, in the window
    QString text;
    bool cutAtSide; // glyphs hidden past a side of what clips it, where nothing scrolls them in
    bool pastCard;  // glyphs in the padding of the card it sits in, or beyond its edge
};

// A card of the shared component: its content keeps inside its padding.
bool isCard(QQuickItem* item) {
    return item->property("padding").isValid() && item->property("clickable").isValid() &&
           item->property("highlighted").isValid();
}

// A clipping item that scrolls sideways shows the rest of a text on a flick.
bool scrollsSideways(QQuickItem* item) {
    const QVariant contentWidth = item->property("contentWidth");
    return item->property("flickableDirection").isValid() && contentWidth.toDouble() > item->width() + 1;
}

bool isText(QQuickItem* item) {
    // Text and what derives from it; editable fields scroll rather than elide.
    return item->property("truncated").isValid() && item->property("contentWidth").isValid() &&
           !item->property("cursorPosition").isValid();
}

// The rectangle its glyphs cover, from its alignment and the size of what it lays out.
QRectF inkOf(QQuickItem* t) {
    const double cw = t->property("contentWidth").toDouble(), ch = t->property("contentHeight").toDouble();
    const int h = t->property("effectiveHorizontalAlignment").toInt(),
              v = t->property("verticalAlignment").toInt();
    double x = 0, y = 0;
    if (h & Qt::AlignRight)
        x = t->width() - cw;
    else if (h & Qt::AlignHCenter)
        x = (t->width() - cw) / 2;
    if (v & Qt::AlignBottom)
        y = t->height() - ch;
    else if (v & Qt::AlignVCenter)
        y = (t->height() - ch) / 2;
    return t->mapRectToScene(QRectF(x, y, cw, ch));
}

// A list keeps rows it took out of sight in a pool, in place but not drawn: the list's own item
// at a row's place is the row it shows there.
bool pooledRow(QQuickItem* item) {
    QQuickItem* content = item->parentItem();
    QQuickItem* list = content ? content->parentItem() : nullptr;
    if (!list || !list->property("reuseItems").isValid()) return false;
    QQuickItem* shown = nullptr;
    QMetaObject::invokeMethod(list, "itemAt", Q_RETURN_ARG(QQuickItem*, shown), Q_ARG(qreal, item->x() + 1),
                              Q_ARG(qreal, item->y() + 1));
    return shown != item;
}

bool scrollsDown(QQuickItem* item) {
    return item->property("flickableDirection").isValid() && !item->property("reuseItems").isValid() &&
           item->property("contentHeight").toDouble() > item->height() + 1;
}

// Texts in sight, or in sight once their page is scrolled: shown, not faded out, inside every clipping parent
// and the window.
void collect(QQuickItem* item, QRectF clip, QRectF sides, QRectF card, QList<Placed>& out) {
    if (!item->isVisible() || item->opacity() < 0.05 || pooledRow(item)) return;
    if (isCard(item)) {
        // Half the padding is room enough: a glyph's bearings reach a little past its box.
        const double inset = item->property("padding").toDouble() / 2;
        card = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                   .adjusted(inset, inset, -inset, -inset);
    }
    if (item->clip()) {
        QRectF own = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // What a page scrolls to is looked at too: a page clips only at its sides, and what it
        // brings into sight is not hidden by the window's foot either.
        if (scrollsDown(item)) own.setTop(-1e6), own.setBottom(1e6), clip.setTop(-1e6), clip.setBottom(1e6);
        clip &= own;
        if (scrollsSideways(item))
            sides.setLeft(-1e6), sides.setRight(1e6);
        else
            sides &= own;
    }
    if (clip.isEmpty()) return;
    if (isText(item)) {
        const QString text = item->property("text").toString().trimmed();
        const QRectF whole = inkOf(item);
        const QRectF ink = whole & clip;
        const bool cut = whole.left() < sides.left() - 1 || whole.right() > sides.right() + 1;
        const bool pastCard = card.isValid() && (whole.left() < card.left() || whole.right() > card.right());
        if (!text.isEmpty() && !ink.isEmpty()) out.append({item, ink, text, cut, pastCard});
        // Wholly beyond a side of what clips it (a picker's last options off the window's edge).
        else if (!text.isEmpty() && cut && whole.top() < clip.bottom() && whole.bottom() > clip.top())
            out.append({item, whole, text, true, false});
        // A text squeezed to no width at all shows nothing of itself, not even an ellipsis.
        else if (!text.isEmpty() && item->width() < 1 &&
                 (clip & item->mapRectToScene(QRectF(0, 0, 1, item->height()))).isValid())
            out.append({item, item->mapRectToScene(QRectF(0, 0, 1, item->height())), text, true, false});
    }
    for (QQuickItem* child : item->childItems())
        collect(child, clip, sides, card, out);
}

QString describe(const Placed& p) {
    return QString("\"%1\" at %2,%3 %4x%5")
        .arg(p.text.left(40))
        .arg(p.ink.x())
        .arg(p.ink.y())
        .arg(p.ink.width())
        .arg(p.ink.height());
}

// The faults in a window as it is drawn now, one line each.
QStringList faultsIn(QQuickWindow* w) {
    QList<Placed> texts;
    // The window's sides, less a margin no text reaches into, bound every text; below its foot
    // only a page's scrolled-to part counts.
    const QRectF window(8, -1e6, w->width() - 16, 2e6);
    collect(w->contentItem(), window, window, QRectF(), texts);
    QStringList faults;
    for (const Placed& p : texts) {
        if (p.item->property("mayElide").toBool()) continue;
        if (p.item->property("truncated").toBool()) faults << "cut short: " + describe(p);
        if (p.cutAtSide) faults << "runs past its edge: " + describe(p);
        if (p.pastCard) faults << "runs into its card's edge: " + describe(p);
    }
    // Glyph boxes carry a little leading above and below; a touch of one pixel is not a fault.
    for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j) {
            const QRectF both = texts[i].ink.adjusted(1, 2, -1, -2) & texts[j].ink.adjusted(1, 2, -1, -2);
            if (!both.isEmpty()) faults << "drawn over: " + describe(texts[i]) + " and " + describe(texts[j]);
        }
    return faults;
}

// What the window's texts say and where they stand.
QStringList textsIn(QQuickWindow* w) {
    QList<Placed> texts;
    const QRectF window(8, -1e6, w->width() - 16, 2e6);
    collect(w->contentItem(), window, window, QRectF(), texts);
    QStringList out;
    for (const Placed& p : texts)
        out << describe(p);
    return out;
}

// Lets what is under way arrive (readings, lists), then waits until the window is laid out and
// drawn, and its texts stand where they stood at the frame before: what the test looks at next is
// the screen as laid out, not one half-way there, however late a loaded machine lets it run. A
// reading that changes every second still leaves frames between its changes.
void settle(QQuickWindow* w) {
    QStringList before;
    for (int round = 0; round < 40; ++round) {
        EXPECT_TRUE(Wait::settle(w));
        if (!w || !w->isVisible()) return;
        QStringList now = textsIn(w);
        if (round > 0 && now == before) return;
        before = std::move(now);
    }
}

const QSize kSmallest(880, 560);
const QSize kFirst(1120, 760);
// A large laptop's screen, where cards grow wide and rows of figures spread out.
const QSize kLarge(1600, 940);

void expectNoFaults(QQuickWindow* w, const QString& what, const QString& how) {
    settle(w);
    const QStringList faults = faultsIn(w);
    EXPECT_TRUE(faults.isEmpty()) << what.toStdString() << " at " << w->width() << "x" << w->height() << " "
                                  << how.toStdString() << (Theme::shared().dark() ? ", dark" : ", light")
                                  << ":\n  " << faults.join("\n  ").toStdString();
}

// Each size, light and dark, after the test has put the screen in the state to look at: grown
// from the smallest to the largest, then each smaller size again from the largest, since a screen
// shrunk can keep what it laid out for the width it had (a grid's columns, a row's wrapping).
void expectNothingCutOrOver(QQuickWindow* w, const QString& what, bool resize = true) {
    for (const QSize size : {kSmallest, kFirst, kLarge})
        for (const bool dark : {false, true}) {
            Theme::shared().setDark(dark);
            if (resize) w->resize(size);
            expectNoFaults(w, what, "grown");
        }
    if (!resize) return;
    for (const QSize size : {kFirst, kSmallest}) {
        w->resize(kLarge);
        settle(w);
        w->resize(size);
        expectNoFaults(w, what, "shrunk from " + QString::number(kLarge.width()));
    }
    Theme::shared().setDark(false);
}

void collectNamed(QQuickItem* item, const QString& name, QList<QQuickItem*>& out) {
    if (!item->isVisible()) return;
    if (item->objectName() == name) out.append(item);
    for (QQuickItem* child : item->childItems())
        collectNamed(child, name, out);
}

QQuickItem* shownItem(QQuickItem* root, const QString& name) {
    if (root->objectName() == name && root->isVisible()) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = shownItem(child, name)) return found;
    return nullptr;
}

void clickOn(QQuickWindow* w, QQuickItem* item, QPointF at) {
    QTest::mouseClick(w, Qt::LeftButton, {}, item->mapToScene(at).toPoint());
    settle(w);
}

// A laptop's kernel files, for a battery, temperatures and fans with figures in them, and the
// processes of a fixture machine with the desktop entries of its apps: what the screens show
// stays as it was between their layout and the look.
class FixtureMachine {
public:
    FixtureMachine() : m_laptop(monitorFixture("laptop")), m_dataDirs(qgetenv("XDG_DATA_DIRS")) {
        qputenv("RURODIDA_PROCFS", fixture("processes/proc").toUtf8());
        qputenv("XDG_DATA_DIRS", fixture("processes").toUtf8());
    }
    ~FixtureMachine() {
        if (m_dataDirs.isNull())
            qunsetenv("XDG_DATA_DIRS");
        else
            qputenv("XDG_DATA_DIRS", m_dataDirs);
    }
    FixtureMachine(const FixtureMachine&) = delete;
    FixtureMachine& operator=(const FixtureMachine&) = delete;

private:
    ScopedRoots m_laptop; // puts RURODIDA_PROCFS back too
    QByteArray m_dataDirs;
};

class ScreenLayout : public ::testing::TestWithParam<Section> {};
} // namespace

TEST_P(ScreenLayout, NothingCutShortOrDrawnOver) {
    const FixtureMachine machine;
    AppDelegate& d = shell();
    d.showMain(GetParam());
    QQuickWindow* w = d.windows().window();
    ASSERT_NE(w, nullptr);
    // Readings and lists that arrive a moment after the screen is built.
    settle(w);
    // As first shown, before any resize lays it out again: readings that arrive after the
    // screen was built change its texts in place.
    const QStringList first = faultsIn(w);
    EXPECT_TRUE(first.isEmpty()) << GetParam().caseName().toStdString() << " as first shown at " << w->width()
                                 << "x" << w->height() << ":\n  " << first.join("\n  ").toStdString();
    expectNothingCutOrOver(w, GetParam().caseName());
}

INSTANTIATE_TEST_SUITE_P(EverySection, ScreenLayout, ::testing::ValuesIn(Section::allCases()),
                         [](const ::testing::TestParamInfo<Section>& info) {
                             return info.param.caseName().toStdString();
                         });

TEST(ScreenLayout, ProcessesWithTheInspectorOpen) {
    const FixtureMachine machine;
    AppDelegate& d = shell();
    d.showMain(Section::processes);
    QQuickWindow* w = d.windows().window();
    settle(w);
    for (const QSize size : {kSmallest, kFirst}) {
        w->resize(size);
        settle(w);
        // A click on the first app's row opens its inspector.
        QQuickItem* list = shownItem(w->contentItem(), "appsList");
        ASSERT_NE(list, nullptr);
        clickOn(w, list, QPointF(120, 14));
        expectNothingCutOrOver(w, "processes with the inspector", false);
    }
}

// Every tab of Processes, each with its own controls beside the search field.
TEST(ScreenLayout, ProcessesEveryTab) {
    AppDelegate& d = shell();
    for (const char* tab : {"All processes", "Tree", "GPU"}) {
        Settings::shared().set("processes.tab", tab);
        d.showMain(Section::overview);
        d.showMain(Section::processes);
        QQuickWindow* w = d.windows().window();
        settle(w);
        expectNothingCutOrOver(w, QString("processes, ") + tab);
    }
    Settings::shared().remove("processes.tab");
}

// The popover over the laptop fixture, every row it can show switched on.
TEST(ScreenLayout, Popover) {
    const FixtureMachine machine;
    // A stand-in login manager on a private system bus hands out Keep Awake's lock.
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    bus.becomeSystemBus();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", bus.address);
    QProcess logind;
    logind.setProcessEnvironment(env);
    logind.setStandardOutputFile(QProcess::nullDevice());
    logind.start("/usr/bin/python3", {"-m", "dbusmock", "--system", "--template", "logind"});
    QDBusConnection system = QDBusConnection::connectToBus(bus.address, "layout-logind");
    ASSERT_TRUE(Wait::until([&] {
        return system.interface()->isServiceRegistered("org.freedesktop.login1").value();
    })) << "the logind stand-in (python3-dbusmock) never answered";
    Settings::shared().remove("popover.hiddenRows");
    AppDelegate& d = shell();
    d.statusItems().togglePopover();
    QQuickWindow* popover = nullptr;
    for (QWindow* win : QGuiApplication::topLevelWindows())
        if (win != d.windows().window() && win->isVisible()) popover = qobject_cast<QQuickWindow*>(win);
    ASSERT_NE(popover, nullptr);
    settle(popover);
    for (const char* row : {"row.CPU", "row.Memory", "row.Network", "row.Battery"})
        EXPECT_NE(shownItem(popover->contentItem(), row), nullptr) << row;
    expectNothingCutOrOver(popover, "the popover", false);
    // Keep Awake switched on with a click: its button reads "Keep Awake: On".
    QQuickItem* awake = shownItem(popover->contentItem(), "keepAwake");
    ASSERT_NE(awake, nullptr);
    clickOn(popover, awake, QPointF(awake->width() / 2, awake->height() / 2));
    ASSERT_TRUE(Wait::until([] { return KeepAwake::shared().active(); }));
    expectNothingCutOrOver(popover, "the popover with Keep Awake on", false);
    KeepAwake::shared().stop();
    d.statusItems().closePopover();
    logind.terminate();
    logind.waitForFinished(3000);
}

// Categories over a scan of a real folder: each kind's figure stays in its column.
TEST(ScreenLayout, StorageCategoriesOverAScan) {
    AppDelegate& d = shell();
    Settings::shared().set("storageMode", "Categories");
    // A few kinds of file, sized in megabytes as a home folder's are.
    QTemporaryDir dir;
    const QList<std::pair<const char*, int>> files{{"notes.txt", 300},
                                                   {"main.cpp", 2000},
                                                   {"photo.jpg", 47000},
                                                   {"song.mp3", 9000},
                                                   {"archive.zip", 1200}};
    for (const auto& [name, kilobytes] : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(kilobytes * 1024, 'x'));
    }
    d.scan(dir.path());
    d.showMain(Section::storage);
    QQuickWindow* w = d.windows().window();
    ASSERT_TRUE(Wait::until([&] { return shownItem(w->contentItem(), "donut") != nullptr; }));
    settle(w);
    expectNothingCutOrOver(w, "storage categories");
}

// A month of the machine's minutes and a week of traffic over a cable, Wi-Fi and a bridge, written
// before the application starts: the history cards' pickers and the data-used table in full.
void writeAMonthOfHistory() {
    QDir().mkpath(AppPaths::dataDir());
    const double now = double(QDateTime::currentSecsSinceEpoch());
    ASSERT_TRUE(writeFixtureHistory(AppPaths::dataDir(), now, 30));
    QJsonObject days;
    for (int d = 0; d < 7; ++d) {
        const QString key = QDate::currentDate().addDays(-d).toString("yyyy-MM-dd");
        const double scale = 1 + d % 3;
        days.insert(key, QJsonObject{{"eth0", QJsonObject{{"down", 3.2e9 * scale}, {"up", 4.1e8 * scale}}},
                                     {"wlan0", QJsonObject{{"down", 8.5e8 * scale}, {"up", 9.0e7}}},
                                     {"docker0", QJsonObject{{"down", 1.2e7}, {"up", 2.0e6}}}});
    }
    const QJsonObject net{
        {"days", days}, {"last", QJsonObject{}}, {"lastDay", QDate::currentDate().toString("yyyy-MM-dd")}};
    ASSERT_TRUE(writeFixture(AppPaths::dataDir() + "/net-usage.json", QJsonDocument(net).toJson()));
}

TEST(ScreenLayout, HistoryAndTrafficScreensWithAMonthOfData) {
    writeAMonthOfHistory();
    AppDelegate& d = shell();
    for (const Section section : {Section::performance, Section::network, Section::history}) {
        d.showMain(section);
        QQuickWindow* w = d.windows().window();
        settle(w);
        expectNothingCutOrOver(w, section.caseName() + " with a month of data");
        if (section != Section::network) continue;
        // Each figure of the data used stands right under its column's header.
        for (const QSize size : {kSmallest, kFirst, kLarge}) {
            w->resize(size);
            settle(w);
            QList<QQuickItem*> headers, figures;
            collectNamed(w->contentItem(), "usageHeader", headers);
            collectNamed(w->contentItem(), "usageFigure", figures);
            ASSERT_EQ(headers.size(), 3);
            ASSERT_GE(figures.size(), 6) << "a row per kind of link, and the total";
            for (qsizetype i = 0; i < figures.size(); ++i)
                EXPECT_NEAR(inkOf(figures[i]).right(), inkOf(headers[i % 3]).right(), 2)
                    << figures[i]->property("text").toString().toStdString() << " at " << size.width();
        }
    }
}

// Apps installed for the user beside the system's: the apps list's columns and its filters.
TEST(ScreenLayout, AppsWithInstalledApps) {
    const QString dir =
        qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + "/.local/share") + "/applications";
    QDir().mkpath(dir);
    for (const char* name : {"Photo Editor Deluxe", "Notes", "A Music Player With A Long Name", "Terminal"}) {
        const QByteArray entry =
            QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=/bin/true\n";
        ASSERT_TRUE(writeFixture(dir + "/" + QString(name).remove(' ') + ".desktop", entry));
    }
    AppDelegate& d = shell();
    d.showMain(Section::apps);
    QQuickWindow* w = d.windows().window();
    ASSERT_TRUE(Wait::until([&] { return shownItem(w->contentItem(), "appsList") != nullptr; }));
    settle(w);
    expectNothingCutOrOver(w, "apps with installed apps");
}

// The stress test while it runs: its live tiles at both sizes.
TEST(ScreenLayout, StressTestWhileRunning) {
    AppDelegate& d = shell();
    d.showMain(Section::stressTest);
    QQuickWindow* w = d.windows().window();
    settle(w);
    for (const char* name : {"segment single", "startButton"}) {
        QQuickItem* item = shownItem(w->contentItem(), name);
        ASSERT_NE(item, nullptr) << name;
        clickOn(w, item, QPointF(item->width() / 2, item->height() / 2));
    }
    ASSERT_TRUE(Wait::until([&] { return shownItem(w->contentItem(), "speedTile") != nullptr; }));
    settle(w);
    expectNothingCutOrOver(w, "the stress test running");
    QQuickItem* stop = shownItem(w->contentItem(), "stopButton");
    ASSERT_NE(stop, nullptr);
    clickOn(w, stop, QPointF(stop->width() / 2, stop->height() / 2));
}

// The battery with the kernel's charge limit set and without it (a limit of 100 stops nothing):
// the limit's row and its button, or the reminder's row, each inside the card. The machine is the
// laptop's copy, its limit files there from the start, so every reading the shell takes is of it.
TEST(ScreenLayout, BatteryWithAndWithoutAChargeLimit) {
    QTemporaryDir machine;
    ASSERT_TRUE(copyTree(monitorFixture("laptop"), machine.path()));
    const QString bat = machine.path() + "/sys/class/power_supply/BAT0/";
    ASSERT_TRUE(writeFixture(bat + "charge_control_end_threshold", "80\n"));
    ASSERT_TRUE(writeFixture(bat + "charge_control_start_threshold", "75\n"));
    const ScopedRoots roots(machine.path());
    AppDelegate& d = shell();
    for (const bool limit : {true, false}) {
        SCOPED_TRACE(limit ? "with a limit" : "without");
        ASSERT_TRUE(writeFixture(bat + "charge_control_end_threshold", limit ? "80\n" : "100\n"));
        d.showMain(Section::battery);
        QQuickWindow* w = d.windows().window();
        const QString mark = limit ? "setChargeLimitButton" : "reminderRow";
        ASSERT_TRUE(Wait::until([&] { return shownItem(w->contentItem(), mark) != nullptr; }));
        expectNothingCutOrOver(w, limit ? "battery with a charge limit" : "battery without a charge limit");
        EXPECT_NE(shownItem(w->contentItem(), mark), nullptr) << "the state held while it was looked at";
    }
}

// Two outputs of the dummy Xorg with their many modes: the resolution grids and the rows beside
// them at every size, narrowed from a wide window too.
TEST(ScreenLayout, DisplaysWithTwoOutputsOfManyModes) {
    AppDelegate& d = shell();
    DummyXorg x;
    ASSERT_FALSE(x.display.isEmpty()) << "no private X server: Xorg with the dummy driver did not start";
    x.xrandr({"--output", "DUMMY0", "--mode", "1920x1080", "--pos", "0x0", "--primary"});
    // The second output is given every mode the server knows, as the first has them.
    for (const QString& line : x.xrandr({"--query"}).split('\n'))
        if (line.startsWith("   ")) x.xrandr({"--addmode", "DUMMY1", line.simplified().section(' ', 0, 0)});
    x.xrandr({"--output", "DUMMY1", "--mode", "1280x720", "--right-of", "DUMMY0"});
    x.xrandr({"--query"});
    DisplayController::Options o;
    o.xDisplay = x.display;
    o.gsettings = "/nonexistent/gsettings";
    DisplayController& dc = DisplayController::shared();
    dc.setOptions(o);
    d.showMain(Section::displays);
    QQuickWindow* w = d.windows().window();
    ASSERT_TRUE(Wait::until([&] {
        QList<QQuickItem*> tiles;
        collectNamed(w->contentItem(), "sizeTile", tiles);
        return dc.displays().size() == 2 && tiles.size() >= 12;
    }));
    expectNothingCutOrOver(w, "displays with two outputs");
    dc.setOptions({});
}

// Every optional column of All processes switched on and off in turn through the Columns menu,
// and all of them on at once, at the smallest size and a large one.
TEST(ScreenLayout, ProcessesEveryColumnSwitched) {
    const FixtureMachine machine;
    Settings::shared().set("processes.tab", "All processes");
    Settings::shared().remove("processes.columns");
    AppDelegate& d = shell();
    d.showMain(Section::overview);
    d.showMain(Section::processes);
    QQuickWindow* w = d.windows().window();
    ASSERT_TRUE(Wait::until([&] { return shownItem(w->contentItem(), "columnsButton") != nullptr; }));
    settle(w);
    const auto columns = [] { return Settings::toText(Settings::shared().object("processes.columns")); };
    const auto toggle = [&](const QString& key) {
        const QString before = columns();
        QQuickItem* button = shownItem(w->contentItem(), "columnsButton");
        ASSERT_NE(button, nullptr);
        clickOn(w, button, QPointF(button->width() / 2, button->height() / 2));
        QQuickItem* item = nullptr;
        ASSERT_TRUE(Wait::until([&] {
            item = shownItem(w->contentItem(), "column:" + key);
            return item && item->opacity() == 1;
        }));
        clickOn(w, item, QPointF(item->width() / 2, item->height() / 2));
        ASSERT_TRUE(Wait::until([&] { return columns() != before; })) << key.toStdString();
    };
    const auto look = [&](const QString& what) {
        for (const QSize size : {kSmallest, kLarge}) {
            w->resize(size);
            expectNoFaults(w, "processes, " + what, "columns " + columns());
        }
    };
    const QStringList optional = {"kind", "threads", "disk", "network", "started", "pid", "user"};
    for (const QString& key : optional) {
        toggle(key);
        look(key + " switched");
        toggle(key);
    }
    for (const QString& key : optional)
        if (!columns().split(',').contains(key)) toggle(key);
    look("every column");
    Settings::shared().remove("processes.columns");
    Settings::shared().remove("processes.tab");
}

// The Menu Bar settings with the combined item in each of its forms, each style chosen with a
// click, with and without the mini graph, as a wide label and in a square tray slot: the form
// and the preview of what the tray draws stay inside the window.
TEST(ScreenLayout, MenuBarSettingsWithTheCombinedItemInEachForm) {
    const FixtureMachine machine;
    Settings::shared().set("menubar.mode", "combined");
    AppDelegate& d = shell();
    d.showMain(Section::settings);
    QQuickWindow* w = d.windows().window();
    const auto click = [&](const QString& name) {
        QQuickItem* item = nullptr;
        ASSERT_TRUE(Wait::until([&] { return (item = shownItem(w->contentItem(), name)) != nullptr; }))
            << name.toStdString();
        clickOn(w, item, QPointF(item->width() / 2, item->height() / 2));
    };
    click("segment Menu Bar");
    QMap<QString, QImage> drawings;
    for (const std::optional<double> slot : {std::optional<double>(), std::optional<double>(22)})
        for (const QString style : {"stacked", "compact", "icon"})
            for (const bool graph : {true, false}) {
                MenuBar::shared().setTraySlot(slot);
                Settings::shared().set("menubar.graph", graph);
                click("segment " + style);
                const QString what = "the combined item, " + style + (graph ? ", CPU mini graph" : "") +
                                     (slot ? ", square slot" : ", wide");
                for (const QSize size : {kSmallest, kLarge}) {
                    w->resize(size);
                    expectNoFaults(w, what, "");
                    QQuickItem* preview = shownItem(w->contentItem(), "preview");
                    ASSERT_NE(preview, nullptr);
                    const QRectF drawn =
                        preview->mapRectToScene(QRectF(0, 0, preview->width(), preview->height()));
                    EXPECT_GT(drawn.width(), 4) << what.toStdString();
                    EXPECT_LE(drawn.right(), w->width() - 8) << what.toStdString() << " at " << size.width();
                    if (size == kLarge) drawings[what] = w->grabWindow().copy(drawn.toAlignedRect());
                }
            }
    // Each form draws its own picture, in a square slot as in a wide one: the style changes what
    // the tray shows, and so does the mini graph, which is the stacked style's.
    for (const QString place : {", wide", ", square slot"}) {
        for (const QString graph : {"", ", CPU mini graph"}) {
            const QString compact = "the combined item, compact" + graph + place;
            EXPECT_NE(drawings["the combined item, stacked" + graph + place], drawings[compact])
                << compact.toStdString() << " draws what stacked draws";
        }
        const QString with = "the combined item, stacked, CPU mini graph" + place;
        EXPECT_NE(drawings[with], drawings["the combined item, stacked" + place])
            << with.toStdString() << " draws what it draws without";
    }
    MenuBar::shared().setTraySlot({});
    Settings::shared().remove("menubar.graph");
    Settings::shared().remove("menubar.mode");
}
