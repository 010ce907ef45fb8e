// The fan helper's installation and removal, run for real against a temporary install root with
// a plain shell in place of the password prompt: the files and their modes, the unit, a copy
// that is not the built helper, and outside paths that reach the script intact.
#include "Core/Base/Settings.h"
#include "Core/Fans/FanControl.h"
#include "Core/Monitor/SensorReader.h"
#include "Platform/Desktop/FanHelperPaths.h"
#include "Platform/Desktop/FanHelperScripts.h"
#include "Tests/Support/Fixtures.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace P = Platform::FanHelperPaths;

struct Outcome {
    bool done = false;
    bool ok = false;
    QString message;
};

class FanHelperInstall : public ::testing::Test {
protected:
    void SetUp() override {
        // Outside values with a quote, a newline and shell syntax, in both the shipped helper's
        // folder and the install root.
        const QString odd = QStringLiteral("it's\n$(touch pwned) `x`");
        ASSERT_TRUE(QDir(dir.path()).mkpath("app " + odd));
        root = dir.path() + "/root " + odd;
        ASSERT_TRUE(QDir().mkpath(root));
        shipped = dir.path() + "/app " + odd + "/RurodidaFanHelper";
        QFile f(shipped);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        digest = QString::fromLatin1(
            QCryptographicHash::hash("#!/bin/sh\nexit 0\n", QCryptographicHash::Sha256).toHex());
    }

    FanControl::Options options() {
        FanControl::Options o;
        o.settings = &settings;
        o.sensors = [] { return SensorSnapshot{}; };
        o.send = [this](const QJsonObject& r) -> std::optional<QJsonObject> {
            if (r.value("cmd") == "auto") ++autos;
            if (!answers) return std::nullopt;
            return QJsonObject{{"ok", true}};
        };
        o.smcRead = [](const char*, double*) { return false; };
        o.beginActivity = [] { return std::shared_ptr<void>(); };
        o.installRoot = root;
        o.elevation = {"/usr/bin/env"};
        o.helperCandidates = {shipped};
        o.digest = digest;
        o.answerWaitMs = 0;
        return o;
    }

    Outcome run(FanControl& fans, bool install) {
        Outcome out;
        auto done = [&out](bool ok, const QString& m) { out = {true, ok, m}; };
        install ? fans.install(done) : fans.uninstall(done);
        QElapsedTimer t;
        t.start();
        while (!out.done && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return out;
    }

    QString installed() const { return root + P::kInstalledHelper; }
    QString unit() const { return root + P::kUnitFile; }

    QTemporaryDir dir;
    Settings settings{dir.path() + "/settings.json"};
    QString root, shipped, digest;
    bool answers = true;
    int autos = 0;
};

TEST_F(FanHelperInstall, InstallsTheCheckedCopyAndItsUnitAndRemovesThemAgain) {
    FanControl fans(options());
    EXPECT_FALSE(fans.helperInstalled());
    const Outcome in = run(fans, true);
    ASSERT_TRUE(in.done);
    EXPECT_TRUE(in.ok);
    EXPECT_EQ(in.message, "Fan helper installed.");
    EXPECT_TRUE(fans.helperInstalled());
    EXPECT_TRUE(fans.helperReachable());

    QFile copy(installed());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "#!/bin/sh\nexit 0\n");
    EXPECT_EQ(QFileInfo(installed()).permissions() & 0x7777, QFile::Permissions(0x7755));
    EXPECT_EQ(QFileInfo(unit()).permissions() & 0x7777, QFile::Permissions(0x6644));
    QFile unitFile(unit());
    ASSERT_TRUE(unitFile.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(unitFile.readAll());
    EXPECT_EQ(text, Platform::FanHelperScripts::unitText());
    EXPECT_TRUE(text.contains("ExecStart=/usr/local/libexec/rurodida/RurodidaFanHelper\n"));
    EXPECT_TRUE(text.contains("Environment=RURODIDA_FAN_SOCKET=/run/rurodida-fan-helper.sock\n"));
    EXPECT_TRUE(text.contains("Restart=always\n"));
    // No stray temporary copies are left beside the installed files, and nothing ran from the
    // outside text.
    EXPECT_EQ(QDir(root + P::kInstalledHelperDir).entryList(QDir::Files | QDir::Hidden),
              QStringList{"RurodidaFanHelper"});
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + "/pwned"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/pwned"));

    // Removal takes the socket and the helper's state file with it.
    QDir(root).mkpath("run");
    for (const char* leftover : {P::kSocket, P::kStateFile})
        writeFixture(root + leftover);
    FanSetting fixed;
    fixed.mode = "fixed";
    fixed.rpm = 2000;
    fans.update(0, fixed);
    const Outcome out = run(fans, false);
    ASSERT_TRUE(out.done);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.message, "Fan helper removed. The system controls the fans.");
    EXPECT_FALSE(fans.helperInstalled());
    EXPECT_FALSE(fans.helperReachable());
    EXPECT_FALSE(fans.isControlling());
    for (const QString& gone : {installed(), unit(), root + P::kSocket, root + P::kStateFile})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root + P::kInstalledHelperDir));
    EXPECT_GE(autos, 2); // the reset's own release, then the one before the removal
}

TEST_F(FanHelperInstall, ACopyThatIsNotTheBuiltHelperIsRefused) {
    FanControl::Options o = options();
    o.digest = QString(64, '0');
    FanControl fans(o);
    const Outcome in = run(fans, true);
    ASSERT_TRUE(in.done);
    EXPECT_FALSE(in.ok);
    EXPECT_EQ(in.message,
              "This copy of the fan helper isn't the one Rurodida was built with — nothing was installed.");
    EXPECT_FALSE(QFileInfo::exists(installed()));
    EXPECT_FALSE(QFileInfo::exists(unit()));
    EXPECT_TRUE(QDir(root + P::kInstalledHelperDir).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(FanHelperInstall, EachFailureSaysWhatWasLeftBehind) {
    struct Case {
        QStringList elevation;
        bool answers;
        bool ok;
        QString message;
    };
    for (const Case& c : {
             Case{{"/bin/false"}, true, false, "Cancelled — nothing was installed."},
             // No pkexec at all, and a pkexec that found no agent to ask with (its status 127).
             Case{{dir.path() + "/no-pkexec"},
                  true,
                  false,
                  "Nothing was installed. The administrator prompt (pkexec) isn't installed. Install the "
                  "pkexec package and try again."},
             Case{{"/bin/sh", "-c", "exit 127"},
                  true,
                  false,
                  "Nothing was installed. No administrator prompt could be shown: pkexec found no "
                  "authentication agent, or the system refused."},
             Case{{"/usr/bin/env"},
                  false,
                  false,
                  "Installed, but it isn't answering yet — try again in a moment."},
         }) {
        FanControl::Options o = options();
        o.elevation = c.elevation;
        answers = c.answers;
        FanControl fans(o);
        const Outcome in = run(fans, true);
        ASSERT_TRUE(in.done);
        EXPECT_EQ(in.ok, c.ok);
        EXPECT_EQ(in.message, c.message);
    }

    // No shipped helper: said at once, without asking for a password.
    FanControl::Options o = options();
    o.helperCandidates = {dir.path() + "/absent/RurodidaFanHelper"};
    o.elevation = {dir.path() + "/never-run"};
    FanControl fans(o);
    Outcome missing;
    fans.install([&](bool ok, const QString& m) { missing = {true, ok, m}; });
    EXPECT_TRUE(missing.done);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message, "The fan helper is missing from this copy of Rurodida.");

    FanControl::Options cancel = options();
    cancel.elevation = {"/bin/false"};
    FanControl removing(cancel);
    const Outcome out = run(removing, false);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, "Cancelled.");

    FanControl::Options noPrompt = options();
    noPrompt.elevation = {dir.path() + "/no-pkexec"};
    FanControl unprompted(noPrompt);
    const Outcome none = run(unprompted, false);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message,
              "Nothing was removed. The administrator prompt (pkexec) isn't installed. Install the "
              "pkexec package and try again.");
}

TEST_F(FanHelperInstall, TheCopyIsRunnableOnlyOnceItsDigestMatched) {
    // Root makes the copy in its own folder; until the digest is checked no one else may read or
    // run it, so the only mode change that opens it up follows the comparison.
    const QString s = Platform::FanHelperScripts::installScript();
    const qsizetype compared = s.indexOf("[ \"$sum\" != \"$digest\" ]");
    const qsizetype opened = s.indexOf("chmod 0755 \"$tmp\"");
    ASSERT_GE(compared, 0);
    ASSERT_GE(opened, 0);
    EXPECT_GT(opened, compared);
    EXPECT_EQ(s.count("chmod 0755 \"$tmp\""), 1);
}

TEST_F(FanHelperInstall, TheEnvironmentMovesNoInstallation) {
    qputenv("RURODIDA_INSTALL_ROOT", root.toUtf8());
    EXPECT_TRUE(FanControl::Options{}.installRoot.isEmpty());
    qunsetenv("RURODIDA_INSTALL_ROOT");
}

} // namespace
