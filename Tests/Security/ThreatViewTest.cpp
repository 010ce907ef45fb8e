// The Malware Check screen: the prompt before the first scan (and autoRun), the summary's
// plurals, and the move to the Trash: cancel keeps everything, a confirmed move lands in the
// Trash and stops the unit, a path swapped after the scan is refused, and a unit name that is
// not one never reaches a command.
#include "Core/Base/Settings.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Security/ThreatPageModel.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {
using Sev = ThreatFinding::Severity;

// Joins with a slash of its own, so rel must come without a leading one.
QString home(const QString& rel) {
    return QDir::homePath() + "/" + rel;
}
void write(const QString& path) {
    writeFixture(path, "[Service]\nExecStart=/bin/true\n");
}
// The desktop trash keeps the moved item itself under files, so a hit here shows that the data
// arrived, not just that a record of it was written.
QString trashed(const QString& name) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files/" + name;
}

struct Screen {
    QList<ThreatFinding> findings;
    QStringList commands;
    std::unique_ptr<ThreatPageModel> model;
    explicit Screen(QList<ThreatFinding> f, bool clam = false) : findings(std::move(f)) {
        ThreatPageModel::Options o;
        o.scan = [this] { return findings; };
        o.run = [this](const QString& path, const QStringList& args) {
            // Path and arguments are joined with single spaces, so a test compares one plain
            // string per command, in the order they were run. An argument that itself holds a
            // space would look like two.
            commands << (QStringList{path} + args).join(' ');
            Platform::ToolResult r;
            // Each command reports that it started and ended with 0, so the tests here see the
            // model's path for commands that work.
            r.started = true;
            r.exitCode = 0;
            return r;
        };
        // A fixed size lets findings name paths that don't exist on the disk.
        o.size = [](const QString&) { return qint64(1500); };
        o.home = QDir::homePath();
        o.clamInstalled = clam;
        model = std::make_unique<ThreatPageModel>(o);
    }
    // The scan may end after the call returns, so this waits for both flags: scanned alone could
    // still be true from an earlier scan. A failed ASSERT leaves this helper, not the test that
    // called it.
    void scan() {
        model->scan();
        ASSERT_TRUE(Wait::until([&] { return model->scanned() && !model->scanning(); }));
    }
    // Waits for the title because the prompt may come up later than the request. Use it just for
    // rows that are expected to get a prompt: for others it runs into the timeout and fails.
    void askAbout(int row) {
        model->requestRemove(row);
        ASSERT_TRUE(Wait::until([&] { return !model->confirmTitle().isEmpty(); }));
    }
};

// The fifth field is true exactly when a path is given, so a finding made from a title and
// severity alone has nothing to move.
ThreatFinding finding(const QString& title, Sev s, const QString& path = {}, const QString& unit = {}) {
    return {title, path, "because", s, !path.isEmpty(), unit};
}

TEST(ThreatScreenTest, SummaryCountsWithTheirPlurals) {
    Screen none({});
    none.scan();
    EXPECT_EQ(none.model->headline(), "No adware or suspicious items found");
    // Zero takes the plural, and an empty scan still gets a detail line.
    EXPECT_EQ(none.model->detailLine(), "0 items to review.");
    // The headline counts adware and suspicious findings, the detail line review and info ones:
    // here 1 and 2. The true argument adds the ClamAV sentence.
    Screen some({finding("a", Sev::adware), finding("b", Sev::review), finding("c", Sev::info)}, true);
    some.scan();
    EXPECT_EQ(some.model->headline(), "1 suspicious item found");
    EXPECT_EQ(some.model->detailLine(), "2 items to review. ClamAV is installed too.");
    // The counts swap sides, 2 serious and 1 other, so each line is checked in both singular and
    // plural.
    Screen two({finding("a", Sev::adware), finding("b", Sev::suspicious), finding("c", Sev::info)});
    two.scan();
    EXPECT_EQ(two.model->headline(), "2 suspicious items found");
    EXPECT_EQ(two.model->detailLine(), "1 item to review.");
    Screen onlySerious({finding("a", Sev::suspicious)});
    onlySerious.scan();
    EXPECT_EQ(onlySerious.model->headline(), "1 suspicious item found");
    // With something serious found and nothing else to review, the detail line is empty rather
    // than "0 items to review."
    EXPECT_EQ(onlySerious.model->detailLine(), "");
}

TEST(ThreatScreenTest, CancelKeepsTheListAndAConfirmedMoveStopsTheUnit) {
    const QString unitFile = home(".config/systemd/user/evil.service");
    // The unit file has to be real: the test follows it from the home to the Trash.
    write(unitFile);
    const ThreatFinding evil = finding("evil.service", Sev::suspicious, unitFile, "evil.service");
    Screen s({evil, finding("other", Sev::review), evil}); // the same finding twice
    s.scan();
    s.askAbout(0);
    EXPECT_EQ(s.model->confirmTitle(), "Move \u201cevil.service\u201d to the Trash?");
    s.model->cancelRemove();
    EXPECT_TRUE(s.model->confirmTitle().isEmpty());
    // Cancelling leaves the three rows, the duplicate included, and sets no message, so nothing
    // tells the user of a move that didn't happen.
    EXPECT_EQ(s.model->rawFindings().size(), 3);
    EXPECT_TRUE(s.model->message().isEmpty());
    EXPECT_TRUE(QFile::exists(unitFile));

    // Row 2 is the second copy of the finding. Confirming it must also clear row 0, as both stand
    // for the one file that is now gone; only "other" stays.
    s.askAbout(2);
    s.model->confirmRemove();
    // The message marks the end of the move, so the file, the commands and the list are checked
    // only after it.
    ASSERT_TRUE(Wait::until([&] { return !s.model->message().isEmpty(); }));
    EXPECT_EQ(s.model->message(),
              "Moved to the Trash. Restart your computer to make sure it's no longer running.");
    EXPECT_FALSE(QFile::exists(unitFile));
    EXPECT_TRUE(QFile::exists(trashed("evil.service")));
    // The unit is stopped first, then systemd rereads its unit files. The "--" ends the options,
    // so what follows can only be read as a unit name. The list is compared whole: an extra
    // command or another order fails.
    EXPECT_EQ(s.commands, (QStringList{"/usr/bin/systemctl --user stop -- evil.service",
                                       "/usr/bin/systemctl --user daemon-reload"}));
    ASSERT_EQ(s.model->rawFindings().size(), 1);
    EXPECT_EQ(s.model->rawFindings()[0].title, "other");
    s.model->dismissMessage();
    EXPECT_TRUE(s.model->message().isEmpty());
}

TEST(ThreatScreenTest, APathSwappedAfterTheScanIsRefused) {
    const QString path = home(".config/autostart/swap.desktop");
    write(path);
    Screen s({finding("swap", Sev::adware, path)});
    s.scan();
    // Order matters: the scan saw a plain file, and only then does a link take its place.
    // QFile::link takes the target first and the link's name second, and the target need not exist
    // yet.
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(home(".config/autostart/victim"), path));
    write(home(".config/autostart/victim"));
    // The prompt still comes up for the swapped path; the refusal comes on confirming.
    s.askAbout(0);
    s.model->confirmRemove();
    // Read without waiting: a refusal has to be reported by the time confirmRemove returns.
    EXPECT_EQ(s.model->message(),
              "Some items couldn't be moved to the Trash. They may be in use or protected by the system.");
    // isSymLink looks at the link itself, while QFile::exists follows links. Together they show
    // that neither the link nor its target was moved.
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(QFile::exists(home(".config/autostart/victim")));
    // A refused finding stays listed, so the user can still see it.
    EXPECT_EQ(s.model->rawFindings().size(), 1);

    // Outside the home nothing is offered, whatever the finding says.
    ThreatFinding outside = finding("etc", Sev::adware, "/etc/hostname");
    Screen o({outside});
    o.scan();
    // Calls the model directly, since askAbout would fail without a prompt. Confirming with no
    // prompt open must do nothing.
    o.model->requestRemove(0);
    o.model->confirmRemove();
    EXPECT_TRUE(QFile::exists("/etc/hostname"));
}

TEST(ThreatScreenTest, AUnitNameThatIsNotOneNeverReachesACommand) {
    // A space, a shell separator and a leading dash that could pass for an option: each makes a
    // valid file name but not a valid unit name.
    for (const char* name : {"bad name.service", "x;reboot.service", "-x.service"}) {
        const QString file = home(QString(".config/systemd/user/") + name);
        write(file);
        Screen s({finding(name, Sev::suspicious, file, name)});
        s.scan();
        s.askAbout(0);
        s.model->confirmRemove();
        ASSERT_TRUE(Wait::until([&] { return !s.model->message().isEmpty(); })) << name;
        // The bad name blocks only the commands. The file is moved all the same, and not even the
        // daemon-reload is run.
        EXPECT_FALSE(QFile::exists(file)) << name;
        EXPECT_TRUE(s.commands.isEmpty()) << name;
    }
    // An "@" is allowed, as systemd uses it for instances of a template; a slash is not, as it
    // would make the name a path.
    EXPECT_TRUE(ThreatPageModel::validUnitName("app@1.service"));
    EXPECT_FALSE(ThreatPageModel::validUnitName("a/b.service"));
}

TEST(ThreatScreenTest, PromptBeforeTheFirstScanAndAutoRun) {
    for (bool autoRun : {false, true}) {
        // The shared settings outlive each pass, so the arguments are set anew both times, and
        // before the view loads, so that it starts with them.
        Settings::shared().setArguments(autoRun ? QStringList{"app", "-autoRun", "YES"} : QStringList{"app"});
        QmlHarness qml;
        QQuickItem* root = qml.loadUrl(ModuleFiles::url("Security/ThreatView"), {900, 700});
        ASSERT_NE(root, nullptr) << qml.warnings().join('\n').toStdString();
        auto* prompt = qml.find("scanPrompt");
        auto* button = qml.find("scanButton");
        ASSERT_TRUE(prompt && button);
        if (!autoRun) {
            // Lets pending work run first, so a prompt that hides itself shortly after loading is
            // caught too.
            qml.settle();
            EXPECT_TRUE(prompt->isVisible());
            EXPECT_EQ(button->property("text").toString(), "Scan Now");
        } else {
            // Checked right after loading, with no wait: with autoRun the prompt must not show
            // even briefly.
            EXPECT_FALSE(prompt->isVisible());
            ASSERT_TRUE(
                Wait::until([&] { return button->property("text").toString() == "Scan Again"; }, 30000));
            EXPECT_TRUE(qml.find("summaryCard")->isVisible());
        }
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
    }
    // Puts the plain arguments back, or a later test in the same process would start with autoRun.
    Settings::shared().setArguments({"app"});
}
TEST(ThreatScreenTest, TheScreenAsksInItsOwnDialogAndMovesToTheTrash) {
    const QString folder = home(".config/genieo");
    // An empty folder is enough for the scan to list it, so the match rests on its path and not on
    // any contents.
    QDir().mkpath(folder);
    Settings::shared().setArguments({"app", "-autoRun", "YES"});
    QmlHarness qml;
    QQuickItem* root = qml.loadUrl(ModuleFiles::url("Security/ThreatView"), {900, 900});
    ASSERT_NE(root, nullptr) << qml.warnings().join('\n').toStdString();
    // Searches afresh on each call, because rows come and go as the list changes, and counts only
    // buttons that can be seen.
    auto visibleTrashButtons = [&] {
        QList<QQuickItem*> out;
        for (QQuickItem* b : itemsNamed(root, "trashButton"))
            if (b->isVisible()) out << b;
        return out;
    };
    ASSERT_TRUE(Wait::until([&] { return !visibleTrashButtons().isEmpty(); }, 30000));
    auto* confirm = root->findChild<QObject*>("confirmDialog");
    ASSERT_NE(confirm, nullptr);
    clickItem(qml, visibleTrashButtons().first());
    ASSERT_TRUE(Wait::until([&] { return confirm->property("visible").toBool(); }));
    // The heading also proves that the first visible button belongs to the folder made above.
    EXPECT_EQ(confirm->property("heading").toString(), "Move \u201cgenieo\u201d to the Trash?");
    // Both dialogs name their buttons alike, so visibility picks those of the open one. The search
    // starts at the window's content item, which also covers items placed outside the view's root.
    auto button = [&](const char* name) {
        for (QQuickItem* b : itemsNamed(qml.window()->contentItem(), name))
            if (b->isVisible()) return b;
        // The cast gives both returns the same type; a bare nullptr would stop the compiler from
        // deducing the lambda's result.
        return static_cast<QQuickItem*>(nullptr);
    };
    ASSERT_NE(button("dialogButton1"), nullptr);
    clickItem(qml, button("dialogButton1")); // Cancel
    ASSERT_TRUE(Wait::until([&] { return !confirm->property("visible").toBool(); }));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // After Cancel the row must still offer its button, which the second round clicks.
    EXPECT_FALSE(visibleTrashButtons().isEmpty());

    clickItem(qml, visibleTrashButtons().first());
    ASSERT_TRUE(Wait::until([&] { return confirm->property("visible").toBool(); }));
    clickItem(qml, button("dialogButton0")); // Move to Trash
    auto* notice = root->findChild<QObject*>("messageDialog");
    ASSERT_TRUE(Wait::until([&] { return notice->property("visible").toBool(); }));
    EXPECT_FALSE(QFileInfo::exists(folder));
    // The folder arrives in the Trash as a folder under its own name.
    EXPECT_TRUE(QFileInfo(trashed("genieo")).isDir());
    EXPECT_TRUE(visibleTrashButtons().isEmpty());
    clickItem(qml, button("dialogButton0")); // OK
    ASSERT_TRUE(Wait::until([&] { return !notice->property("visible").toBool(); }));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
    Settings::shared().setArguments({"app"});
}
} // namespace
