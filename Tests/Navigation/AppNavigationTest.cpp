#include "Core/Navigation/AppNavigation.h"
#include "Core/Base/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
// Records what the routing asked of the shell, one line per request.
struct FakeShell : ShellActions {
    QStringList calls;
    // The answer hasCheckupReport() gives; a plain checkup link starts a run only while this is
    // false.
    bool report = false;
    // A call without a section is logged as "showMain -", which keeps it apart from one that names
    // a section, such as "showMain ssd".
    void showMain(std::optional<Section> s) override {
        calls << "showMain " + (s ? s->caseName() : QString("-"));
    }
    void setSection(Section s) override { calls << "section " + s.caseName(); }
    void scan(const QString& path) override { calls << "scan " + path; }
    void runCheckup() override { calls << "runCheckup"; }
    void runCheckupFromLink() override { calls << "runCheckupFromLink"; }
    // A question rather than a request, so it is not logged and the expected lists need no line
    // for it.
    bool hasCheckupReport() const override { return report; }
    void startSnapshot(const QString& path) override { calls << "snapshot " + path; }
    void openPopoverLater() override { calls << "popover"; }
};

// Runs a startup with the given arguments on top of stored settings and returns what the shell was
// asked. The folder is declared before the Settings object, so it is removed only after that
// object is gone.
QStringList route(const QStringList& args, const QVariantMap& stored = {}) {
    QTemporaryDir dir;
    Settings st(dir.filePath("settings.json"));
    for (auto it = stored.begin(); it != stored.end(); ++it)
        st.set(it.key(), it.value());
    // The program name goes first, as in a real argument list, so the options under test start at
    // the second entry.
    st.setArguments(QStringList{"Rurodida"} + args);
    FakeShell shell;
    LaunchRouting::handleArguments(st, shell);
    return shell.calls;
}

QStringList link(const QString& url, bool report = false) {
    FakeShell shell;
    shell.report = report;
    LaunchRouting::handleURL(url, shell);
    return shell.calls;
}
} // namespace

// Assigning the section already shown still emits the signal, while an unknown name emits nothing
// and leaves the section alone. Hence two signals from three calls, with "ssd" kept at the end.
TEST(AppNavigation, StartsOnOverviewAndAnnouncesEveryAssignment) {
    AppNavigation nav;
    EXPECT_EQ(nav.section(), Section(Section::overview));
    QSignalSpy spy(&nav, &AppNavigation::sectionChanged);
    nav.setSection(Section::overview);
    nav.setSectionName("ssd");
    nav.setSectionName("nothing");
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(nav.sectionName(), "ssd");
}

// Sections are applied first, launch.section before section, and the way to appear comes last: a
// snapshot wins over the popover, and either replaces the main window. With trayOnly alone, no
// window is asked for. The section option takes a case name or a title in any letter case,
// percent-encoded or not, but launch.section needs the title's exact case. An unknown section is
// dropped and the window still opens.
TEST(LaunchRouting, Arguments) {
    struct Case {
        QStringList args;
        QVariantMap stored;
        QStringList want;
    } cases[] = {
        {{}, {}, {"showMain -"}},
        {{"-section", "CPU & Memory"}, {}, {"section performance", "showMain -"}},
        {{"-section", "cpu%20%26%20memory"}, {}, {"section performance", "showMain -"}},
        {{"-section", "PERFORMANCE"}, {}, {"section performance", "showMain -"}},
        {{"-section", "monitor"}, {}, {"showMain -"}},
        {{"-launch.section", "CPU & Memory"}, {}, {"section performance", "showMain -"}},
        {{"-launch.section", "cpu & memory"}, {}, {"showMain -"}},
        {{"-launch.section", "Battery", "-section", "storage"},
         {},
         {"section battery", "section storage", "showMain -"}},
        {{}, {{"launch.section", "Battery"}}, {"section battery", "showMain -"}},
        {{"-scan", "~/Music"}, {}, {"scan " + QDir::homePath() + "/Music", "showMain -"}},
        {{"-runCheckup", "YES"}, {}, {"runCheckup", "showMain -"}},
        {{"-runCheckup", "NO"}, {}, {"showMain -"}},
        {{"-openPopover", "1"}, {}, {"popover"}},
        {{"-snapshot", "/tmp/a.png", "-openPopover", "1"}, {}, {"snapshot /tmp/a.png"}},
        {{"-trayOnly", "YES", "-section", "storage"}, {}, {"section storage"}},
        {{"-openPopover", "1", "-trayOnly", "1"}, {}, {"popover"}},
        {{"-section", "storage", "-snapshot", "s.png"}, {}, {"section storage", "snapshot s.png"}},
        // Keys that act at launch never come from stored settings.
        {{},
         {{"snapshot", "/tmp/x.png"},
          {"openPopover", true},
          {"scan", "/"},
          {"runCheckup", true},
          {"trayOnly", true}},
         {"showMain -"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(route(c.args, c.stored), c.want) << c.args.join(' ').toStdString();
}

// The scheme matches in any letter case, but the two slashes are required. Only the exact query
// "run" forces a checkup when a report exists; "runs" does not. A link that names no known section
// asks for nothing, not even the window.
TEST(LaunchRouting, Links) {
    struct Case {
        const char* url;
        bool report;
        QStringList want;
    } cases[] = {
        {"rurodida://clean", false, {"showMain cleanup"}},
        {"rurodida://clean/anything?x", false, {"showMain cleanup"}},
        {"rurodida://checkup", false, {"showMain checkup", "runCheckupFromLink"}},
        {"rurodida://checkup", true, {"showMain checkup"}},
        {"rurodida://checkup?run", true, {"showMain checkup", "runCheckupFromLink"}},
        {"rurodida://checkup?runs", true, {"showMain checkup"}},
        {"rurodida://open/ssd", false, {"showMain ssd"}},
        {"rurodida://open/SSD%20Health", false, {"showMain ssd"}},
        {"rurodida://SSD%20Health", false, {"showMain ssd"}},
        {"rurodida://open", false, {}},
        {"rurodida://open/", false, {}},
        {"rurodida://open/nothing", false, {}},
        {"rurodida://storage", false, {"showMain storage"}},
        {"rurodida://monitor", false, {}},
        {"rurodida:storage", false, {}},
        {"RURODIDA://storage", false, {"showMain storage"}},
        {"RURODIDA://open/ssd", false, {"showMain ssd"}},
        {"Rurodida://clean", false, {"showMain cleanup"}},
        {"https://storage", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(link(c.url, c.report), c.want) << c.url;
}

// Links are followed in order, each with its own showMain. Without links, section wins over
// launch.section and is passed to showMain itself, not sent as a separate request as at startup.
// Scan, checkup and snapshot options are ignored here, leaving a plain showMain.
TEST(LaunchRouting, HandOffOnlyNavigates) {
    struct Case {
        QStringList argv;
        QStringList want;
    } cases[] = {
        {{"Rurodida"}, {"showMain -"}},
        {{"Rurodida", "rurodida://open/ssd", "rurodida://battery"}, {"showMain ssd", "showMain battery"}},
        {{"Rurodida", "RURODIDA://open/ssd"}, {"showMain ssd"}},
        {{"Rurodida", "-section", "storage", "-launch.section", "Battery"}, {"showMain storage"}},
        {{"Rurodida", "-launch.section", "Battery"}, {"showMain battery"}},
        {{"Rurodida", "-scan", "/", "-runCheckup", "1", "-snapshot", "/tmp/x.png"}, {"showMain -"}},
    };
    for (const auto& c : cases) {
        FakeShell shell;
        LaunchRouting::handleHandOff(c.argv, shell);
        EXPECT_EQ(shell.calls, c.want) << c.argv.join(' ').toStdString();
    }
}
