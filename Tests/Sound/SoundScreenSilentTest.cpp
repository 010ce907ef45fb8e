// The Sound screen over a sound server that takes the connection and never answers: after the
// bound it says the server is not answering, claims no devices and no apps it was not told of,
// and keeps connecting again.
#include "Core/Sound/AppVolumes.h"
#include "Core/Sound/AudioDevices.h"
#include "Platform/Desktop/PulseSoundServer.h"
#include "Tests/Support/PrivateSoundServer.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"

#include <gtest/gtest.h>

namespace {
QStringList textsNamed(QQuickItem* root, const QString& name) {
    QStringList out;
    for (QQuickItem* i : itemsNamed(root, name))
        if (i->isVisible()) out << i->property("text").toString();
    return out;
}
} // namespace

TEST(SoundScreenSilent, SaysTheServerIsNotAnsweringAndKeepsTrying) {
    HungSoundServer hung;
    ASSERT_FALSE(hung.address.isEmpty());
    Platform::PulseSoundServer::Options o;
    o.server = hung.address;
    o.firstFillMs = 0;
    o.answerMs = 300;
    Platform::useSoundServer(std::make_shared<Platform::PulseSoundServer>(o));
    AppVolumes::shared().setEnabled(true);

    QmlHarness h;
    QQuickItem* root = h.load("import QtQuick\nimport Rurodida\nSoundView { }", {900, 1200});
    ASSERT_NE(root, nullptr);
    const QString devices = "The sound server is not answering, so no sound devices can be listed. "
                            "Rurodida keeps trying.";
    const QString apps = "The sound server is not answering, so the apps playing sound are not known. "
                         "Rurodida keeps trying.";
    EXPECT_TRUE(Wait::until([&] {
        hung.taken();
        return textsNamed(root, "noDevices") == QStringList({devices, devices});
    })) << textsNamed(root, "noDevices").join(" | ").toStdString();
    EXPECT_TRUE(Wait::until([&] { return textsNamed(root, "noApps") == QStringList{apps}; }))
        << textsNamed(root, "noApps").join(" | ").toStdString();
    EXPECT_TRUE(AudioDevices::shared().serverSilent());
    // It goes on asking: a second connection comes after the first was given up.
    EXPECT_TRUE(Wait::until([&] { return hung.taken() >= 2; }));
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}
