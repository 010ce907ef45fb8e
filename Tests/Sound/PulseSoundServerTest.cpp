// The sound engines over a real sound server of the test's own: its devices as pactl lists them,
// the controls as the server applies them, and per-app holds that leave no lowered level behind.
#include "Platform/Desktop/PulseSoundServer.h"
#include "Core/Base/Settings.h"
#include "Core/Sound/AppVolumes.h"
#include "Core/Sound/AudioDevices.h"
#include "Platform/Desktop/DesktopEntries.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/PrivateSoundServer.h"
#include "Tests/Support/Wait.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// The raw value for 100 %: 13107 is about 0.2 of it and 52429 about 0.8.
constexpr double kNorm = 65536;

// An unknown name gives an empty object, from which levels() makes an empty list. near() then says
// false on the size alone, so a poll goes on waiting for a device that is not listed yet.
QJsonObject named(const QJsonArray& list, const QString& name) {
    for (const QJsonValue& v : list)
        if (v["name"].toString() == name) return v.toObject();
    return {};
}

// Each channel's level as a fraction of the normal one, in the server's channel order.
QVector<double> levels(const QJsonObject& item) {
    QVector<double> out;
    const QJsonObject volume = item["volume"].toObject();
    // The order is fixed here because a JSON object does not keep the order of its keys. Channels
    // the device lacks are skipped, so a mono sink gives one level and a stereo one gives left,
    // then right.
    for (const QString& channel : QStringList{"mono", "front-left", "front-right"})
        if (volume.contains(channel)) out << volume[channel]["value"].toDouble() / kNorm;
    return out;
}

// Starts a private server, loads the same devices for each test and waits until the engine has
// listed them. `devices` is declared after `pulse` and so is destroyed first: the client goes
// before the server it talks to.
struct PulseSoundServerTest : ::testing::Test {
    PrivateSoundServer pulse;
    std::unique_ptr<AudioDevices> devices;

    void SetUp() override {
        ASSERT_FALSE(pulse.address.isEmpty()) << "no private sound server: pulseaudio did not start";
        // The source first, so source 0 and sink 0 both exist and their ids must differ.
        const QList<QStringList> modules = {
            {"module-null-source", "source_name=mic", "description=Microphone"},
            {"module-null-sink", "sink_name=alpha", "sink_properties=device.description=alpha"},
            {"module-null-sink", "sink_name=headset",
             "sink_properties='device.description=Headset device.bus=bluetooth'"},
            {"module-null-sink", "sink_name=zeta",
             "sink_properties='device.description=Zeta device.bus=pci'"},
            {"module-null-sink", "sink_name=mono", "channels=1", "sink_properties=device.description=Mono"},
            {"module-stream-restore"},
        };
        // The order of loading decides the numbers: alpha is the first sink loaded, and the
        // listing test expects it at index 0.
        for (const QStringList& m : modules)
            ASSERT_TRUE(pulse.pactl(QStringList{"load-module"} + m)) << m.join(' ').toStdString();
        Platform::PulseSoundServer::Options o;
        o.server = pulse.address;
        devices = std::make_unique<AudioDevices>(
            AudioDevices::Options{std::make_shared<Platform::PulseSoundServer>(o)});
        devices->start();
        // Four sinks and one source make five. The stream-restore module adds no device, and the
        // monitor that comes with each null sink is not listed.
        ASSERT_TRUE(Wait::until([&] { return devices->devices().size() == 5; }));
    }
    // Returns 0 when no device has this uid. The tests use 0 as "no device" as well, so a
    // comparison with a default also needs the device to exist, or two zeros would match.
    quint32 idOf(const QString& uid) const {
        for (const AudioDevice& d : devices->devices())
            if (d.uid == uid) return d.id;
        return 0;
    }
    QVector<double> sinkLevels(const QString& name) const { return levels(named(pulse.list("sinks"), name)); }
};

// The sizes are compared first, so an empty result never passes for a level. The tolerance of
// 0.001 is about 65 raw steps of 65536, which leaves room for the server's rounding to whole
// steps.
bool near(const QVector<double>& got, const QVector<double>& want) {
    if (got.size() != want.size()) return false;
    for (int i = 0; i < got.size(); ++i)
        if (std::abs(got[i] - want[i]) > 0.001) return false;
    return true;
}

TEST_F(PulseSoundServerTest, ListsTheServersDevicesAsPactlDoes) {
    QStringList names, transports;
    for (const AudioDevice& d : devices->devices())
        names << d.name, transports << d.transport;
    // Built-in comes first, then Bluetooth, then the virtual devices. Among those, capitals sort
    // before small letters, so alpha comes last although it was the first sink loaded.
    EXPECT_EQ(names, (QStringList{"Zeta", "Headset", "Microphone", "Mono", "alpha"}));
    // The transport follows device.bus: pci reads as Built-in and bluetooth as Bluetooth, while
    // the devices loaded without a bus read as Virtual.
    EXPECT_EQ(transports, (QStringList{"Built-in", "Bluetooth", "Virtual", "Virtual", "Virtual"}));
    // Sink 0 and source 0 are different devices with different ids; monitors are not inputs.
    EXPECT_EQ(idOf("alpha"), AudioTransport::sinkId(0));
    EXPECT_EQ(idOf("mic"), AudioTransport::sourceId(0));
    EXPECT_EQ(devices->inputs().size(), 1);
    const QJsonArray sinks = pulse.list("sinks");
    ASSERT_EQ(sinks.size(), 4);
    for (const QJsonValue& s : sinks) {
        const quint32 id = idOf(s["name"].toString());
        // Must stop the test here if the id is 0, since the next lines dereference what volume()
        // and isMuted() return for it.
        ASSERT_NE(id, 0u) << s["name"].toString().toStdString();
        EXPECT_NEAR(*devices->volume(id, true), 1.0, 1e-6);
        EXPECT_EQ(*devices->isMuted(id, true), s["mute"].toBool());
    }

    // The order of the rows matters. The microphone is made the default first, so the 0 expected
    // for alpha.monitor is a change the engine had to notice, not a value left from the start.
    const struct {
        QStringList command;
        std::function<bool()> holds;
    } defaults[] = {
        {{"set-default-source", "mic"}, [&] { return devices->defaultInput() == idOf("mic"); }},
        {{"set-default-source", "alpha.monitor"}, [&] { return devices->defaultInput() == 0; }},
        {{"set-default-sink", "headset"}, [&] { return devices->defaultOutput() == idOf("headset"); }},
    };
    for (const auto& c : defaults) {
        ASSERT_TRUE(pulse.pactl(c.command));
        EXPECT_TRUE(Wait::until(c.holds)) << c.command.join(' ').toStdString();
    }
}

TEST_F(PulseSoundServerTest, ControlsReachTheServer) {
    const quint32 alpha = idOf("alpha");
    ASSERT_TRUE(pulse.pactl({"set-sink-volume", "alpha", "13107", "52429"})); // 0.2 / 0.8
    // The volume of a device is that of its loudest channel, here 0.8 out of 0.2 and 0.8.
    ASSERT_TRUE(Wait::until([&] { return std::abs(*devices->volume(alpha, true) - 0.8f) < 0.001f; }));
    // The server's own balance is 2 × ours − 1.
    EXPECT_NEAR(*devices->balance(alpha), 0.875, 0.001);
    EXPECT_NEAR(named(pulse.list("sinks"), "alpha")["balance"].toDouble(), 0.75, 0.01);

    devices->setVolume(alpha, true, 0.5f);
    // Both channels are scaled by 0.5 / 0.8 = 0.625, so 0.2 becomes 0.125 and the balance is kept.
    EXPECT_TRUE(Wait::until([&] { return near(sinkLevels("alpha"), {0.125, 0.5}); }));
    devices->setBalance(0.25f, alpha);
    // The louder side stays at the volume of 0.5 and changes places: at balance 0.25 the right
    // channel gets 2 × 0.25 = 0.5 of the left, which is 0.25.
    EXPECT_TRUE(Wait::until([&] { return near(sinkLevels("alpha"), {0.5, 0.25}); }));
    // The server having the value does not mean the engine has read it back, so the mirror is
    // waited for separately.
    EXPECT_TRUE(Wait::until([&] { return std::abs(*devices->balance(alpha) - 0.25f) < 0.001f; }));
    devices->setMuted(alpha, true, true);
    EXPECT_TRUE(Wait::until([&] { return named(pulse.list("sinks"), "alpha")["mute"].toBool(); }));
    EXPECT_TRUE(Wait::until([&] { return devices->isMuted(alpha, true) == true; }));

    // A mono device has no balance; an input has its own volume; above 100 % reads as it is.
    EXPECT_FALSE(devices->balance(idOf("mono")));
    devices->setVolume(idOf("mic"), false, 0.3f);
    EXPECT_TRUE(Wait::until([&] { return near(levels(named(pulse.list("sources"), "mic")), {0.3, 0.3}); }));
    ASSERT_TRUE(pulse.pactl({"set-sink-volume", "zeta", "150%"}));
    EXPECT_TRUE(Wait::until([&] { return std::abs(*devices->volume(idOf("zeta"), true) - 1.5f) < 0.001f; }));

    devices->setDefault(idOf("zeta"), true);
    // Checked without a wait, unlike the volume and mute changes: setDefault has to show in the
    // engine and on the server as soon as it returns.
    EXPECT_EQ(devices->defaultOutput(), idOf("zeta"));
    EXPECT_EQ(pulse.pactl({"get-default-sink"}).value_or("").trimmed(), "zeta");
    // A name the server does not know must come back as false and leave the old default in place
    // on both sides.
    EXPECT_FALSE(devices->server().setDefault(true, "no-such-sink"));
    EXPECT_EQ(pulse.pactl({"get-default-sink"}).value_or("").trimmed(), "zeta");
    EXPECT_EQ(devices->defaultOutput(), idOf("zeta"));
}

TEST_F(PulseSoundServerTest, ALostServerEmptiesTheListsUntilItComesBack) {
    pulse.stopServer();
    EXPECT_TRUE(Wait::until([&] { return devices->devices().isEmpty(); }));
    EXPECT_EQ(devices->defaultOutput(), 0u);
    EXPECT_FALSE(devices->server().mirror().connected);
    // alpha was a real sink until the server stopped, so it is the lost connection that refuses
    // this and not an unknown name.
    EXPECT_FALSE(devices->server().setDefault(true, "alpha"));

    ASSERT_TRUE(pulse.startServer());
    // No earlier list held this name, so finding it shows that the engine connected again and read
    // the new server, rather than keeping old entries. The default output has to follow too.
    ASSERT_TRUE(pulse.pactl({"load-module", "module-null-sink", "sink_name=back"}));
    EXPECT_TRUE(
        Wait::until([&] { return idOf("back") != 0 && devices->defaultOutput() == idOf("back"); }, 15000));
}

TEST(PulseSoundServerAbsentTest, NoServerLeavesTheMirrorEmpty) {
    Platform::PulseSoundServer::Options o;
    o.server = "unix:" + QDir::tempPath() + "/rurodida-no-sound-server/native";
    AudioDevices devices(AudioDevices::Options{std::make_shared<Platform::PulseSoundServer>(o)});
    devices.start();
    // There is no wait before these checks: when start() returns, the lists must already be
    // readable and empty.
    EXPECT_TRUE(devices.devices().isEmpty());
    EXPECT_EQ(devices.defaultInput(), 0u);
    EXPECT_FALSE(devices.server().mirror().connected);
}

// A server that takes the connection and never answers: the application's server does not wait
// for it, and the screen's engine says it is waiting rather than that there is no server.
TEST(PulseSoundServerSilentTest, ASilentServerLeavesTheScreenWaiting) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path() + "/native");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // sun_path has a fixed size. A strictly shorter path leaves at least one byte of the zeroed
    // address after it, which ends the string.
    ASSERT_LT(size_t(path.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 8), 0); // the kernel takes the connection; nobody answers
    // makeSoundServer() takes no address, so the environment variable has to point to the socket
    // before it is called.
    qputenv("PULSE_SERVER", "unix:" + path);
    {
        // The inner scope destroys this engine before the listener is closed. The connection
        // therefore stays open and silent during the checks instead of ending in a hang-up.
        AudioDevices devices(AudioDevices::Options{Platform::makeSoundServer()});
        devices.start();
        EXPECT_TRUE(devices.serverWaiting());
        EXPECT_FALSE(devices.serverRunning());
        EXPECT_TRUE(devices.devices().isEmpty());
    }
    ::close(listener);

    // No server at all: the waiting ends with the first answer, and the screen hears of it.
    qputenv("PULSE_SERVER", "unix:" + path + "-none");
    AudioDevices devices(AudioDevices::Options{Platform::makeSoundServer()});
    devices.start();
    EXPECT_TRUE(Wait::until([&] { return !devices.serverWaiting(); }));
    EXPECT_FALSE(devices.serverRunning());
}

struct PulseAppVolumesTest : PulseSoundServerTest {
    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<AppVolumes> apps;

    void SetUp() override {
        PulseSoundServerTest::SetUp();
        // A failed ASSERT in the base only returns from the base's SetUp. Without this check the
        // lines below would run with `devices` possibly still null.
        if (IsSkipped() || HasFatalFailure()) return;
        settings = std::make_unique<Settings>(dir.filePath("settings.json"));
        AppVolumes::Options o;
        o.devices = devices.get();
        o.settings = settings.get();
        // Neither lookup finds anything, so the app's name can come only from the stream's own
        // properties, which the test then sees as "Player".
        o.entryForPid = [](qint32) { return std::optional<Platform::DesktopEntry>(); };
        o.runningName = [](const QString&) { return QString(); };
        apps = std::make_unique<AppVolumes>(o);
        apps->setEnabled(true);
    }
    void TearDown() override {
        // `apps` was given plain pointers to the devices and the settings, so it has to go first.
        // Resetting `devices` next, before the base's members are destroyed, means both engines
        // are gone while the server still runs.
        apps.reset();
        devices.reset();
    }
    // The stream of this player as pactl lists it.
    QJsonObject streamOf(qint64 pid) const {
        // Properties are text in pactl's JSON, so the pid is compared as a string.
        for (const QJsonValue& v : pulse.list("sink-inputs"))
            if (v["properties"]["application.process.id"].toString() == QString::number(pid))
                return v.toObject();
        return {};
    }
    // Nothing is returned while the player has no stream, which keeps "not listed yet" apart from
    // a stream whose level is known.
    std::optional<QVector<double>> levelOf(qint64 pid) const {
        const QJsonObject s = streamOf(pid);
        if (s.isEmpty()) return std::nullopt;
        return levels(s);
    }
    bool reaches(qint64 pid, double level) const {
        return Wait::until([&] { return levelOf(pid) && near(*levelOf(pid), {level, level}); });
    }
    std::optional<AudioApp> appOf(qint64 pid) {
        // The app list is refreshed on each try, as the new stream may not have reached it yet.
        // The result of the wait is not used: after a timeout the loop below finds no match and
        // returns nothing.
        Wait::until([&] {
            apps->refresh();
            return std::any_of(apps->apps().begin(), apps->apps().end(),
                               [pid](const AudioApp& a) { return a.pid == pid; });
        });
        for (const AudioApp& a : apps->apps())
            if (a.pid == pid) return a;
        return std::nullopt;
    }
    // A new stream of the app, at the level the server chose for it before anything touched it.
    std::optional<QVector<double>> firstLevel(qint64* pid) {
        *pid = pulse.play(QStringList{"application.name=Player"});
        // `*pid` is already set here, so the caller knows the player even when no stream appears
        // in time.
        if (!Wait::until([&] { return levelOf(*pid).has_value(); })) return std::nullopt;
        return levelOf(*pid);
    }
};

// Follows four players in turn, all named "Player", because the server remembers levels by
// application name. The level at which each one starts shows what the server remembered from the
// one before.
TEST_F(PulseAppVolumesTest, HoldsLeaveNoLoweredLevelBehind) {
    // The server remembers each app's level: a stream lowered by hand makes the next one start there.
    qint64 first = pulse.play(QStringList{"application.name=Player"});
    ASSERT_TRUE(Wait::until([&] { return levelOf(first).has_value(); }));
    // The memory is kept under this id; without it, the starting levels below would say nothing
    // about what was remembered.
    EXPECT_FALSE(streamOf(first)["properties"].toObject()["module-stream-restore.id"].toString().isEmpty());
    ASSERT_TRUE(
        pulse.pactl({"set-sink-input-volume", QString::number(streamOf(first)["index"].toInt()), "40%"}));
    ASSERT_TRUE(reaches(first, 0.4));
    pulse.stopPlayer(first);
    qint64 second = 0;
    // This proves that the memory works: the second player starts at the 0.4 set by hand for the
    // first. If it did not, the later checks for 100 % would pass even with a lowered level left
    // behind.
    ASSERT_TRUE(near(firstLevel(&second).value_or(QVector<double>{}), {0.4, 0.4}));
    ASSERT_TRUE(
        pulse.pactl({"set-sink-input-volume", QString::number(streamOf(second)["index"].toInt()), "100%"}));
    // Brings the remembered level back to 100 %, so that a lower start later on can only come from
    // the hold.
    ASSERT_TRUE(reaches(second, 1.0));

    // The stream ends while held: the hold ends with it and the next stream starts at 100 %.
    const auto held = appOf(second);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->name, "Player");
    apps->setGain(*held, 0.5f);
    EXPECT_TRUE(reaches(second, 0.5));
    pulse.stopPlayer(second);
    // The next player may start only after the hold has ended. A level of 0.5 still in the
    // server's memory at that point would become the third stream's starting level.
    EXPECT_TRUE(Wait::until([&] { return !apps->isHeld(held->id); }));
    devices->server().flush();
    qint64 third = 0;
    // The empty fallback never equals two channels, so a player without a stream fails the check
    // instead of slipping through.
    EXPECT_TRUE(near(firstLevel(&third).value_or(QVector<double>{}), {1, 1}));

    // The saved gain takes the new stream; quitting sets it back live and in the server's memory.
    const auto again = appOf(third);
    ASSERT_TRUE(again);
    // No gain was set for this stream: it is held because the gain of 0.5 was saved for the app
    // and outlived the second stream.
    EXPECT_TRUE(apps->isHeld(again->id));
    EXPECT_TRUE(reaches(third, 0.5));
    apps->stopAll();
    // The third player is still running here, so this checks the live stream; the fourth player
    // then checks the remembered level.
    EXPECT_TRUE(reaches(third, 1.0));
    pulse.stopPlayer(third);
    qint64 fourth = 0;
    EXPECT_TRUE(near(firstLevel(&fourth).value_or(QVector<double>{}), {1, 1}));
}

} // namespace
