// The device engine over a sound server held in memory: listing, ids, defaults and the controls.
#include "Core/Sound/AudioDevices.h"
#include "FakeSoundServer.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Gives the tests an engine already started over three outputs, one microphone and one monitor
// source. The server is shared with the engine, so a test can change its state directly and then
// see what the engine makes of it.
struct AudioDevicesTest : ::testing::Test {
    std::shared_ptr<FakeSoundServer> server = std::make_shared<FakeSoundServer>();
    std::unique_ptr<AudioDevices> engine;
    void SetUp() override {
        server->state.connected = true;
        server->state.sinks = {fakeDevice(0, "null.a", "alpha speakers"),
                               fakeDevice(1, "bt", "Beats", {{"device.bus", "bluetooth"}}),
                               fakeDevice(2, "pci.out", "zeta Built-in", {{"device.bus", "pci"}})};
        // Has index 0, like the first sink, so ids built from the index alone would clash.
        auto monitor = fakeDevice(0, "null.a.monitor", "Monitor of alpha speakers");
        monitor.monitor = true;
        server->state.sources = {monitor, fakeDevice(1, "mic", "Mic", {{"device.class", "abstract"}}, {1})};
        server->state.defaultSink = "bt";
        // The monitor is the default source on purpose: it is a default that must not be listed.
        server->state.defaultSource = "null.a.monitor";
        engine = std::make_unique<AudioDevices>(AudioDevices::Options{server});
        engine->start();
    }
    // Returns 0 for a device that is not listed, the same value the engine uses for no default, so
    // comparing two missing devices would pass.
    quint32 idOf(const QString& uid) const {
        for (const AudioDevice& d : engine->devices())
            if (d.uid == uid) return d.id;
        return 0;
    }
};

TEST_F(AudioDevicesTest, ListsBuiltInFirstThenByNameWithoutMonitorsAndKeepsIdsApart) {
    QStringList names;
    for (const AudioDevice& d : engine->devices())
        names << d.name;
    // Inputs and outputs share one order. After the built-in device capitals come before small
    // letters, which puts "alpha speakers" behind "Mic".
    EXPECT_EQ(names, (QStringList{"zeta Built-in", "Beats", "Mic", "alpha speakers"}));
    const quint32 sink0 = idOf("null.a"), source1 = idOf("mic");
    EXPECT_NE(sink0, 0u);
    EXPECT_EQ(sink0, AudioTransport::sinkId(0));
    EXPECT_EQ(source1, AudioTransport::sourceId(1));
    // The server numbers sinks and sources separately, so the same index on each side must give
    // two ids.
    EXPECT_NE(AudioTransport::sinkId(0), AudioTransport::sourceId(0));
    EXPECT_EQ(engine->outputs().size(), 3);
    ASSERT_EQ(engine->inputs().size(), 1);
    // The symbol comes from the abstract device class, which wins over the usual microphone
    // symbol.
    EXPECT_EQ(engine->inputs()[0].symbol, "waveform");
    EXPECT_EQ(engine->defaultOutput(), idOf("bt"));
    // The default source is a monitor, which is not listed: no input is selected.
    EXPECT_EQ(engine->defaultInput(), 0u);
}

TEST(AudioTransportTest, ReadsTheBusProfileAndDriver) {
    using P = QMap<QString, QString>;
    struct Case {
        P properties;
        QString driver, port;
        bool output;
        AudioTransport::Described want;
    } cases[] = {
        {{{"device.bus", "bluetooth"}}, "", "", true, {"Bluetooth", "headphones"}},
        {{{"device.api", "bluez5"}}, "", "", false, {"Bluetooth", "mic"}},
        {{{"device.bus", "usb"}}, "", "", true, {"USB", "cable.connector"}},
        {{{"device.bus", "firewire"}}, "", "", true, {"FireWire", "cable.connector"}},
        {{{"device.bus", "pci"}, {"device.profile.name", "hdmi-stereo"}}, "", "", true, {"HDMI", "tv"}},
        {{{"device.bus", "pci"}}, "", "[Out] DisplayPort-1", true, {"HDMI", "tv"}},
        {{{"device.bus", "pci"}}, "", "analog-output-speaker", true, {"Built-in", "laptopcomputer"}},
        {{{"device.bus", "pci"}}, "", "", false, {"Built-in", "mic"}},
        {{{"device.class", "abstract"}},
         "module-combine-sink.c",
         "",
         true,
         {"Aggregate", "square.stack.3d.up"}},
        {{{"device.class", "abstract"}}, "module-null-sink.c", "", true, {"Virtual", "waveform"}},
        {{}, "", "", true, {"Other", "speaker.wave.2"}},
    };
    // A pci device counts as HDMI if either its profile or its port says so, and as built-in
    // otherwise. For abstract devices the driver decides between Aggregate and Virtual. The output
    // flag changes only the symbol: Bluetooth shows headphones one way and a microphone the other.
    // Without properties the answer is "Other".
    for (const Case& c : cases)
        EXPECT_EQ(AudioTransport::describe(c.properties, c.driver, c.port, c.output), c.want)
            << c.want.transport.toStdString();
}

TEST(AudioDevicesEmptyTest, NoServerGivesEmptyListsAndNoDefaults) {
    AudioDevices engine(AudioDevices::Options{std::make_shared<Platform::NoSoundServer>()});
    engine.start();
    EXPECT_TRUE(engine.devices().isEmpty());
    EXPECT_EQ(engine.defaultOutput(), 0u);
    EXPECT_EQ(engine.defaultInput(), 0u);
    // Both calls return an optional, so EXPECT_FALSE asks whether there is an answer at all. For
    // the mute it does not mean "not muted".
    EXPECT_FALSE(engine.volume(AudioTransport::sinkId(0), true));
    EXPECT_FALSE(engine.isMuted(AudioTransport::sinkId(0), true));
}

TEST_F(AudioDevicesTest, VolumeScalesEveryChannelAndKeepsTheBalance) {
    const quint32 id = idOf("null.a");
    struct Case {
        QVector<double> from;
        float request;
        QVector<double> want;
    } cases[] = {
        {{0.2, 0.8}, 0.5f, {0.125, 0.5}},
        {{0, 0}, 0.5f, {0.5, 0.5}},
        {{0.2, 0.8}, 1.7f, {0.25, 1}},
        {{0.2, 0.8}, -0.2f, {0, 0}},
    };
    // The loudest channel takes the requested level and the other keeps its ratio: for 0.2 and 0.8
    // at 0.5 the factor is 0.5 / 0.8 = 0.625, giving 0.125 and 0.5. Silence has no ratio, so both
    // channels get the request. Requests are held to 0 to 1: 1.7 counts as 1 and -0.2 as 0.
    for (const Case& c : cases) {
        server->device(true, 0)->volumes = c.from;
        // A new spy for each case, so the count of one belongs to this setVolume alone.
        QSignalSpy changed(engine.get(), &AudioDevices::changed);
        engine->setVolume(id, true, c.request);
        const auto got = server->device(true, 0)->volumes;
        ASSERT_EQ(got.size(), 2);
        EXPECT_NEAR(got[0], c.want[0], 1e-6);
        EXPECT_NEAR(got[1], c.want[1], 1e-6);
        EXPECT_EQ(changed.size(), 1);
    }
    // Above 100 % the server's level reads as it is.
    server->device(true, 0)->volumes = {1.2, 1.4};
    // The volume of a device is that of its loudest channel, and reading does not cut it at 1 as
    // setting does.
    EXPECT_NEAR(*engine->volume(id, true), 1.4, 1e-6);
    // The other direction's id names no device.
    EXPECT_FALSE(engine->volume(id, false));
}

TEST_F(AudioDevicesTest, BalanceReadsAndSetsTheLoudestOfEachSide) {
    const quint32 id = idOf("null.a");
    struct Case {
        double left, right;
        float want;
    } reads[] = {{0.4, 0.2, 0.25f}, {0.2, 0.4, 0.75f}, {0.5, 1.0, 0.75f}, {1.0, 0.5, 0.25f},
                 {0.3, 0.3, 0.5f},  {0, 0, 0.5f},      {0.2, 0.8, 0.875f}};
    // The quieter side's share of the louder sets the distance from the middle. Louder left gives
    // half of right / left: 0.4 and 0.2 make 0.25. Louder right gives 1 minus half of left /
    // right: 0.2 and 0.8 make 0.875. Equal or silent sides read 0.5.
    for (const Case& c : reads) {
        server->device(true, 0)->volumes = {c.left, c.right};
        EXPECT_NEAR(*engine->balance(id), c.want, 1e-6) << c.left << " / " << c.right;
    }
    server->device(true, 0)->volumes = {0.2, 0.8};
    // The loudest level, 0.8, moves to the favoured side, and the other gets 0.25 / 0.5 of it,
    // which is 0.4. The overall volume therefore stays the same.
    engine->setBalance(0.25f, id);
    EXPECT_NEAR(server->device(true, 0)->volumes[0], 0.8, 1e-6);
    EXPECT_NEAR(server->device(true, 0)->volumes[1], 0.4, 1e-6);
    EXPECT_NEAR(*engine->balance(id), 0.25, 1e-6);

    // A mono device has no sides to balance.
    server->state.sinks << fakeDevice(7, "mono", "Mono", {}, {0.6});
    // The sink was added without a notice, so the engine has to be told to read the list again
    // before idOf can find it.
    engine->reload();
    EXPECT_FALSE(engine->balance(idOf("mono")));
    engine->setBalance(0.1f, idOf("mono"));
    // Setting the balance of a mono device is ignored and leaves its one level as it was.
    EXPECT_EQ(server->device(true, 7)->volumes, QVector<double>{0.6});
    EXPECT_NEAR(*engine->volume(idOf("mono"), true), 0.6, 1e-6);
}

TEST_F(AudioDevicesTest, MuteAndDefaultGoToTheServer) {
    const quint32 mic = idOf("mic");
    // Compared with an optional holding false, so that "not muted" is told apart from "no answer".
    EXPECT_EQ(engine->isMuted(mic, false), std::optional<bool>(false));
    engine->setMuted(mic, false, true);
    EXPECT_TRUE(server->device(false, 1)->muted);
    EXPECT_EQ(engine->isMuted(mic, false), std::optional<bool>(true));

    server->refuseDefault = true;
    QSignalSpy devices(engine.get(), &AudioDevices::devicesChanged);
    engine->setDefault(idOf("null.a"), true);
    // A refused default sends no signal, and the engine goes on reporting the old one instead of
    // the one asked for.
    EXPECT_EQ(devices.size(), 0);
    EXPECT_EQ(engine->defaultOutput(), idOf("bt"));

    server->refuseDefault = false;
    engine->setDefault(idOf("null.a"), true);
    EXPECT_EQ(server->state.defaultSink, "null.a");
    // Read at once, without running events: an accepted default shows as soon as the call returns.
    EXPECT_EQ(engine->defaultOutput(), idOf("null.a"));
    // The false picks the input side. It replaces the monitor, so defaultInput goes from 0 to a
    // listed device.
    engine->setDefault(mic, false);
    EXPECT_EQ(engine->defaultInput(), mic);
}

TEST_F(AudioDevicesTest, StartTwiceSubscribesOnceAndANoticeReloadsOnTheMainThread) {
    // SetUp has already started the engine, so this is the second start. A second listener would
    // make each notice reload twice.
    engine->start();
    EXPECT_EQ(server->listeners.size(), 1u);
    EXPECT_TRUE(engine->listening());
    // Drops the built-in output from the server's state, but the engine keeps its four devices
    // until the notice is handled.
    server->state.sinks.removeLast();
    QSignalSpy devices(engine.get(), &AudioDevices::devicesChanged);
    server->notify();
    EXPECT_EQ(devices.size(), 0); // posted, not run in the server's call
    // Runs the posted reload, which sends one signal and leaves three devices.
    QCoreApplication::processEvents();
    EXPECT_EQ(devices.size(), 1);
    EXPECT_EQ(engine->devices().size(), 3);
}

} // namespace
