// The Sound screen over a sound server of the test's own: its devices in use, the playing app's
// row, whose slider sets that app's stream on the server, and quitting puts the stream back.
#include "Core/Sound/AppVolumes.h"
#include "Core/Sound/AudioDevices.h"
#include "Platform/Desktop/PulseSoundServer.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/PrivateSoundServer.h"
#include "Tests/Support/QmlHarness.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Walks the visual tree depth first, a parent before its children, and takes hidden items too
// unless `wanted` rejects them. A null item adds nothing, so a failed lookup can be passed in and
// shows up as an empty result.
void collect(QQuickItem* item, const std::function<bool(QQuickItem*)>& wanted, QList<QQuickItem*>& out) {
    if (!item) return;
    if (wanted(item)) out << item;
    for (QQuickItem* child : item->childItems())
        collect(child, wanted, out);
}

QList<QQuickItem*> collect(QQuickItem* root, const std::function<bool(QQuickItem*)>& wanted) {
    QList<QQuickItem*> out;
    collect(root, wanted, out);
    return out;
}

} // namespace

TEST(SoundScreenLive, ShowsTheServersDevicesAndSetsTheAppsStream) {
    PrivateSoundServer pulse;
    ASSERT_FALSE(pulse.address.isEmpty()) << "no private sound server: pulseaudio did not start";
    for (const QStringList& m :
         QList<QStringList>{{"module-null-sink", "sink_name=speakers",
                             "sink_properties='device.description=Speakers device.bus=pci'"},
                            {"module-null-sink", "sink_name=headset", "rate=48000",
                             "sink_properties='device.description=Headset device.bus=bluetooth'"},
                            {"module-null-source", "source_name=mic", "description=Microphone"},
                            {"module-stream-restore"}})
        ASSERT_TRUE(pulse.pactl(QStringList{"load-module"} + m));
    // Both defaults are set by hand, because the count of "In use" labels below depends on there
    // being one output and one input in use.
    ASSERT_TRUE(pulse.pactl({"set-default-sink", "speakers"}));
    ASSERT_TRUE(pulse.pactl({"set-default-source", "mic"}));
    const qint64 player = pulse.play(QStringList{"application.name=Player"});
    // Gives −1 while the player has no stream, which a silent stream at 0 could not be mistaken
    // for. Only the left channel is read, and 65536 is 100 %.
    const auto level = [&]() -> double {
        for (const QJsonValue& v : pulse.list("sink-inputs"))
            if (v["properties"]["application.process.id"].toString() == QString::number(player))
                return v["volume"]["front-left"]["value"].toDouble() / 65536;
        return -1;
    };
    ASSERT_TRUE(Wait::until([&] { return level() >= 0; }));

    Platform::PulseSoundServer::Options o;
    o.server = pulse.address;
    // The shared engines are built on first use; this server is the one they get.
    Platform::useSoundServer(std::make_shared<Platform::PulseSoundServer>(o));
    // Must come after useSoundServer(): shared() builds the engine on its first call, with
    // whichever server is set by then.
    AppVolumes::shared().setEnabled(true);

    QmlHarness h;
    QQuickItem* root = h.load("import QtQuick\nimport Rurodida\nSoundView { }", {900, 1200});
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(Wait::until([&] { return !itemsNamed(root, "appName").isEmpty(); }));
    EXPECT_EQ(itemsNamed(root, "appName")[0]->property("text").toString(), "Player");
    // Only visible labels count, so one that exists but is hidden on another device's card does
    // not raise the number.
    const auto inUse = collect(root, [](QQuickItem* i) {
        return i->isVisible() && i->property("text").toString() == QLatin1String("In use");
    });
    EXPECT_EQ(inUse.size(), 2); // the default output and the default input
    for (const char* name : {"Speakers", "Headset", "Microphone"})
        EXPECT_FALSE(
            collect(root, [name](QQuickItem* i) { return i->property("text").toString() == name; }).isEmpty())
            << name;

    // The search stays inside the app's card, because the device cards can have sliders of their
    // own. With no card, value(0) is null and the size check below fails cleanly.
    const auto sliders = collect(itemsNamed(root, "appCard").value(0),
                                 [](QQuickItem* i) { return i->inherits("QQuickSlider"); });
    ASSERT_EQ(sliders.size(), 1);
    sliders[0]->setProperty("value", 0.5);
    // Qt sends moved() only when a user drags the slider, so setting the value is not enough. The
    // signal is raised by hand, after the value, so that its handler reads 0.5.
    QMetaObject::invokeMethod(sliders[0], "moved");
    // The stream started at 100 %, so a gain of 0.5 puts it at 0.5 on the server.
    EXPECT_TRUE(Wait::until([&] { return std::abs(level() - 0.5) < 0.001; }));
    EXPECT_EQ(itemsNamed(root, "gainText")[0]->property("text").toString(), "50%");

    // What quitting does: the stream goes back to where it was.
    AppVolumes::shared().stopAll();
    // Asks the real server, not the screen: the level must be back at the 1.0 the stream had
    // before the slider moved.
    EXPECT_TRUE(Wait::until([&] { return std::abs(level() - 1.0) < 0.001; }));
    // Warnings from QML, such as a failed binding, fail the test even when each value above was
    // right.
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}
