// Per-app volume over a sound server held in memory: listing, naming, gains and holds, and the
// server's memory of each app's level put back when a hold ends.
#include "Core/Sound/AppVolumes.h"
#include "Core/Base/Settings.h"
#include "Core/Sound/AudioDevices.h"
#include "FakeSoundServer.h"
#include "Platform/Desktop/DesktopEntries.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Has nothing but a name, so the engine must find the gain's key from that alone.
AudioApp named(const QString& name) {
    AudioApp a;
    a.name = name;
    return a;
}

// Members are destroyed from the last to the first: the engine goes before the devices and
// settings it points to, and the temporary folder goes last.
struct AppVolumesTest : ::testing::Test {
    QTemporaryDir dir;
    std::shared_ptr<FakeSoundServer> server = std::make_shared<FakeSoundServer>();
    std::unique_ptr<Settings> settings;
    std::unique_ptr<AudioDevices> devices;
    std::unique_ptr<AppVolumes> engine;

    void SetUp() override {
        settings = std::make_unique<Settings>(dir.filePath("settings.json"));
        server->state.connected = true;
        server->state.sinks = {fakeDevice(0, "out", "Speakers")};
        server->state.defaultSink = "out";
        // Streams 10 and 11 share process 500, 12 is corked, 13 has no process id, and 14 carries
        // the id that make gives as our own.
        server->state.streams = {fakeStream(10, 500, "Player"), fakeStream(11, 500, "Player"),
                                 fakeStream(12, 600, "Quiet", true), fakeStream(13, 0, "Lone"),
                                 fakeStream(14, 42, "Ourselves")};
        // Stream 10 starts at half and 11 at full, so a test can tell a gain applied to each
        // stream's own level from one level set on both.
        server->state.streams[0].volumes = {0.5, 0.5};
        devices = std::make_unique<AudioDevices>(AudioDevices::Options{server});
        devices->start();
        engine = make();
    }
    // Can be called again in a test: a second engine over the same settings stands for the next
    // start of the app.
    std::unique_ptr<AppVolumes> make() {
        AppVolumes::Options o;
        o.devices = devices.get();
        o.settings = settings.get();
        o.ownPid = 42;
        o.entryForPid = [](qint32 pid) -> std::optional<Platform::DesktopEntry> {
            // Only process 500 has a desktop entry, so only Player turns into "Music Player"; the
            // others keep the name of their stream.
            if (pid != 500) return std::nullopt;
            Platform::DesktopEntry e;
            e.id = "org.example.Player";
            e.name = "Music Player";
            e.icon = "player-icon";
            return e;
        };
        o.runningName = [](const QString&) { return QString(); };
        return std::make_unique<AppVolumes>(o);
    }
    // An unknown name gives an empty AudioApp rather than a failure, so a mistyped name shows up
    // only in a later check.
    AudioApp app(const QString& name) const {
        for (const AudioApp& a : engine->apps())
            if (a.name == name) return a;
        return {};
    }
    QVector<double> volumes(quint32 stream) { return server->stream(stream)->volumes; }
};

TEST_F(AppVolumesTest, ListsOneRowPerProcessPlayingFirstAndSkipsOurselves) {
    engine->refresh();
    // Five streams make two rows: 10 and 11 merge, 13 stands alone, 12 is corked and 14 is our
    // own.
    ASSERT_EQ(engine->apps().size(), 2);
    // Playing apps by name, so the lone stream comes first.
    const AudioApp player = engine->apps()[1];
    EXPECT_EQ(player.name, "Music Player");
    EXPECT_EQ(player.bundleID, "org.example.Player");
    EXPECT_EQ(player.icon, "player-icon");
    EXPECT_EQ(player.pid, 500);
    EXPECT_EQ(player.streams, (QVector<quint32>{10, 11}));
    EXPECT_TRUE(player.isPlaying);
    const AudioApp lone = engine->apps()[0];
    // This stream has process id 0, so its row needs an id from elsewhere; 0 must not be used.
    EXPECT_EQ(lone.name, "Lone");
    EXPECT_EQ(lone.icon, "app");
    EXPECT_NE(lone.id, 0u);
    // "Quiet" is corked and has no gain of its own: not listed until it has one.
    engine->setGain(named("Quiet"), 0.5f);
    engine->refresh();
    ASSERT_EQ(engine->apps().size(), 3);
    EXPECT_EQ(engine->apps()[2].name, "Quiet");
    EXPECT_FALSE(engine->apps()[2].isPlaying);
}

TEST(AudioAppNamingTest, FollowsTheChain) {
    // Knows one app only, so an answer of "Browser" can come from nowhere but the start of the
    // longer helper id.
    const auto running = [](const QString& id) {
        return id == "org.example.Browser" ? QString("Browser") : QString();
    };
    struct Case {
        QString first, bundle;
        qint32 pid;
        QString want;
    } cases[] = {
        {"Player", "org.x.Player", 1, "Player"},
        {"Browser Helper", "org.example.Browser.helper.GPU", 2, "Browser"},
        {"Other Helper", "org.example.Other.helper.GPU", 3, "Other Helper"},
        {"", "org.example.tool", 4, "tool"},
        {"", "", 77, "App 77"},
    };
    // The running parent's name wins over the stream's: org.example.Browser.helper.GPU gives
    // "Browser". With no such parent the stream keeps its own name, with no stream name the last
    // part of the id is used, and with no id either the process number.
    for (const Case& c : cases)
        EXPECT_EQ(AudioAppNaming::name(c.first, c.bundle, c.pid, running), c.want);
}

TEST_F(AppVolumesTest, GainsAreClampedStoredUnderTheirPrefixAndNearOneIsNone) {
    engine->refresh();
    const AudioApp player = app("Music Player");
    engine->setGain(player, 2.0f);
    // The key is the prefix plus the desktop id. The request of 2.0 is cut to 1.5 before it is
    // stored, not just when read.
    EXPECT_EQ(settings->number("rurodida.appVolume.gain.org.example.Player"), 1.5);
    EXPECT_FLOAT_EQ(engine->gain(player), 1.5f);
    engine->setGain(player, 0.995f);
    // Close to 1 means no gain, so the key is removed rather than kept at 0.995, and a missing key
    // reads as exactly 1.
    EXPECT_FALSE(settings->contains("rurodida.appVolume.gain.org.example.Player"));
    EXPECT_FLOAT_EQ(engine->gain(player), 1.0f);
    // An imported value never amplifies past the slider's end.
    settings->set("rurodida.appVolume.gain.org.example.Player", 10.0);
    EXPECT_FLOAT_EQ(engine->gain(player), 1.5f);
    // A stored value that is not a number counts as no gain.
    settings->set("rurodida.appVolume.gain.org.example.Player", "loud");
    EXPECT_FLOAT_EQ(engine->gain(player), 1.0f);

    // An app named like the switch has a gain of its own and leaves the switch alone.
    engine->setEnabled(true);
    engine->setGain(named("enabled"), 0.3f);
    EXPECT_TRUE(settings->boolean(AppVolumes::enabledKey));
    EXPECT_TRUE(engine->enabled());
}

TEST_F(AppVolumesTest, AGainSetWhileOffAppliesWhenSwitchedOn) {
    engine->refresh();
    engine->setGain(app("Music Player"), 0.4f);
    // With the switch off the gain is only stored; the streams keep their levels and no hold
    // begins. The hold is looked up by the app's id, here its process id 500.
    EXPECT_EQ(volumes(10), (QVector<double>{0.5, 0.5}));
    EXPECT_FALSE(engine->isHeld(500));
    engine->setEnabled(true);
    EXPECT_TRUE(settings->boolean(AppVolumes::enabledKey));
    EXPECT_TRUE(engine->isHeld(500));
    // Each stream goes from the level it had.
    EXPECT_NEAR(volumes(10)[0], 0.2, 1e-6);
    EXPECT_NEAR(volumes(11)[0], 0.4, 1e-6);
    // A fresh engine reads the switch it was left with.
    EXPECT_TRUE(make()->enabled());
}

TEST_F(AppVolumesTest, AHoldEndsOnResetOffOrQuitAndPutsTheServersMemoryBack) {
    engine->setEnabled(true);
    engine->refresh();
    const AudioApp player = app("Music Player");
    engine->setGain(player, 0.4f);
    engine->setGain(player, 0.8f); // a live hold only changes its gain
    // Worked from the level before the hold: 0.5 × 0.8 = 0.4. Scaling the already lowered level
    // would give 0.5 × 0.4 × 0.8 = 0.16.
    EXPECT_NEAR(volumes(10)[1], 0.4, 1e-6);
    // The server's memory is left alone while a hold lives; it is cleared when the hold ends.
    EXPECT_TRUE(server->forgotten.isEmpty());

    engine->setGain(player, 1.0f);
    EXPECT_FALSE(engine->isHeld(player.id));
    // The hold remembered each stream's own level, so stream 10 returns to 0.5 and not to full.
    EXPECT_EQ(volumes(10), (QVector<double>{0.5, 0.5}));
    // Two streams, one entry: the server remembers levels by application name, and both are
    // "Player". Without this, its next stream could start at the lowered level.
    EXPECT_EQ(server->forgotten, QStringList{"sink-input-by-application-name:Player"});

    engine->setGain(player, 0.5f);
    engine->setEnabled(false);
    // Switching off ends the hold just as a gain of 1 does, but keeps the stored gain.
    EXPECT_EQ(volumes(11), (QVector<double>{1, 1}));
    EXPECT_EQ(server->forgotten.size(), 2);

    engine->setEnabled(true);
    // The stored 0.5 comes back with the switch, with no new setGain.
    EXPECT_NEAR(volumes(11)[0], 0.5, 1e-6);
    engine->stopAll();
    EXPECT_EQ(volumes(11), (QVector<double>{1, 1}));
    EXPECT_EQ(server->forgotten.size(), 3);
}

TEST_F(AppVolumesTest, AHoldEndsWhenItsStreamsEndAndNewStreamsJoinIt) {
    engine->setEnabled(true);
    engine->refresh();
    engine->setGain(app("Music Player"), 0.5f);

    // A stream that appears during a hold starts at full, so the gain of 0.5 brings it to 0.5.
    server->state.streams << fakeStream(20, 500, "Player");
    server->notify();
    // The notice is only posted by the server's call; the engine acts on it when events run.
    QCoreApplication::processEvents();
    EXPECT_NEAR(volumes(20)[0], 0.5, 1e-6);

    server->state.streams.erase(std::remove_if(server->state.streams.begin(), server->state.streams.end(),
                                               [](const Platform::SoundStream& s) {
                                                   // Process ids are text in the stream's properties,
                                                   // so the comparison is with "500" and not a number.
                                                   return s.properties.value("application.process.id") ==
                                                          "500";
                                               }),
                                server->state.streams.end());
    server->notify();
    QCoreApplication::processEvents();
    EXPECT_FALSE(engine->isHeld(500));
    // With the streams gone there is no level to put back, but the server's memory of the app
    // still has to be cleared.
    EXPECT_EQ(server->forgotten, QStringList{"sink-input-by-application-name:Player"});
}

TEST_F(AppVolumesTest, UnchangedRefreshesPublishOnceAndARefusalIsReported) {
    QSignalSpy apps(engine.get(), &AppVolumes::appsChanged);
    engine->refresh();
    engine->refresh();
    // The second refresh finds the same apps and stays silent, so listeners don't redraw for
    // nothing.
    EXPECT_EQ(apps.size(), 1);

    engine->setEnabled(true);
    // Makes the server turn down stream changes with this code, which the message must then carry.
    server->refuseStreamStatus = -3;
    engine->setGain(app("Lone"), 0.3f);
    EXPECT_EQ(
        engine->lastError(),
        std::optional<QString>("The system didn't allow Rurodida to change this app's volume (error -3)."));
    // The refused gain stays set, so it can go out again once the server accepts changes.
    server->refuseStreamStatus = 0;
    // The server keeps the level in its own steps; the hold does not chase the rounding.
    server->streamStep = 1.0 / 65536;
    engine->setGain(app("Music Player"), 0.3f);
    // A change that succeeds clears the error left by the earlier refusal.
    EXPECT_FALSE(engine->lastError());
    engine->refresh(); // the refused app's level goes out again
    // Counted after the refresh that retries, so that its write is not taken for a needless one.
    // The levels don't fit the steps: 0.5 × 0.3 = 0.15 is 9830.4 steps of 1/65536. An engine that
    // compared exactly would write on each refresh.
    const int writes = server->streamWrites;
    engine->refresh();
    engine->refresh();
    EXPECT_EQ(server->streamWrites, writes);
}

} // namespace
