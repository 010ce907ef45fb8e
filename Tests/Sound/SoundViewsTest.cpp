// The Sound screen over a sound server held in memory: rates, the muted device, the balance and
// the app rows' colours and Reset.
#include "Core/Base/Palette.h"
#include "Core/Base/Settings.h"
#include "Core/Sound/AppVolumes.h"
#include "Core/Sound/AudioDevices.h"
#include "FakeSoundServer.h"
#include "Tests/Support/QmlHarness.h"
#include "Views/Sound/SoundText.h"

#include <gtest/gtest.h>

namespace {

// Compares with a tolerance of 0.01, about two and a half steps of an 8-bit channel, since a
// colour may be rounded when stored. Opacity is not compared.
bool near(const QColor& c, const Rgb& want) {
    return std::abs(c.redF() - want.r) < 0.01 && std::abs(c.greenF() - want.g) < 0.01 &&
           std::abs(c.blueF() - want.b) < 0.01;
}

} // namespace

TEST(SoundText, RatesInKilohertz) {
    // Whole kilohertz carry no decimals, 44100 keeps its one, and a rate of 0 counts as unknown
    // and shows a dash.
    EXPECT_EQ(SoundText::rate(48000), "48 kHz");
    EXPECT_EQ(SoundText::rate(44100), "44.1 kHz");
    EXPECT_EQ(SoundText::rate(0), "—");
}

TEST(SoundViews, DrawsTheServersDevicesAndApps) {
    // The shared engines are built on first use; this server is the one they get.
    auto server = std::make_shared<FakeSoundServer>();
    server->state.connected = true;
    // The channels differ on purpose: the loudest one, 0.8, is the volume shown once the device is
    // unmuted, and the uneven pair puts the balance off centre.
    auto speakers = fakeDevice(0, "speakers", "Speakers", {{"device.bus", "pci"}}, {0.4, 0.8});
    speakers.muted = true;
    auto headset = fakeDevice(1, "headset", "Headset", {{"device.bus", "bluetooth"}});
    headset.sampleRate = 44100;
    // Shares index 0 with the speakers, which is allowed because sources and sinks are numbered
    // apart.
    auto mic = fakeDevice(0, "mic", "Microphone", {{"device.bus", "usb"}}, {0.7});
    mic.sampleRate = 0;
    server->state.sinks = {speakers, headset};
    server->state.sources = {mic};
    server->state.defaultSink = "speakers";
    server->state.defaultSource = "mic";
    // The pid of 0 leaves these streams without a process, so the rows are told apart by
    // application name alone.
    server->state.streams = {fakeStream(3, 0, "Louder"), fakeStream(4, 0, "Plain"),
                             fakeStream(5, 0, "Softer")};
    Platform::useSoundServer(server);
    // The gains are saved before the engine is switched on, so it finds them when it first meets
    // the streams. "Plain" has none and stays at 100 %.
    Settings::shared().set(SettingKey::appVolumeGain("Louder"), 1.2);
    Settings::shared().set(SettingKey::appVolumeGain("Softer"), 0.5);
    AppVolumes::shared().setEnabled(true);

    QmlHarness h;
    QQuickItem* root = h.load("import QtQuick\nimport Rurodida\nSoundView { }", {900, 1200});
    ASSERT_NE(root, nullptr);
    h.settle();

    EXPECT_EQ(AudioDevices::shared().devices().size(), 3);
    QQuickItem* volumeRow = itemsNamed(root, "volumeRow").value(0);
    ASSERT_NE(volumeRow, nullptr);
    EXPECT_DOUBLE_EQ(volumeRow->opacity(), 0.5);
    EXPECT_EQ(itemsNamed(root, "volumeText")[0]->property("text").toString(), "Muted");
    EXPECT_EQ(itemsNamed(root, "muteButton")[0]->property("text").toString(), "Unmute");
    EXPECT_TRUE(itemsNamed(root, "balanceRow")[0]->isVisible());
    // Centring is offered because the balance is off: 0.4 / 0.8 = 0.5 gives 1 − 0.5 / 2 = 0.75,
    // where the centre is 0.5.
    EXPECT_TRUE(itemsNamed(root, "centreButton")[0]->property("enabled").toBool());

    const QList<QQuickItem*> names = itemsNamed(root, "appName");
    const QList<QQuickItem*> gains = itemsNamed(root, "gainText");
    const QList<QQuickItem*> resets = itemsNamed(root, "resetButton");
    ASSERT_EQ(names.size(), 3);
    ASSERT_EQ(gains.size(), 3);
    // Finds each row by its app's name, so the test does not depend on the order of the rows. The
    // same index then serves the names, gains and reset buttons, as each row has one of each.
    QMap<QString, int> at;
    for (int i = 0; i < names.size(); ++i)
        at[names[i]->property("text").toString()] = i;
    EXPECT_EQ(gains[at["Louder"]]->property("text").toString(), "120%");
    // A gain above 100 % takes one colour and a gain below it another.
    EXPECT_TRUE(near(gains[at["Louder"]]->property("color").value<QColor>(), Palette::upload()));
    EXPECT_TRUE(near(gains[at["Softer"]]->property("color").value<QColor>(), Palette::cpu()));
    EXPECT_EQ(gains[at["Plain"]]->property("text").toString(), "100%");
    // Reset is enabled only where the gain differs from 100 %.
    EXPECT_FALSE(resets[at["Plain"]]->property("enabled").toBool());
    EXPECT_TRUE(resets[at["Softer"]]->property("enabled").toBool());
    // The held app's stream went to half of where it was.
    EXPECT_NEAR(server->stream(5)->volumes[0], 0.5, 1e-6);

    QMetaObject::invokeMethod(resets[at["Softer"]], "clicked");
    h.settle();
    // Reset returns the stream to its level before the gain, 1.0, and not just the text on the
    // row.
    EXPECT_NEAR(server->stream(5)->volumes[0], 1.0, 1e-6);
    // The button is looked up again, because the pointers in `resets` may belong to rows that were
    // rebuilt after the change.
    EXPECT_FALSE(itemsNamed(root, "resetButton")[at["Softer"]]->property("enabled").toBool());
    // Unmuting asks the server and the next read shows it.
    QMetaObject::invokeMethod(itemsNamed(root, "muteButton")[0], "clicked");
    h.settle();
    // The flag selects the sinks, so this is the speakers and not the microphone, which is also at
    // index 0.
    EXPECT_FALSE(server->device(true, 0)->muted);
    EXPECT_DOUBLE_EQ(itemsNamed(root, "volumeRow")[0]->opacity(), 1.0);
    // Unmuting leaves the levels alone: the row shows the louder channel of 0.4 and 0.8.
    EXPECT_EQ(itemsNamed(root, "volumeText")[0]->property("text").toString(), "80%");
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
    // Has to come before the state is emptied: the fake server drops writes to streams it no
    // longer has.
    AppVolumes::shared().stopAll();

    // The server goes away: the device cards say that no sound server runs, not just "none".
    server->state = {};
    // Assigning `state` tells no listener, so the engine sees the change only when it is made to
    // read again.
    AudioDevices::shared().reload();
    h.settle();
    const QList<QQuickItem*> empty = itemsNamed(root, "noDevices");
    // Without this check the loop below would pass when there are no such items at all.
    ASSERT_FALSE(empty.isEmpty());
    for (QQuickItem* t : empty) {
        EXPECT_TRUE(t->isVisible());
        EXPECT_TRUE(t->property("text").toString().startsWith("No sound server"))
            << t->property("text").toString().toStdString();
    }
    // The lists are still empty and only the connection flag has changed, so the flag alone
    // decides which of the two messages appears.
    server->state.connected = true;
    AudioDevices::shared().reload();
    h.settle();
    for (QQuickItem* t : itemsNamed(root, "noDevices"))
        EXPECT_EQ(t->property("text").toString(), "No devices found.");
}
