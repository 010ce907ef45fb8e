// The checkup screen over an engine of its own: the three hero states, the verdict and summary
// words, the masked serial, the chevrons, the hands-on verdicts, and the export into Downloads.
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Base/FileName.h"
#include "Core/Base/Settings.h"
#include "Core/Checkup/CheckupEngine.h"
#include "Core/Checkup/CheckupReportExporter.h"
#include "Core/Checkup/CheckupSteps.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Navigation/AppNavigation.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Tests/Support/HostileNames.h"
#include "Tests/Support/Wait.h"
#include "Views/Checkup/CheckupExport.h"
#include "Views/Checkup/CheckupPageModel.h"
#include "Views/Components/Sheets.h"
#include "Views/Style/Theme.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using Status = CheckItem::Status;

namespace {
// Builds one checkup row. With no `section` the row names no screen and so gets no chevron on the
// page.
CheckItem item(const QString& title, const QString& value, Status s, std::optional<QString> section = {}) {
    CheckItem i;
    i.title = title;
    i.value = value;
    i.detail = "Because.";
    i.status = s;
    i.section = section;
    return i;
}

// The report most tests load, with one failure, one warning, a failed Camera test and no serial of
// its own. Scores, counts and row totals checked further down rest on these exact entries, so a
// row added here moves them.
CheckupReport sampleReport() {
    CheckupReport r;
    r.date = QDateTime::currentDateTime();
    r.model = "Box";
    // The two titles differ just in the case of one letter. The first row must be masked and the
    // second must stay readable, which proves that the title is matched exactly.
    r.groups << CheckGroup{
        "This Computer",
        "laptopcomputer",
        {item("Serial number", "C02", Status::info), item("serial number", "XYZ", Status::info)}};
    // The warning stands before the failure so that the attention card has to reorder them. "No
    // Such Screen" matches no section and must give no chevron, while "SSD Health" leads to a real
    // one.
    r.groups << CheckGroup{"Storage",
                           "internaldrive",
                           {item("TRIM", "Off", Status::warn, "No Such Screen"),
                            item("SSD life left", "5%", Status::fail, "SSD Health")}};
    // Listed out of alphabetical order on purpose: the page is expected to show Camera, Display,
    // Ports.
    r.manualTests = {{"Display", true}, {"Camera", false}, {"Ports", true}};
    return r;
}

// Items that are switched off stay in the item tree, so a plain search by name would count them
// too. Tests that count what the user sees, such as bullets, eyes and chevrons, go through this
// filter.
QList<QQuickItem*> visibleNamed(QQuickItem* root, const char* name) {
    QList<QQuickItem*> out;
    for (QQuickItem* i : itemsNamed(root, name))
        if (i->isVisible()) out << i;
    return out;
}

// Gives each test its own settings file, monitor and engine, and points the shared page model at
// that engine. The engine holds raw pointers to `settings` and `monitor`; members are destroyed in
// reverse order of declaration, so it has to stay declared after both.
class CheckupScreen : public ::testing::Test {
protected:
    QTemporaryDir dir;
    SystemMonitor monitor;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<CheckupEngine> engine;
    std::function<void(std::optional<Checkup::DiskSpeed>)> pending;

    void SetUp() override { settings = std::make_unique<Settings>(dir.filePath("settings.json")); }
    // The page model outlives the test, while `engine` dies with the fixture. Handing the shared
    // engine back here, before the members are destroyed, keeps the model from pointing at a dead
    // one.
    void TearDown() override { CheckupPageModel::shared().setEngine(&CheckupEngine::shared()); }
    // Call this before `load`, so that the page comes up on the test's engine. With `std::nullopt`
    // no report file is written and the page starts idle.
    void makeEngine(const std::optional<CheckupReport>& saved) {
        // The saved report must be on disk before the engine is built with the same path. The
        // inner scope matters as well: `f` closes at its end, which flushes the JSON.
        if (saved) {
            QFile f(dir.filePath("last-checkup.json"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QJsonDocument(saved->toJson()).toJson());
        }
        CheckupEngine::Options o;
        o.file = dir.filePath("last-checkup.json");
        o.settings = settings.get();
        o.monitor = &monitor;
        // Measures nothing and just keeps the callback, so a run stops at this step for as long as
        // a test needs to look at it.
        o.benchmark.run = [this](const QString&, int, auto done) { pending = std::move(done); };
        engine = std::make_unique<CheckupEngine>(o);
        CheckupPageModel::shared().setEngine(engine.get());
    }
    QQuickItem* load(QmlHarness& h) {
        return h.loadUrl(ModuleFiles::url("Checkup/CheckupView"), QSize(900, 1400));
    }
};
} // namespace

TEST(CheckupWords, VerdictAndSummaryFollowTheCounts) {
    const QDateTime now = QDateTime::currentDateTime();
    // Puts all the rows into a single group, so the words can depend on the counts alone.
    // `report(0, 0)` still has one group, with no rows in it.
    const auto report = [&](int fails, int warns) {
        CheckupReport r;
        r.date = now;
        CheckGroup g;
        for (int i = 0; i < fails; ++i)
            g.items << item("f", "", Status::fail);
        for (int i = 0; i < warns; ++i)
            g.items << item("w", "", Status::warn);
        r.groups << g;
        return r;
    };
    // The cases sit on the boundaries: one failure outranks any wording for warnings, and the tone
    // changes between 3 and 4 warnings.
    const struct {
        int fails, warns;
        const char* verdict;
    } cases[] = {{1, 1, "Some problems found"},
                 {0, 4, "Mostly healthy, a few things to fix"},
                 {0, 3, "Healthy, with minor notes"},
                 {0, 0, "Excellent condition"}};
    for (const auto& c : cases)
        EXPECT_EQ(CheckupPageModel::verdict(report(c.fails, c.warns)), c.verdict);
    // The report's date and the current time passed in are the same value, so the age is zero and
    // the text is fixed. The two lines also cover the plural: "0 problems" but "1 problem".
    EXPECT_EQ(CheckupPageModel::summary(report(0, 0), now), "0 problems · 0 warnings · checked just now");
    EXPECT_EQ(CheckupPageModel::summary(report(1, 1), now), "1 problem · 1 warning · checked just now");
    // A card of facts alone is tinted in the secondary colour, whatever its worst status says.
    CheckupReport facts;
    facts.groups << CheckGroup{"Facts", "", {item("a", "", Status::info)}};
    EXPECT_EQ(CheckupPageModel::rows(facts, now)["groups"].toList()[0].toMap()["tint"], "secondary");
    EXPECT_EQ(CheckupPageModel::rows(facts, now)["ring"], "good");
    // Masked only under the exact title, and not when the serial could not be read at all.
    CheckupReport serials;
    serials.groups << CheckGroup{
        "This Computer",
        "",
        {item("Serial number", "C02", Status::info), item("serial number", "C02", Status::info),
         item("Serial number", "", Status::info), CheckupSteps::notChecked("Serial number")}};
    // Collected in row order, so each flag lines up with its item above: a readable serial, the
    // title in other case, an empty value, and a serial that was not checked.
    QList<bool> maskable;
    for (const QVariant& row :
         CheckupPageModel::rows(serials, now)["groups"].toList()[0].toMap()["items"].toList())
        maskable << row.toMap()["maskable"].toBool();
    EXPECT_EQ(maskable, (QList<bool>{true, false, false, false}));
}

TEST_F(CheckupScreen, IdleInvitesARunWithTheSpeedToggle) {
    makeEngine(std::nullopt);
    QmlHarness h;
    QQuickItem* view = load(h);
    ASSERT_TRUE(view) << h.warnings().join('\n').toStdString();
    EXPECT_TRUE(findItem(view, "invitation")->isVisible());
    // Without a report the cards are not in the tree at all, which is a stronger check than their
    // being hidden.
    EXPECT_FALSE(findItem(view, "reportCards"));
    QQuickItem* toggle = findItem(view, "speedToggle");
    EXPECT_TRUE(toggle->property("checked").toBool());
    // Clicks 10 pixels in from the right edge instead of at the centre. The two checks after it
    // follow the click both ways: into the engine's option and back into the toggle's state.
    clickItem(h, toggle, QPointF(toggle->width() - 10, toggle->height() / 2));
    EXPECT_FALSE(engine->includeSpeedTest());
    EXPECT_FALSE(toggle->property("checked").toBool());
    // The harness gathers QML warnings, so a broken binding fails the test even where the items
    // looked at are right.
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST_F(CheckupScreen, ReportShowsVerdictRowsAndHandsOnTests) {
    makeEngine(sampleReport());
    QmlHarness h;
    QQuickItem* view = load(h);
    ASSERT_TRUE(view) << h.warnings().join('\n').toStdString();
    h.settle();
    EXPECT_EQ(findItem(view, "verdict")->property("text").toString(), "Some problems found");
    // Just the start is compared, since the end depends on the report's age. The failed Camera
    // test is not counted here: the summary says 1 problem, and that is "SSD life left".
    EXPECT_TRUE(findItem(view, "summary")
                    ->property("text")
                    .toString()
                    .startsWith("1 problem · 1 warning · checked "));
    EXPECT_EQ(findItem(view, "scoreRing")->property("color").value<QColor>(), Theme::shared().bad());
    // The failed Camera test is part of this score. The inspection test below gets 84 from the
    // same rows once Camera passes, 12 points more.
    EXPECT_EQ(findItem(view, "scoreRing")->property("label").toString(), "72");

    // The failure is listed before the warning.
    QQuickItem* attention = findItem(view, "attentionCard");
    ASSERT_TRUE(attention);
    const QList<QQuickItem*> attentionTitles = itemsNamed(attention, "rowTitle");
    ASSERT_EQ(attentionTitles.size(), 2);
    EXPECT_EQ(attentionTitles[0]->property("text").toString(), "SSD life left");

    // Only the exact title is masked; three characters show as four bullets.
    const QList<QQuickItem*> bullets = visibleNamed(view, "rowBullets");
    ASSERT_EQ(bullets.size(), 1);
    EXPECT_EQ(bullets[0]->property("text").toString(), "••••");
    QStringList values;
    for (QQuickItem* v : visibleNamed(view, "rowValue"))
        values << v->property("text").toString();
    EXPECT_TRUE(values.contains("XYZ"));
    EXPECT_FALSE(values.contains("C02"));
    // `value(0)` gives a null pointer for an empty list, where `[0]` would be out of range. The
    // click must swap the bullets for the real value.
    clickItem(h, visibleNamed(view, "eyeButton").value(0));
    EXPECT_TRUE(visibleNamed(view, "rowBullets").isEmpty());
    // `values` holds copies of the texts as they were before the click, so it has to be gathered
    // afresh.
    values.clear();
    for (QQuickItem* v : visibleNamed(view, "rowValue"))
        values << v->property("text").toString();
    EXPECT_TRUE(values.contains("C02"));

    // One chevron per row naming a real section, twice for the failure (attention and group).
    const QList<QQuickItem*> chevrons = visibleNamed(view, "chevron");
    EXPECT_EQ(chevrons.size(), 2);
    clickItem(h, chevrons.value(0));
    // The report names the section by its title, "SSD Health", and navigation turns that into the
    // section name "ssd".
    EXPECT_EQ(AppNavigation::shared().sectionName(), "ssd");

    // The last row of each group has no divider under it.
    EXPECT_EQ(visibleNamed(view, "divider").size(), 2);

    QStringList tests;
    for (QQuickItem* t : itemsNamed(view, "testName"))
        tests << t->property("text").toString();
    EXPECT_EQ(tests, (QStringList{"Camera", "Display", "Ports"}));
    // Results run in the same order as the names, so index 0 belongs to Camera, the one stored as
    // false.
    EXPECT_EQ(itemsNamed(view, "testResult")[0]->property("text").toString(), "Failed");
    h.grab().save(picturesDir() + "/checkup-page.png");
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST_F(CheckupScreen, SerialShownWhenThePrivacySettingSaysSo) {
    // The page reads this switch from the shared settings, not from the fixture's own file, so it
    // has to be taken out again before the test ends.
    Settings::shared().set("privacy.showSerial", true);
    makeEngine(sampleReport());
    QmlHarness h;
    QQuickItem* view = load(h);
    ASSERT_TRUE(view);
    h.settle();
    EXPECT_TRUE(visibleNamed(view, "rowBullets").isEmpty());
    EXPECT_TRUE(visibleNamed(view, "eyeButton").isEmpty());
    // Besides cleaning up, this shows that a page already loaded follows the setting: with the key
    // gone the serial is masked again and its eye button returns.
    Settings::shared().remove("privacy.showSerial");
    h.settle();
    EXPECT_EQ(visibleNamed(view, "eyeButton").size(), 1);
}

TEST_F(CheckupScreen, ARunHidesTheReportUntilItsOwnArrives) {
    monitor.publish({});
    makeEngine(sampleReport());
    QmlHarness h;
    QQuickItem* view = load(h);
    ASSERT_TRUE(view);
    Wait::Holding measuring({.queues = {"rurodida.checkup"}, .poolThreads = 0}); // until answered
    clickItem(h, findItem(view, "runAgain"));
    // Once `pending` is set the run has reached the speed step and is parked there, so the step
    // text and the hidden report can be checked without a race.
    ASSERT_TRUE(Wait::until([&] { return bool(pending); }, 10000));
    EXPECT_TRUE(findItem(view, "runTexts")->isVisible());
    EXPECT_FALSE(findItem(view, "reportCards"));
    EXPECT_EQ(findItem(view, "stepText")->property("text").toString(),
              "Measuring disk speed (about 10 seconds)…");
    h.grab().save(picturesDir() + "/checkup-running.png");
    measuring.end();
    // Answers the benchmark with no result. The run must still finish and bring a report, not wait
    // for a figure.
    pending(std::nullopt);
    ASSERT_TRUE(Wait::until([&] { return !engine->running(); }, 10000));
    h.settle();
    EXPECT_TRUE(findItem(view, "reportCards"));
    EXPECT_TRUE(findItem(view, "summary")->property("text").toString().endsWith("checked just now"));
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST_F(CheckupScreen, InspectionVerdictsJoinTheShownReport) {
    makeEngine(sampleReport());
    QmlHarness h;
    QQuickItem* view = load(h);
    ASSERT_TRUE(view);
    CheckupPageModel& bridge = CheckupPageModel::shared();
    // The loaded report has three hands-on results, and this single verdict leaves just Keyboard
    // on the page.
    bridge.setManualTest("Keyboard", true);
    h.settle();
    // The engine's verdicts replace the report's as a whole.
    EXPECT_EQ(itemsNamed(view, "testName").size(), 1);
    EXPECT_EQ(bridge.manualTests().value("Keyboard"), true);
    // An invalid `QVariant` takes the verdict back, which is different from `false`, a failed
    // test. Camera is then the one verdict left.
    bridge.setManualTest("Keyboard", QVariant());
    bridge.setManualTest("Camera", true);
    h.settle();
    EXPECT_EQ(findItem(view, "scoreRing")->property("label").toString(), "84");
    // The reset does not bring back the three results stored in the report: the map ends up empty
    // and the card is hidden, though still in the tree.
    bridge.resetManualTests();
    h.settle();
    EXPECT_FALSE(findItem(view, "testsCard")->isVisible());
    EXPECT_TRUE(bridge.manualTests().isEmpty());
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST_F(CheckupScreen, ExportWritesIntoDownloadsOnly) {
    CheckupReport r = sampleReport();
    // A serial that tries to climb out of the folder. The dots and slashes are dropped from the
    // file name, so "../x/y" becomes "xy" and the page stays directly in Downloads.
    r.serial = "../x/y";
    QTemporaryDir downloads;
    // The "Downloads" folder does not exist inside the new temporary directory, so the export has
    // to create it.
    const QString path = CheckupExport::write(r, downloads.path() + "/Downloads");
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).absolutePath(), downloads.path() + "/Downloads");
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("Vid Idurivu – xy – "));

    // The second half goes through the page model with a report that has no serial; the file name
    // then says "report" in its place.
    makeEngine(sampleReport());
    QUrl opened;
    // The comma expression stores the URL and then returns true, which tells the model that the
    // page was opened. No real application is started.
    CheckupPageModel::shared().setOpener([&](const QUrl& url) { return opened = url, true; });
    CheckupPageModel::shared().exportReport();
    // The opener captures the local `opened` by reference, so it must be cleared before that
    // variable goes out of scope.
    CheckupPageModel::shared().setOpener(nullptr);
    const QString folder = Platform::userFolder(Platform::UserDir::downloads);
    EXPECT_EQ(QFileInfo(opened.toLocalFile()).absolutePath(), folder);
    EXPECT_TRUE(QFileInfo(opened.toLocalFile()).fileName().startsWith("Vid Idurivu – report – "));
    QFile page(opened.toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("<h1>Vid Idurivu Report</h1>"));
}

// The page saved into a Downloads folder whose name a lossy writer would garble: there, and the
// user's files at the garbled names stay as they were.
TEST_F(CheckupScreen, ExportWritesIntoEveryHostileFolderByItsBytes) {
    QTemporaryDir dir;
    // Paths are built and compared as bytes here, because folder names that are not valid UTF-8
    // would not survive an ordinary conversion to `QString` and back.
    const QByteArray top = FileName::toBytes(dir.path());
    const CheckupReport r = sampleReport();
    for (const HostileName& f : hostileFolders()) {
        SCOPED_TRACE(f.label);
        const QByteArray folder = top + '/' + f.rel + "/Downloads";
        const QByteArray expected = folder + '/' + FileName::toBytes(CheckupReportExporter::fileName(r));
        // The twins are planted before the export, so a writer that used a garbled name would
        // overwrite one of them and be caught by the loop at the end.
        const QList<QByteArray> twins = plantTwins(expected, "the user's own file");
        const QString path = CheckupExport::write(r, FileName::fromBytes(folder));
        EXPECT_EQ(FileName::toBytes(path), expected);
        const std::optional<QByteArray> page = bytesAt(expected);
        ASSERT_TRUE(page);
        EXPECT_TRUE(page->contains("<h1>Vid Idurivu Report</h1>"));
        for (const QByteArray& twin : twins)
            EXPECT_EQ(bytesAt(twin), QByteArray("the user's own file"));
    }
}

// Export Report, clicked, with the desktop's Downloads folder named by user-dirs.dirs in bytes that
// are not UTF-8: the page goes into that very folder, and no twin of it is made.
TEST_F(CheckupScreen, ExportReportGoesIntoTheDownloadsFolderUserDirsNames) {
    const QByteArray home = qgetenv("HOME");
    const QByteArray dirs = qgetenv("XDG_CONFIG_HOME") + "/user-dirs.dirs";
    // The byte 0xff never occurs in valid UTF-8. The escape ends where it should because the `l`
    // after it is not a hex digit; a letter from a to f there would be read as part of it.
    ASSERT_TRUE(writeHostile(QByteArray(), dirs.mid(1), "XDG_DOWNLOAD_DIR=\"$HOME/Down\xffloads\"\n"));
    makeEngine(sampleReport());
    QmlHarness h;
    QQuickItem* view = load(h);
    ASSERT_TRUE(view);
    QUrl opened;
    CheckupPageModel::shared().setOpener([&](const QUrl& url) { return opened = url, true; });
    clickItem(h, findItem(view, "exportButton"));
    const bool exported = Wait::until([&] { return !opened.isEmpty(); });
    // The opener and the `user-dirs.dirs` file are both removed before the first assertion on the
    // result, since a failed `ASSERT_TRUE` returns at once and would leave them to later tests.
    CheckupPageModel::shared().setOpener(nullptr);
    ::unlink(dirs.constData());
    ASSERT_TRUE(exported);
    // Decodes the URL to raw bytes by hand: "%FF" becomes the single byte 0xff, which a decoding
    // to text as UTF-8 would replace.
    const QByteArray path = QByteArray::fromPercentEncoding(opened.path(QUrl::FullyEncoded).toLatin1());
    EXPECT_TRUE(path.startsWith(home + "/Down\xffloads/")) << path.toStdString();
    const std::optional<QByteArray> page = bytesAt(path);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->contains("<h1>Vid Idurivu Report</h1>"));
    for (const QByteArray& twin : qtTwinsOf(home + "/Down\xffloads"))
        EXPECT_NE(::access(twin.constData(), F_OK), 0) << twin.toStdString();
}

// A report saved where nothing opens HTML: the screen says so and where it is, and offers Reveal.
TEST_F(CheckupScreen, AReportNothingOpensSaysWhereItIs) {
    makeEngine(sampleReport());
    QmlHarness h;
    QQuickItem* view = load(h);
    ASSERT_TRUE(view);
    // The alert appears in the host window and not inside the checkup page, which is why it is
    // looked up from the window's `contentItem`.
    Sheets::setHost(h.window());
    QUrl tried;
    // Returning false reports that nothing could open the page, while `tried` keeps the address it
    // was asked to open.
    CheckupPageModel::shared().setOpener([&](const QUrl& url) { return tried = url, false; });
    clickItem(h, findItem(view, "exportButton"));
    h.settle();
    ASSERT_TRUE(Wait::until([&] { return findItem(h.window()->contentItem(), "alertSheet") != nullptr; }));
    QQuickItem* alert = findItem(h.window()->contentItem(), "alertSheet");
    // The texts are copied out while the sheet is up, because the click below closes it and its
    // items go away. "Reveal" is read but not clicked.
    const QString title = findItem(alert, "sheetTitle")->property("text").toString();
    const QString message = findItem(alert, "sheetMessage")->property("text").toString();
    const QString reveal = findItem(alert, "sheetButton0")->property("text").toString();
    clickItem(h, findItem(alert, "sheetButton1"));
    h.settle();
    CheckupPageModel::shared().setOpener(nullptr);
    Sheets::setHost(nullptr);
    ASSERT_FALSE(tried.isEmpty());
    // The file must be there even though opening it failed, since the message sends the user to
    // that path.
    EXPECT_TRUE(QFile::exists(tried.toLocalFile()));
    EXPECT_EQ(title, "The report was saved, but no application here opens it.");
    EXPECT_EQ(message, "It is at " + tried.toLocalFile() + ".");
    EXPECT_EQ(reveal, "Reveal");
    EXPECT_EQ(findItem(h.window()->contentItem(), "alertSheet"), nullptr);
}
