// FanControl: stored settings, the entries a push sends, the push cycle and its one release,
// another program's hold, and a fixed speed held end to end by the helper in a dry run.
#include "Core/Fans/FanControl.h"
#include "Core/Base/Settings.h"
#include "Core/Monitor/SensorReader.h"
#include "Platform/SMC/SMCKeys.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/Wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>

#ifndef RURODIDA_FANHELPER_EXE
#define RURODIDA_FANHELPER_EXE ""
#endif

namespace {

namespace Keys = Platform::SMCKeys;
namespace FanField = Platform::SMCKeys::Fan;
QString smcFanKey(int fan, const char* field) {
    return Keys::fanKey(fan, field);
}

// Stands in for the helper's socket: records every request and answers when told to.
struct Helper {
    std::mutex lock;
    QList<QJsonObject> requests;
    bool answers = true;

    FanControl::Sender sender() {
        return [this](const QJsonObject& r) -> std::optional<QJsonObject> {
            std::lock_guard g(lock);
            requests.append(r);
            if (!answers) return std::nullopt;
            return QJsonObject{{"ok", true}, {"version", 1}};
        };
    }
    QList<QJsonObject> taken() {
        std::lock_guard g(lock);
        return requests;
    }
    int count(const QString& cmd) {
        int n = 0;
        for (const QJsonObject& r : taken())
            n += r.value("cmd").toString() == cmd;
        return n;
    }
};

Fan fan(int id, double min = 1200, double max = 6000) {
    Fan f;
    f.id = id;
    f.rpm = min;
    f.min = min;
    f.max = max;
    return f;
}

FanSetting fixedAt(double rpm) {
    FanSetting s;
    s.mode = "fixed";
    s.rpm = rpm;
    return s;
}

class FanControlTest : public ::testing::Test {
protected:
    FanControl::Options options() {
        FanControl::Options o;
        o.settings = &settings;
        o.sensors = [this] { return snapshot; };
        o.send = helper.sender();
        o.smcRead = [this](const char* key, double* out) {
            auto it = smc.constFind(QString::fromLatin1(key));
            if (it == smc.constEnd()) return false;
            *out = *it;
            return true;
        };
        o.beginActivity = [this] {
            ++activities;
            return std::shared_ptr<void>(new int(0), [this](int* p) {
                --activities;
                delete p;
            });
        };
        o.installRoot = dir.path();
        o.pushIntervalMs = 60000;
        return o;
    }

    QTemporaryDir dir;
    Settings settings{dir.path() + "/settings.json"};
    SensorSnapshot snapshot;
    QMap<QString, double> smc;
    Helper helper;
    int activities = 0;
};

TEST_F(FanControlTest, CurveFollowsTheProcessorBetweenItsThresholds) {
    FanSetting curve;
    curve.mode = "curve";
    struct Case {
        std::optional<double> temp;
        double low, high, rpm;
    };
    for (const Case& c : {Case{65, 50, 80, 3600}, Case{40, 50, 80, 1200}, Case{95, 50, 80, 6000},
                          Case{std::nullopt, 50, 80, 1200}, Case{60, 80, 80, 6000}}) {
        curve.low = c.low;
        curve.high = c.high;
        FanControl fans(options());
        fans.update(0, curve);
        snapshot.fans = {fan(0)};
        snapshot.cpuTemp = c.temp;
        const QJsonArray e = fans.entries(snapshot);
        ASSERT_EQ(e.size(), 1);
        EXPECT_EQ(e[0].toObject().value("mode").toString(), "fixed");
        EXPECT_DOUBLE_EQ(e[0].toObject().value("rpm").toDouble(), c.rpm)
            << c.temp.value_or(-1) << " " << c.low;
    }
}

// A fan that reports no limits is left to the system whatever its stored mode: no speed is made up.
TEST_F(FanControlTest, AFanWithoutLimitsStaysAutomatic) {
    FanControl fans(options());
    for (const char* mode : {"fixed", "curve"}) {
        SCOPED_TRACE(mode);
        FanSetting s;
        s.mode = mode;
        s.rpm = 3000;
        fans.update(0, s);
        snapshot.fans = {fan(0, 0, 0)};
        snapshot.cpuTemp = 70;
        const QJsonArray e = fans.entries(snapshot);
        ASSERT_EQ(e.size(), 1);
        EXPECT_EQ(e[0].toObject().value("mode").toString(), "auto");
    }
}

TEST_F(FanControlTest, NoStoredSettingsSendNothingAtLaunch) {
    FanControl fans(options());
    EXPECT_FALSE(fans.isControlling());
    EXPECT_EQ(fans.setting(3), FanSetting{});
    ASSERT_TRUE(Wait::idle());
    EXPECT_TRUE(helper.taken().isEmpty());
}

TEST_F(FanControlTest, UpdatingAFarFanFillsTheGapWithDefaultsAndIsKept) {
    {
        FanControl fans(options());
        fans.update(0, fixedAt(2000));
        fans.update(1, FanSetting{});
        fans.update(3, fixedAt(3000));
        ASSERT_EQ(fans.settings().size(), 4);
        EXPECT_EQ(fans.settings()[2], FanSetting{});
        EXPECT_EQ(fans.settings()[3], fixedAt(3000));
    }
    FanControl again(options());
    EXPECT_EQ(again.settings().size(), 4);
    EXPECT_EQ(again.setting(3), fixedAt(3000));
    EXPECT_TRUE(again.isControlling());

    // One entry without its speed makes the stored list unreadable: every fan starts automatic.
    QVariantList stored = settings.list(SettingKey::fansSettings);
    stored.append(QVariantMap{{"mode", "fixed"}, {"low", 50}, {"high", 80}});
    settings.set(SettingKey::fansSettings, stored);
    FanControl broken(options());
    EXPECT_TRUE(broken.settings().isEmpty());
    EXPECT_FALSE(broken.isControlling());
}

TEST_F(FanControlTest, FansWithAGapKeepTheirOwnNumbers) {
    snapshot.fans = {fan(0), fan(2, 1000, 5000)};
    smc = {{smcFanKey(0, FanField::kMode), 0}, {smcFanKey(2, FanField::kMode), 1}};
    FanControl fans(options());
    fans.update(2, fixedAt(3000));
    ASSERT_TRUE(Wait::until([&] { return helper.count("state") == 1; }));
    const QJsonArray sent = helper.taken().first().value("fans").toArray();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].toObject(), (QJsonObject{{"mode", "auto"}, {"rpm", 0}}));
    EXPECT_EQ(sent[1].toObject(), (QJsonObject{{"mode", "auto"}, {"rpm", 0}}));
    EXPECT_EQ(sent[2].toObject(), (QJsonObject{{"mode", "fixed"}, {"rpm", 3000}}));
    EXPECT_EQ(fans.settings().size(), 3);
    // Fan 2's own mode key is read, and it is ours while the helper answers.
    ASSERT_TRUE(Wait::until([&] { return fans.helperReachable(); }));
    EXPECT_FALSE(fans.controlledByAnotherApp(2));
    EXPECT_FALSE(fans.controlledByAnotherApp(0));
}

TEST_F(FanControlTest, ThePushCycleRunsOnlyWhileControllingAndEndsWithOneRelease) {
    snapshot.fans = {fan(0), fan(1)};
    FanControl fans(options());
    fans.update(0, fixedAt(2000));
    EXPECT_TRUE(fans.pushTimerActive());
    EXPECT_EQ(activities, 1);
    // A drag's many steps ride on the next tick instead of each sending a state of its own.
    fans.update(0, fixedAt(2100));
    fans.update(0, fixedAt(2200));
    fans.update(1, fixedAt(3000));
    ASSERT_TRUE(Wait::idle());
    EXPECT_EQ(helper.count("state"), 1);

    fans.update(1, FanSetting{});
    fans.update(0, FanSetting{});
    EXPECT_FALSE(fans.pushTimerActive());
    EXPECT_EQ(activities, 0);
    ASSERT_TRUE(Wait::until([&] { return helper.count("auto") >= 1; }));
    ASSERT_TRUE(Wait::idle());
    EXPECT_EQ(helper.count("auto"), 1);
    EXPECT_EQ(helper.count("state"), 1);
}

TEST_F(FanControlTest, TheTimerPushesTheWholeStateOnEveryTick) {
    snapshot.fans = {fan(0)};
    FanControl::Options o = options();
    o.pushIntervalMs = 40;
    FanControl fans(o);
    fans.update(0, fixedAt(2000));
    fans.update(0, fixedAt(2500));
    ASSERT_TRUE(Wait::until([&] { return helper.count("state") >= 3; }));
    const QJsonObject last = helper.taken().last();
    EXPECT_EQ(last.value("fans").toArray()[0].toObject().value("rpm").toDouble(), 2500);
}

TEST_F(FanControlTest, ResetAllReturnsEveryFanToAutomatic) {
    snapshot.fans = {fan(0), fan(1)};
    FanControl fans(options());
    fans.update(0, fixedAt(2000));
    FanSetting curve;
    curve.mode = "curve";
    fans.update(1, curve);
    fans.resetAll();
    EXPECT_EQ(fans.settings(), (QList<FanSetting>{FanSetting{}, FanSetting{}}));
    EXPECT_FALSE(fans.isControlling());
    EXPECT_FALSE(fans.pushTimerActive());
    ASSERT_TRUE(Wait::until([&] { return helper.count("auto") == 1; }));
    FanControl again(options());
    EXPECT_FALSE(again.isControlling());
}

TEST_F(FanControlTest, AHelperThatDoesNotAnswerIsExplained) {
    snapshot.fans = {fan(0)};
    helper.answers = false;
    FanControl fans(options());
    fans.update(0, fixedAt(2000));
    ASSERT_TRUE(Wait::until([&] { return fans.message().has_value(); }));
    EXPECT_EQ(*fans.message(),
              "Install the fan helper first — without it, the system keeps controlling the fans.");
    EXPECT_FALSE(fans.helperReachable());

    // Installed but silent; the next answer clears the note.
    QDir(dir.path()).mkpath("usr/local/libexec/rurodida");
    QDir(dir.path()).mkpath("etc/systemd/system");
    writeFixture(dir.path() + "/usr/local/libexec/rurodida/RurodidaFanHelper");
    EXPECT_FALSE(fans.helperInstalled()); // one of the two files alone is no installation
    writeFixture(dir.path() + "/etc/systemd/system/rurodida-fan-helper.service");
    EXPECT_TRUE(fans.helperInstalled());
    fans.update(0, FanSetting{});
    fans.update(0, fixedAt(2000));
    ASSERT_TRUE(
        Wait::until([&] { return fans.message() && fans.message()->startsWith("The fan helper isn't"); }));
    helper.answers = true;
    fans.refreshStatus();
    ASSERT_TRUE(Wait::until([&] { return fans.helperReachable(); }));
    EXPECT_TRUE(fans.message().has_value()); // a status probe leaves the note alone
    fans.update(0, FanSetting{});
    fans.update(0, fixedAt(2100));
    ASSERT_TRUE(Wait::until([&] { return !fans.message().has_value(); }));
}

TEST_F(FanControlTest, AnotherProgramHoldsAFanWeDoNotWantOrCannotReach) {
    snapshot.fans = {fan(0), fan(1)};
    FanControl fans(options());
    struct Case {
        std::optional<double> modeKey;
        bool wantFixed, reachable, expected;
    };
    for (const Case& c :
         {Case{std::nullopt, false, false, false}, Case{0, false, false, false}, Case{1, false, true, true},
          Case{1, true, false, true}, Case{1, true, true, false}}) {
        smc.clear();
        if (c.modeKey) smc[smcFanKey(0, FanField::kMode)] = *c.modeKey;
        helper.answers = c.reachable;
        fans.update(0, c.wantFixed ? fixedAt(2000) : FanSetting{});
        fans.refreshStatus();
        ASSERT_TRUE(Wait::until([&] { return fans.helperReachable() == c.reachable; }));
        ASSERT_TRUE(Wait::idle());
        EXPECT_EQ(fans.controlledByAnotherApp(0), c.expected)
            << c.modeKey.value_or(-1) << c.wantFixed << c.reachable;
    }
}

TEST_F(FanControlTest, QuitReleasesAtOnceAndKeepsTheSettings) {
    snapshot.fans = {fan(0)};
    {
        FanControl fans(options());
        fans.update(0, fixedAt(2000));
        fans.releaseNow();
        EXPECT_EQ(helper.count("auto"), 1); // sent before releaseNow returned
        EXPECT_FALSE(fans.pushTimerActive());
        EXPECT_EQ(activities, 0);
    }
    FanControl relaunched(options());
    EXPECT_EQ(relaunched.setting(0), fixedAt(2000));
    relaunched.sync();
    ASSERT_TRUE(Wait::until([&] { return helper.count("state") == 2; }));
}

// The built helper in a dry run with the laptop's key table: a fixed speed chosen here is held,
// and automatic gives the fan back.
TEST_F(FanControlTest, AFixedSpeedIsHeldByTheHelperAndReleasedAgain) {
    const QString exe = qEnvironmentVariable("RURODIDA_FANHELPER", RURODIDA_FANHELPER_EXE);
    if (exe.isEmpty()) GTEST_SKIP() << "the helper's path is not known";
    const QString socket = dir.path() + "/fan.sock";
    QProcess helperProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RURODIDA_SMC_TABLE", fixture("smc/laptop.json"));
    env.insert("RURODIDA_FAN_SOCKET", socket);
    env.insert("RURODIDA_FAN_DRYRUN", "1");
    helperProcess.setProcessEnvironment(env);
    helperProcess.start(exe, {});
    ASSERT_TRUE(helperProcess.waitForStarted(5000));
    ASSERT_TRUE(Wait::until(
        [&] {
            return FanHelperLink::send({{"cmd", "status"}}, socket).has_value();
        },
        5000));

    FanControl::Options o = options();
    o.send = [socket](const QJsonObject& r) { return FanHelperLink::send(r, socket); };
    snapshot.fans = {fan(0, 1200, 5200), fan(1, 1200, 5400)};
    FanControl fans(o);
    QByteArray out;
    auto lines = [&] {
        helperProcess.waitForReadyRead(20);
        out += helperProcess.readAllStandardOutput();
        return QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
    };
    fans.update(0, fixedAt(3000));
    ASSERT_TRUE(Wait::until([&] { return lines().size() >= 2; }, 5000));
    EXPECT_EQ(lines(), (QStringList{"write F0Md = 1.0", "write F0Tg = 3000.0"}));
    EXPECT_TRUE(Wait::until([&] { return fans.helperReachable(); }));

    fans.update(0, FanSetting{});
    ASSERT_TRUE(Wait::until([&] { return lines().size() >= 3; }, 5000));
    EXPECT_EQ(lines().value(2), "write F0Md = 0.0");
    helperProcess.terminate();
    helperProcess.waitForFinished(5000);
}

} // namespace
