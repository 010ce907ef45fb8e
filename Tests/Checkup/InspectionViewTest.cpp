// The inspection screen over an engine of its own: the header's progress and verdict buttons,
// the automatic cells keeping to their columns, the keyboard and trackpad tests completing
// themselves from synthesized input, the colour pages ending on Escape, and the camera card
// over a fake camera.
#include "Tests/Support/MonitorFixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Base/Settings.h"
#include "Core/Checkup/CheckupEngine.h"
#include "Core/Checkup/HardwareTests.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Tests/Support/Wait.h"
#include "Views/Checkup/CameraPreviewModel.h"
#include "Views/Checkup/CheckupPageModel.h"
#include "Views/Checkup/ToneGenerator.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Gives each test a screen on a settings file, report file and engine of its own. The page model
// is shared by the whole process, so it is pointed at this engine for one test and handed back
// afterwards.
class InspectionScreen : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The order of these members matters. They are destroyed from the last to the first, so the
    // window goes before the engine, and the engine before the settings and monitor it was given
    // pointers to.
    SystemMonitor monitor;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<CheckupEngine> engine;
    QmlHarness h;
    QQuickItem* view = nullptr;

    void SetUp() override {
        settings = std::make_unique<Settings>(dir.filePath("settings.json"));
        CheckupEngine::Options o;
        o.file = dir.filePath("last-checkup.json");
        o.settings = settings.get();
        o.monitor = &monitor;
        engine = std::make_unique<CheckupEngine>(o);
        // Set before the view is loaded, so the screen comes up on this test's engine and not on
        // the shared one.
        CheckupPageModel::shared().setEngine(engine.get());
        view = h.loadUrl(ModuleFiles::url("Checkup/InspectionView"), QSize(900, 2600));
        ASSERT_TRUE(view) << h.warnings().join('\n').toStdString();
    }
    void TearDown() override {
        view = nullptr;
        // Runs before the members are destroyed. Without it the shared model would keep pointing
        // at an engine that no longer exists.
        CheckupPageModel::shared().setEngine(&CheckupEngine::shared());
    }
    // Tells three states apart: no verdict, Works (true) and Problem (false). The lookup alone
    // would return false for a missing name and so report a Problem nobody gave.
    std::optional<bool> verdict(const QString& name) const {
        const auto& m = engine->manualTests();
        return m.contains(name) ? std::optional<bool>(m.value(name)) : std::nullopt;
    }
    QString text(const char* name) const { return findItem(view, name)->property("text").toString(); }
    // The X keycode travels as the event's native scan code. The Qt key and the text stay the same
    // for nearly all calls, so only the scan code can tell the drawn keys apart.
    void key(quint32 xKeycode, int qtKey = Qt::Key_A) {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, xKeycode, 0, 0, "a");
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, xKeycode, 0, 0, "a");
        QCoreApplication::sendEvent(h.window(), &press);
        QCoreApplication::sendEvent(h.window(), &release);
    }
    // The X keycode of each key on the drawing.
    static QList<quint32> layoutKeycodes() {
        QList<quint32> out;
        for (quint32 x = 0; x < 600; ++x)
            if (HardwareTests::codeForKeycode(x)) out << x;
        return out;
    }
};
} // namespace

TEST_F(InspectionScreen, HeaderCountsVerdictsAndButtonsToggleThem) {
    QQuickItem* ring = findItem(view, "progressRing");
    EXPECT_EQ(ring->property("label").toString(), "0/8");
    EXPECT_FALSE(findItem(view, "failedLine")->isVisible());
    clickItem(h, findItem(view, "problemCamera"));
    clickItem(h, findItem(view, "problemKeyboard"));
    clickItem(h, findItem(view, "worksDisplay"));
    EXPECT_EQ(ring->property("label").toString(), "3/8");
    // Camera was marked first, yet Keyboard is named first: the line follows the order of the
    // tests, not of the clicks.
    EXPECT_EQ(text("failedLine"), "Failed: Keyboard, Camera");
    // The same verdict again clears it; the other one replaces it.
    clickItem(h, findItem(view, "worksDisplay"));
    EXPECT_EQ(verdict("Display"), std::nullopt);
    clickItem(h, findItem(view, "worksCamera"));
    EXPECT_EQ(verdict("Camera"), true);
    // Display was cleared and Camera only changed sides, so the count goes from 3 to 2.
    EXPECT_EQ(ring->property("label").toString(), "2/8");
    EXPECT_EQ(text("failedLine"), "Failed: Keyboard");
    clickItem(h, findItem(view, "resetTests"));
    EXPECT_TRUE(engine->manualTests().isEmpty());
    EXPECT_EQ(ring->property("label").toString(), "0/8");
}

TEST_F(InspectionScreen, KeyboardTestCompletesFromKeysAndKeepsAProblem) {
    clickItem(h, findItem(view, "keyboardButton"));
    ASSERT_EQ(findItem(view, "keyboardButton")->property("text").toString(), "Stop");
    EXPECT_EQ(text("keyCount"), "No keys pressed yet");
    // Pressed twice, counted once.
    key(38);
    key(38);
    EXPECT_EQ(text("keyCount"), "1 of 77 keys work");
    key(400); // not on the drawing
    EXPECT_EQ(text("keyCount"), "1 of 77 keys work");
    // Sets the verdict on the engine while the test is running, to see whether completing it would
    // replace a Problem.
    engine->setManualTest("Keyboard", false);
    const quint32 menu = 127 + 8; // the Menu key, which many keyboards lack
    for (quint32 x : layoutKeycodes())
        if (x != menu) key(x);
    EXPECT_EQ(text("keyCount"), "76 of 77 keys work");
    EXPECT_EQ(verdict("Keyboard"), false) << "a Problem is not overwritten";
    // Cleared, the next key earns Works again, without the Menu key.
    engine->setManualTest("Keyboard", std::nullopt);
    // This key was already lit, so completion has to be judged on each press and not only when a
    // new key is added.
    key(38);
    EXPECT_EQ(verdict("Keyboard"), true);
    // Stopped, keys reach the application again and light nothing more.
    QMetaObject::invokeMethod(findItem(view, "keyboardButton"), "clicked");
    ASSERT_EQ(findItem(view, "keyboardButton")->property("text").toString(), "Start Keyboard Test");
    // Menu is the one key not lit yet. If the test were still listening, the count would rise to
    // 77.
    key(menu);
    EXPECT_EQ(text("keyCount"), "76 of 77 keys work");
}

TEST_F(InspectionScreen, KeyboardTestSwallowsKeysButNotModifiers) {
    QObject* keys = nullptr;
    // Found by the start of its class name, because the class names of QML types can carry a
    // generated suffix.
    for (QObject* o : view->children())
        if (QString(o->metaObject()->className()).startsWith("KeyboardTest")) keys = o;
    ASSERT_TRUE(keys);
    QMetaObject::invokeMethod(keys, "start");
    // What gets past the watch reaches the window's own filters.
    struct Counter : QObject {
        int presses = 0;
        // Returns false, so it only counts the presses and lets them through.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress) ++presses;
            return false;
        }
    } counter;
    h.window()->installEventFilter(&counter);
    // Qt asks with this event before it sends a key press. Accepting it makes the key arrive as an
    // ordinary press instead of triggering a shortcut such as Ctrl+Q.
    QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_Q, Qt::ControlModifier, 24 + 8, 0, 0, "q");
    QCoreApplication::sendEvent(h.window(), &over);
    EXPECT_TRUE(over.isAccepted()) << "claimed, so no shortcut fires";
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, 24 + 8, 0, 0, "q");
    QCoreApplication::sendEvent(h.window(), &press);
    EXPECT_EQ(counter.presses, 0);
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 42 + 8, 0, 0);
    QCoreApplication::sendEvent(h.window(), &shift);
    // Modifiers pass through while the test still records them: keycode 50 is the kernel's 42 plus
    // 8, left Shift, with code 56 on the drawing.
    EXPECT_EQ(counter.presses, 1);
    EXPECT_TRUE(keys->property("pressed").toList().contains(56));
    QMetaObject::invokeMethod(keys, "stop");
    // The swallowed key and Shift make two. The override event came from the same key as the press
    // and adds nothing, and stopping keeps the count.
    EXPECT_EQ(text("keyCount"), "2 of 77 keys work");
}

TEST_F(InspectionScreen, TrackpadTestCompletesOnTheSevenTargets) {
    QQuickItem* pad = findItem(view, "trackpadArea");
    // Mouse events are sent to the window, so the point in the pad is converted to scene
    // coordinates first.
    const QPoint at = pad->mapToScene(QPointF(40, 30)).toPoint();
    QTest::mouseClick(h.window(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(h.window(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseClick(h.window(), Qt::RightButton, Qt::NoModifier, at);
    // A press, a move with the button held and a release elsewhere make up the drag. The move of
    // 30 by 10 has to be far enough not to pass for a click.
    QTest::mousePress(h.window(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(h.window(), at + QPoint(30, 10));
    QTest::mouseRelease(h.window(), Qt::LeftButton, Qt::NoModifier, at + QPoint(30, 10));
    // Sends an angle only, with no pixel distance, as a plain mouse wheel does. 120 is one notch.
    const auto wheel = [&](QPoint angle) {
        QWheelEvent e(at, h.window()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(h.window(), &e);
    };
    // Equal parts across and up count as sideways. The upward scroll therefore needs the purely
    // vertical event that follows.
    wheel({120, 120});
    wheel({0, 120});
    h.settle();
    QStringList seen = view->property("padEvents").toStringList();
    EXPECT_TRUE(seen.contains("Scroll sideways"));
    EXPECT_TRUE(seen.contains("Double-click"));
    EXPECT_TRUE(seen.contains("Drag"));
    wheel({0, -120});
    h.settle();
    // Everything but the pinch has been seen by now, the downward scroll last, and that must not
    // be enough for a verdict.
    EXPECT_EQ(verdict("Trackpad"), std::nullopt) << "no pinch yet";
    // The pinch is handed straight to the view's own handler instead of being made from touch
    // events. It is the last target, so the verdict follows at once.
    QMetaObject::invokeMethod(view, "padEvent", Q_ARG(QString, "Pinch"));
    EXPECT_EQ(verdict("Trackpad"), true);
}

TEST_F(InspectionScreen, ColourPagesEndOnEscapeOrAfterTheLastPage) {
    // Finds the colour window by its hint and returns null when there is none. The visibility
    // check matters because a closed window can still be among the top-level ones.
    const auto testWindow = [] {
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible() && w->findChild<QObject*>("displayTestHint"))
                return qobject_cast<QQuickWindow*>(w);
        return static_cast<QQuickWindow*>(nullptr);
    };
    clickItem(h, findItem(view, "startScreenTest"));
    QQuickWindow* w = testWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->findChild<QObject*>("displayTestHint")->property("text").toString(),
              QStringLiteral("Click or press Space for the next color · Esc to finish · 1/6"));
    QTest::keyClick(w, Qt::Key_Space);
    QTest::keyClick(w, Qt::Key_Right);
    // Space and Right have each moved on one page. A letter key does nothing, so the index stays
    // at 2.
    QTest::keyClick(w, Qt::Key_A);
    EXPECT_EQ(w->property("index").toInt(), 2);
    QTest::keyClick(w, Qt::Key_Escape);
    h.settle();
    EXPECT_FALSE(testWindow());
    // Six advances end a fresh run; the next start begins on page 1.
    clickItem(h, findItem(view, "startScreenTest"));
    // Looked up again, since the pointer from the first run may belong to a window that is gone.
    w = testWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->property("index").toInt(), 0);
    // Five clicks lead from index 0 to the last page, 5. The Space after them is the sixth advance
    // and closes the window.
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(w->property("index").toInt(), 5);
    QTest::keyClick(w, Qt::Key_Space);
    h.settle();
    EXPECT_FALSE(testWindow());
}

// The four checkup rows with long values beside the readings: every cell stays inside its own
// column, its texts shortened rather than drawn under the next cell.
TEST(InspectionCells, KeepToTheirColumns) {
    QTemporaryDir dir;
    SystemMonitor monitor;
    Settings settings(dir.filePath("settings.json"));
    CheckupReport r;
    r.date = QDateTime::currentDateTime();
    using Status = CheckItem::Status;
    const auto cell = [](const char* title, const char* value, Status status) {
        CheckItem i;
        i.title = title;
        i.value = value;
        i.status = status;
        return i;
    };
    r.groups << CheckGroup{
        "Ownership & locks",
        "lock.shield",
        {cell("Activation Lock (Find My)", "Not checked on this computer", Status::info),
         cell("Company management (MDM)", "Not checked (needs administrator rights)", Status::info),
         cell("Kernel panics (last 90 days)", "None recorded in the last 90 days", Status::pass),
         cell("User accounts", "alice, bob, carol, dave, erin, frank", Status::warn)}};
    QFile f(dir.filePath("last-checkup.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(r.toJson()).toJson());
    // The file must be complete on disk before the engine is constructed, because the engine takes
    // its last report from there.
    f.close();
    CheckupEngine::Options o;
    o.file = f.fileName();
    o.settings = &settings;
    o.monitor = &monitor;
    CheckupEngine engine(o);
    CheckupPageModel::shared().setEngine(&engine);
    for (int width : {900, 700, 560}) {
        QmlHarness h;
        QQuickItem* view = h.loadUrl(ModuleFiles::url("Checkup/InspectionView"), QSize(width, 2600));
        ASSERT_TRUE(view) << h.warnings().join('\n').toStdString();
        h.settle();
        QList<QRectF> cells;
        for (QQuickItem* title : itemsNamed(view, "cellTitle")) {
            QQuickItem* cell = title->parentItem();
            // Measured in scene coordinates so that the cells can be compared with each other. The
            // parts below are compared within the cell's own coordinates instead.
            const QRectF box = cell->mapRectToScene(QRectF(0, 0, cell->width(), cell->height()));
            for (QQuickItem* part : cell->childItems()) {
                EXPECT_LE(part->x() + part->width(), cell->width() + 0.5)
                    << width << " " << part->objectName().toStdString() << " of "
                    << title->property("text").toString().toStdString();
                // Items without this property give an invalid value that reads as false, so only
                // texts that were really shortened fail here.
                EXPECT_FALSE(part->property("truncated").toBool())
                    << width << " " << part->property("text").toString().toStdString() << " is cut short";
            }
            // Compares with the cells before this one, which covers each pair once and no cell
            // with itself. The box is shrunk by half a point per side so that touching edges do
            // not count as overlap.
            for (const QRectF& other : cells)
                EXPECT_FALSE(box.adjusted(0.5, 0.5, -0.5, -0.5).intersects(other))
                    << width << " " << title->property("text").toString().toStdString();
            cells << box;
        }
        // Four rows in the report, four cells. Without this check the loop would also pass if it
        // found no titles at all.
        EXPECT_EQ(cells.size(), 4) << width;
    }
    // The engine is a local variable, so the shared model has to let go of it before the test
    // returns.
    CheckupPageModel::shared().setEngine(&CheckupEngine::shared());
}

// The automatic cells fill adaptive columns of at least 250 points whether or not a checkup
// report exists: more columns on a wider window, as many cells side by side as fit.
TEST(InspectionCells, AdaptiveColumnsWithAndWithoutAReport) {
    {
        // The laptop's battery, and a processor temperature and two fans beside it.
        ScopedRoots roots(monitorFixture("laptop"));
        // Read while the fixture's roots are in force, then given a temperature and two fans and
        // published. The number of cells therefore does not depend on the sensors of the machine
        // running the test.
        SystemMonitor::Readings r = SystemMonitor::shared().readTick(0);
        r.sensors.cpuTemp = 52;
        Fan fan;
        fan.rpm = 1800;
        r.sensors.fans = {fan, fan};
        SystemMonitor::shared().publish(r);
    }
    QTemporaryDir dir;
    SystemMonitor monitor;
    Settings settings(dir.filePath("settings.json"));
    for (const bool report : {false, true}) {
        SCOPED_TRACE(report ? "with a report" : "without a report");
        if (report) {
            CheckupReport r;
            r.date = QDateTime::currentDateTime();
            CheckItem i;
            i.title = "User accounts";
            i.value = "alice";
            i.status = CheckItem::Status::pass;
            // A copy, so the second row keeps the status of the first.
            CheckItem k = i;
            k.title = "Kernel panics (last 90 days)";
            k.value = "None";
            r.groups << CheckGroup{"Ownership & locks", "lock.shield", {i, k}};
            // Closed by its destructor at the end of this block, which writes it out before the
            // engine below reads it.
            QFile f(dir.filePath("last-checkup.json"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QJsonDocument(r.toJson()).toJson());
        } else {
            QFile::remove(dir.filePath("last-checkup.json"));
        }
        CheckupEngine::Options o;
        o.file = dir.filePath("last-checkup.json");
        o.settings = &settings;
        o.monitor = &monitor;
        CheckupEngine engine(o);
        // Makes sure that the two rounds really differ: the engine loaded the report in one and
        // found none in the other.
        ASSERT_EQ(engine.report().has_value(), report);
        CheckupPageModel::shared().setEngine(&engine);
        QList<int> columnsAt;
        for (int width : {880, 1400}) {
            QmlHarness h;
            QQuickItem* view = h.loadUrl(ModuleFiles::url("Checkup/InspectionView"), QSize(width, 2600));
            ASSERT_TRUE(view) << h.warnings().join('\n').toStdString();
            h.settle();
            // Collects the left edges, rounded to whole points. Cells below each other share one,
            // so the size of the set is the number of columns in use.
            QSet<int> lefts;
            double widest = 0;
            for (QQuickItem* title : itemsNamed(view, "cellTitle")) {
                QQuickItem* cell = title->parentItem();
                lefts.insert(qRound(cell->mapToScene({0, 0}).x()));
                widest = std::max(widest, cell->width());
            }
            const qsizetype cells = itemsNamed(view, "cellTitle").size();
            // The battery, the temperature and the fans give at least three cells, and the
            // report's two rows make five.
            ASSERT_GE(cells, report ? 5 : 3) << width;
            QQuickItem* card = findItem(view, "automatic");
            QQuickItem* grid = findItem(view, "automaticGrid");
            // Columns of at least 250 with 12 between them, as many as the card's grid holds.
            ASSERT_TRUE(grid);
            EXPECT_NEAR(grid->width(), card->width() - 2 * 16, 0.5);
            // A number n of columns needs n × 250 + (n − 1) × 12 points, which gives n = (width +
            // 12) / 262, rounded down. A grid of 800 holds three: 812 / 262 = 3.1, and 3 × 250 + 2
            // × 12 = 774.
            const int fit = int((grid->width() + 12) / 262);
            // When more columns fit than there are cells, each cell has a column of its own and
            // the rest stay empty.
            EXPECT_EQ(lefts.size(), std::min<qsizetype>(fit, cells))
                << width << " wide, " << cells << " cells";
            EXPECT_GE(widest, 250 - 0.5) << width;
            EXPECT_LT(widest, card->width() / 2) << width;
            columnsAt << int(lefts.size());
            EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
        }
        // Index 0 is the window of 880 and index 1 the one of 1400.
        EXPECT_GT(columnsAt[1], 1);
        EXPECT_GE(columnsAt[1], columnsAt[0]);
        // Done in each round, because the engine ends with the round.
        CheckupPageModel::shared().setEngine(&CheckupEngine::shared());
    }
}

// The camera card over a camera of the tests' own: no camera and a refusal say so and show no
// picture; a camera found shows its name and its live picture, fed by the model's session, and
// only while it runs; a second start reuses the one camera.
TEST_F(InspectionScreen, CameraCardShowsThePictureOrWhyThereIsNone) {
    using Found = CameraPreviewModel::Found;
    // Both functions below capture by reference, so changing this variable later decides what the
    // next press of the button finds.
    Found answer{Found::none, {}, {}};
    int made = 0;
    CameraPreviewModel::setDefaultOptions({[&] { return answer; },
                                           [&](const QByteArray& id) {
                                               EXPECT_EQ(id, "/dev/video7");
                                               ++made;
                                               // A null camera keeps real devices out of the test.
                                               // The card only needs the start to go through.
                                               return static_cast<QCamera*>(nullptr);
                                           }});
    // The screen's model was made before; a fresh screen takes the fake.
    QmlHarness fresh;
    QQuickItem* screen = fresh.loadUrl(ModuleFiles::url("Checkup/InspectionView"), QSize(900, 2600));
    ASSERT_TRUE(screen) << fresh.warnings().join('\n').toStdString();
    QQuickItem* button = findItem(screen, "cameraButton");
    QQuickItem* preview = findItem(screen, "cameraPreview");
    const auto message = [&] { return findItem(screen, "cameraMessage")->property("text").toString(); };
    ASSERT_TRUE(button && preview);
    const auto press = [&] {
        // Worked out anew for each press, since the button's text changes between start and stop
        // and its width may change with it.
        const QPointF c = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(fresh.window(), Qt::LeftButton, {}, c.toPoint());
        fresh.settle();
    };

    press();
    EXPECT_EQ(message(), "No camera found. The built-in camera may be broken or disabled.");
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(button->property("text").toString(), "Start Camera");
    answer = {Found::refused, {}, {}};
    press();
    EXPECT_EQ(message(), "Camera access was denied.");
    EXPECT_FALSE(preview->isVisible());

    // The name contains markup characters, and the message has to carry them unchanged.
    answer = {Found::found, "<b>Cam</b>", "/dev/video7"};
    press();
    EXPECT_EQ(message(), "Camera: <b>Cam</b>");
    EXPECT_EQ(button->property("text").toString(), "Stop Camera");
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(QSizeF(preview->width(), preview->height()), QSizeF(320, 200));
    QQuickItem* picture = findItem(screen, "cameraPicture");
    ASSERT_TRUE(picture);
    QObject* model = nullptr;
    for (QObject* o : screen->children())
        if (QString(o->metaObject()->className()).startsWith("CameraPreviewModel")) model = o;
    ASSERT_TRUE(model);
    // The picture on the screen has to be the very item that the model's session sends its frames
    // to, not merely a visible one.
    EXPECT_EQ(model->property("session").value<QObject*>()->property("videoOutput").value<QObject*>(),
              picture);
    press();
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(message(), "Camera: <b>Cam</b>") << "the last message stays";
    press();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(made, 1) << "the camera made on the first start is kept";
    EXPECT_TRUE(fresh.warnings().isEmpty()) << fresh.warnings().join('\n').toStdString();
    // The options are static and outlive this test, while the functions set above refer to its
    // local variables. These replacements capture nothing.
    CameraPreviewModel::setDefaultOptions(
        {[] { return Found{}; }, [](const QByteArray&) { return nullptr; }});
}

TEST(CameraModel, VideoNodesOfAnEmptyFolder) {
    QTemporaryDir empty;
    EXPECT_EQ(CameraPreviewModel::probeVideoNodes(empty.path()).result, CameraPreviewModel::Found::none);
}

// With no sound server a speaker button says that no tone can play, instead of nothing.
TEST_F(InspectionScreen, SpeakerButtonsWithoutASoundServerSaySo) {
    // Points the shared generator at a socket path in the test's own folder where nothing listens,
    // so the connection fails even on a machine with working sound.
    ToneGenerator::shared().setServer("unix:" + dir.filePath("no-sound-server"));
    QQuickItem* problem = findItem(view, "toneProblem");
    ASSERT_NE(problem, nullptr);
    EXPECT_FALSE(problem->isVisible());
    clickItem(h, findItem(view, "toneLeft"));
    // The failure is not known at the moment of the click, so the message is waited for, up to 5
    // seconds.
    EXPECT_TRUE(Wait::until([&] { return problem->isVisible(); }, 5000));
    EXPECT_EQ(problem->property("text").toString(), "No sound server is answering, so no tone can play.");
    EXPECT_FALSE(ToneGenerator::shared().playing());
    // The generator is shared by the whole process, and later tests would otherwise keep the dead
    // address.
    ToneGenerator::shared().setServer({});
}
