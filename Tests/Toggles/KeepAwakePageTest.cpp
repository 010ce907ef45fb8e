// The Keep Awake screen: each start's condition, the condition in words, the app picker holding
// the process sampler only while it is open, the battery floor's setting, and the screen's
// buttons.
#include "Core/Toggles/KeepAwakePage.h"
#include "Core/Toggles/KeepAwakeText.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Style/Theme.h"

#include <QQmlContext>
#include <fcntl.h>
#include <gtest/gtest.h>

namespace {
// One fixed clock for both KeepAwake and the page, so expected ends are exact: a start for 900
// seconds ends at 15:30.
const QDateTime kNow(QDate(2026, 3, 4), QTime(15, 15));

// A real KeepAwake with its sources replaced, plus the options for a page over it. The lambdas
// hold this and the page gets a pointer to awake, so a Fixture must be declared before its page
// and outlive it.
struct Fixture {
    QString refusal; // set: no sleep lock is given
    KeepAwake awake{[this] {
        KeepAwake::Options o;
        // Runs the work and hands over its result inline, so a start is settled when it returns
        // and the tests can check it without waiting.
        o.runAway = [](std::function<KeepAwake::Lock()> work, std::function<void(KeepAwake::Lock)> done) {
            done(work());
        };
        o.takeInhibitor = [this] {
            // A granted lock is a real, freshly opened descriptor, which KeepAwake can close when
            // it lets go. A refusal is -1 with the reason. The text is read at each call, so a
            // test can change it between starts.
            return refusal.isEmpty() ? KeepAwake::Lock{::open("/dev/null", O_RDONLY | O_CLOEXEC), {}}
                                     : KeepAwake::Lock{-1, refusal};
        };
        o.now = [] { return kNow; };
        o.appRunning = [](const QString&, const QString&) { return true; };
        o.downloadRate = [] { return 1e6; };
        o.battery = [] { return BatteryInfo{}; };
        // Fixed, not tied to the floor member below: a floor changed through the page does not
        // reach this KeepAwake.
        o.batteryFloorPercent = [] { return 10.0; };
        return o;
    }()};
    // Holds and releases are counted apart, so a doubled or forgotten one shows up in the numbers.
    int holds = 0, releases = 0, floor = 10;
    // The page's own callback, stored by onGroupsChanged; a test calls it to play an update from
    // the sampler.
    std::function<void()> groupsChanged;
    // Both kinds of id: a desktop file's path, and "pid:" with a number for a process without one.
    QList<KeepAwakePage::App> groups{{"/usr/share/applications/org.example.Player.desktop", "Player"},
                                     {"pid:4242", "render"}};

    KeepAwakePage::Options options() {
        KeepAwakePage::Options o;
        o.awake = &awake;
        o.now = [] { return kNow; };
        o.holdSampler = [this] { ++holds; };
        o.releaseSampler = [this] { ++releases; };
        o.groups = [this] { return groups; };
        // The context object is ignored, so nothing drops the callback when the page goes; call
        // groupsChanged only while the page lives.
        o.onGroupsChanged = [this](QObject*, std::function<void()> f) { groupsChanged = f; };
        o.readFloor = [this] { return floor; };
        o.writeFloor = [this](int v) { floor = v; };
        return o;
    }
};
} // namespace

TEST(KeepAwakePage, EachStartStoresItsCondition) {
    using C = KeepAwakeCondition;
    // For a timed start, chosen is its length in seconds as text; the other starts have a fixed
    // word.
    struct Case {
        std::function<void(KeepAwakePage&)> press;
        C expected;
        const char* chosen;
    };
    const Case cases[] = {
        {[](KeepAwakePage& p) { p.startFor(900); }, C::until(kNow.addSecs(900)), "900"},
        {[](KeepAwakePage& p) { p.startFor(3600); }, C::until(kNow.addSecs(3600)), "3600"},
        {[](KeepAwakePage& p) { p.startFor(7200); }, C::until(kNow.addSecs(7200)), "7200"},
        {[](KeepAwakePage& p) { p.startUntilStopped(); }, C::untilStopped(), "forever"},
        {[](KeepAwakePage& p) { p.startWhileDownloading(); }, C::whileDownloading(), "downloading"},
    };
    for (const Case& c : cases) {
        // A new fixture per case, so no condition or choice carries over from the case before.
        Fixture f;
        KeepAwakePage page(f.options(), nullptr);
        EXPECT_FALSE(page.active());
        EXPECT_EQ(page.chosen(), "");
        c.press(page);
        EXPECT_TRUE(f.awake.active());
        EXPECT_EQ(f.awake.condition(), c.expected);
        EXPECT_EQ(page.chosen(), c.chosen);
        page.stop();
        EXPECT_FALSE(f.awake.active());
        EXPECT_EQ(page.chosen(), "");
    }
    // A timed start from elsewhere (the menu) is of no length the screen offered.
    Fixture f;
    KeepAwakePage page(f.options(), nullptr);
    page.startFor(900);
    // Goes past the page: the end moves from 15:30 to 15:45, so the page may no longer report its
    // own "900".
    f.awake.start(C::until(kNow.addSecs(1800)));
    EXPECT_EQ(page.chosen(), "");
}

TEST(KeepAwakePage, ConditionInWords) {
    using C = KeepAwakeCondition;
    // An end on the same day shows the time alone, one on another day adds the date. An app is
    // shown by its name, not its id.
    const std::pair<C, QString> cases[] = {
        {C::until(kNow.addSecs(900)), "Until 15:30"},
        {C::until(QDateTime(QDate(2026, 3, 5), QTime(1, 5))), "Until Thu 5 Mar, 01:05"},
        {C::whileAppRuns("pid:1", "Player"), "While Player runs"},
        {C::untilStopped(), "Until you turn it off"},
        {C::whileDownloading(), "While downloading"},
    };
    for (const auto& [c, text] : cases)
        EXPECT_EQ(keepAwakeConditionText(c, kNow), text);
    Fixture f;
    KeepAwakePage page(f.options(), nullptr);
    EXPECT_EQ(page.conditionText(), "Your computer can sleep as usual.");
    page.startFor(900);
    EXPECT_EQ(page.conditionText(), "Until 15:30");
}

TEST(KeepAwakePage, PickerHoldsTheSamplerOnlyWhileOpen) {
    Fixture f;
    {
        KeepAwakePage page(f.options(), nullptr);
        EXPECT_EQ(page.appChoice(), "");
        EXPECT_TRUE(page.apps().isEmpty());
        page.openPicker();
        // Opening an open picker must not take a second hold, since closing gives back only one.
        page.openPicker();
        EXPECT_EQ(f.holds, 1);
        ASSERT_EQ(page.apps().size(), 2);
        EXPECT_EQ(page.apps().first().toMap().value("name"), "Player");
        // No choice yet: nothing starts.
        page.startWhileAppRuns();
        EXPECT_FALSE(f.awake.active());
        page.closePicker();
        EXPECT_EQ(f.releases, 1);

        // Choosing and starting closes the picker and lets go of the sampler.
        page.openPicker();
        f.groups.append(KeepAwakePage::App{"pid:7", "Encoder"});
        // The page takes in the longer list only through this callback, going from two apps to
        // three.
        f.groupsChanged();
        EXPECT_EQ(page.apps().size(), 3);
        page.setAppChoice("pid:7");
        page.startWhileAppRuns();
        // Only the id was chosen; the name "Encoder" was looked up in the list.
        EXPECT_EQ(f.awake.condition(), KeepAwakeCondition::whileAppRuns("pid:7", "Encoder"));
        EXPECT_EQ(page.conditionText(), "While Encoder runs");
        EXPECT_FALSE(page.pickerOpen());
        EXPECT_EQ(f.releases, 2);
        // Leaving the screen with the picker open lets go too.
        page.openPicker();
    }
    // Three real openings, the repeated one not counted. The third release comes from the page's
    // destructor at the end of the block above.
    EXPECT_EQ(f.holds, 3);
    EXPECT_EQ(f.releases, 3);
}

TEST(KeepAwakePage, BatteryFloorIsTheStoredSetting) {
    Fixture f;
    KeepAwakePage page(f.options(), nullptr);
    EXPECT_EQ(page.batteryFloor(), 10);
    page.setBatteryFloor(25);
    EXPECT_EQ(f.floor, 25);
    // Values outside 0 to 90 are clamped before they are stored: 200 becomes 90 and -5 becomes 0.
    page.setBatteryFloor(200);
    EXPECT_EQ(f.floor, 90);
    page.setBatteryFloor(-5);
    EXPECT_EQ(f.floor, 0);
}

namespace {
// Shows the page in a KeepAwakeView and returns its root, or null when loading failed. The engine
// does not own the page, so tests declare the page before the harness, which is then destroyed
// first.
QQuickItem* loadView(QmlHarness& h, KeepAwakePage& page) {
    // Set before loading, because the QML text below looks up testPage while the view is created.
    h.engine().rootContext()->setContextProperty("testPage", &page);
    QQuickItem* root =
        h.load("import QtQuick\nimport Rurodida\nKeepAwakeView { page: testPage }", {800, 900});
    if (root) h.settle();
    return root;
}
} // namespace

TEST(KeepAwakeView, ButtonsStartAndStop) {
    Fixture f;
    KeepAwakePage page(f.options(), nullptr);
    QmlHarness h;
    QQuickItem* root = loadView(h, page);
    ASSERT_NE(root, nullptr) << h.warnings().join(QChar(10)).toStdString();
    EXPECT_EQ(findItem(root, "stateText")->property("text").toString(), "Off");
    EXPECT_FALSE(findItem(root, "turnOff")->isVisible());
    clickItem(h, findItem(root, "start15"));
    // The button reaches the same KeepAwake the fixture holds, with 15 minutes passed on as 900
    // seconds.
    EXPECT_EQ(f.awake.condition(), KeepAwakeCondition::until(kNow.addSecs(900)));
    EXPECT_TRUE(findItem(root, "start15")->property("chosen").toBool());
    EXPECT_FALSE(findItem(root, "start60")->property("chosen").toBool());
    EXPECT_EQ(findItem(root, "stateText")->property("text").toString(), "On");
    EXPECT_EQ(findItem(root, "conditionText")->property("text").toString(), "Until 15:30");
    clickItem(h, findItem(root, "openPicker"));
    EXPECT_TRUE(findItem(root, "picker")->isVisible());
    EXPECT_EQ(f.holds, 1);
    clickItem(h, findItem(root, "cancelPicker"));
    EXPECT_EQ(f.releases, 1);
    clickItem(h, findItem(root, "turnOff"));
    EXPECT_FALSE(f.awake.active());
    EXPECT_FALSE(findItem(root, "start15")->property("chosen").toBool());
    // A failed QML binding only logs a warning, so the test ends by requiring that there were
    // none.
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// Refused by the login manager, the screen stays off and says why.
TEST(KeepAwakeView, ARefusedStartStaysOffAndSaysWhy) {
    Fixture f;
    f.refusal = KeepAwake::kNoLoginManager;
    KeepAwakePage page(f.options(), nullptr);
    QmlHarness h;
    QQuickItem* root = loadView(h, page);
    ASSERT_NE(root, nullptr) << h.warnings().join(QChar(10)).toStdString();
    clickItem(h, findItem(root, "startForever"));
    EXPECT_FALSE(f.awake.active());
    EXPECT_EQ(findItem(root, "stateText")->property("text").toString(), "Off");
    EXPECT_FALSE(findItem(root, "turnOff")->isVisible());
    // The refusal takes the place of the usual sentence about sleeping.
    EXPECT_EQ(findItem(root, "conditionText")->property("text").toString(), KeepAwake::kNoLoginManager);
    // The next click asks for the lock again and now gets it, so an earlier refusal does not
    // stick.
    f.refusal.clear();
    clickItem(h, findItem(root, "startForever"));
    EXPECT_EQ(findItem(root, "stateText")->property("text").toString(), "On");
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// In the dark appearance the battery floor's number box is dark too; its step button still steps it.
TEST(KeepAwakeView, NumberBoxFollowsTheDarkAppearance) {
    Fixture f;
    KeepAwakePage page(f.options(), nullptr);
    // Set before the view loads, so it is drawn dark from the start.
    Theme::shared().setDark(true);
    QmlHarness h;
    QQuickItem* root = loadView(h, page);
    ASSERT_NE(root, nullptr) << h.warnings().join(QChar(10)).toStdString();
    QQuickItem* box = findItem(root, "floorStepper");
    ASSERT_NE(box, nullptr);
    // The spin box groups its step button under "up", so the item to click is that object's
    // indicator.
    auto* up = box->property("up").value<QObject*>();
    ASSERT_NE(up, nullptr);
    clickItem(h, up->property("indicator").value<QQuickItem*>());
    // One step is 5: from 10 to 15.
    EXPECT_EQ(f.floor, 15);
    const QImage shot = h.grab();
    // A point 6 in from the left edge at half height, turned into window coordinates to match the
    // grabbed image.
    const QPoint inside = box->mapToScene(QPointF(6, box->height() / 2)).toPoint();
    // Lightness runs from 0 (black) to 255 (white).
    EXPECT_LT(shot.pixelColor(inside).lightness(), 90) << "the box is drawn light";
    // The theme is shared by the whole process, so it is set back for the tests that follow.
    Theme::shared().setDark(false);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// Digits typed into the battery floor count on Return and when the focus leaves the box, within
// the box's range; the arrows step it as before.
TEST(KeepAwakeView, TheBatteryFloorTakesTypedDigits) {
    Fixture f;
    KeepAwakePage page(f.options(), nullptr);
    QmlHarness h;
    QQuickItem* root = loadView(h, page);
    ASSERT_NE(root, nullptr) << h.warnings().join(QChar(10)).toStdString();
    QQuickItem* box = findItem(root, "floorStepper");
    ASSERT_NE(box, nullptr);
    // The part of the box that takes the typing; focus is checked on it, not on the box.
    auto* field = box->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(field, nullptr);
    struct Case {
        const char* typed;
        Qt::Key ending;
        int floor;
    };
    // Each case starts from the floor the last one left. 95 lies above the range and ends as 90; 0
    // comes last, which the step after the loop relies on.
    for (const Case& c : {Case{"70", Qt::Key_Return, 70}, Case{"35", Qt::Key_Tab, 35},
                          Case{"95", Qt::Key_Return, 90}, Case{"0", Qt::Key_Enter, 0}}) {
        SCOPED_TRACE(c.typed);
        QTest::mouseClick(h.window(), Qt::LeftButton, {},
                          field->mapToScene(QPointF(field->width() / 2, field->height() / 2)).toPoint());
        // Keys go to whichever item has the focus, so typing waits until the field has it.
        ASSERT_TRUE(Wait::until([&] { return field->hasActiveFocus(); }));
        // Selects the old digits so that the typed ones replace them instead of joining them.
        QTest::keyClick(h.window(), Qt::Key_A, Qt::ControlModifier);
        for (const char* k = c.typed; *k; ++k)
            QTest::keyClick(h.window(), *k);
        QTest::keyClick(h.window(), c.ending);
        // Both the stored setting and the number in the box must end at the clamped value.
        ASSERT_TRUE(Wait::equal([&] { return f.floor; }, c.floor));
        EXPECT_EQ(box->property("value").toInt(), c.floor);
    }
    clickItem(h, box->property("up").value<QObject*>()->property("indicator").value<QQuickItem*>());
    // One step of 5 up from the 0 typed last.
    EXPECT_EQ(f.floor, 5);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}
