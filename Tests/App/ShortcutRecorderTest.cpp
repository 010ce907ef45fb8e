// Recording a new global shortcut: the next key press with a modifier becomes the shortcut and
// is grabbed at once; Escape gives up; anything else is refused and recording goes on.
#include "App/HotKey.h"
#include "Core/Base/Settings.h"
#include "Core/Navigation/HotKeyMap.h"
#include "Views/Onboarding/SettingsActions.h"
#include "Views/Onboarding/ShortcutKeys.h"

#include "Tests/Support/PrivateX.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {
// A private X server and a registrar on it, handed to the recorder as the application would.
class ShortcutRecorder : public ::testing::Test {
protected:
    PrivateX x{"640x480x24"};
    HotKey key{x.display};
    void SetUp() override {
        ShortcutKeys::setGrab({[this] { key.registerSaved(); }, [this] { key.unregister(); },
                               [this] { return key.hasDisplay(); }});
    }
    void TearDown() override { ShortcutKeys::setGrab({}); }
};
} // namespace

TEST_F(ShortcutRecorder, TakesAModifiedKeyAndRefusesTheRest) {
    ASSERT_FALSE(x.display.isEmpty()) << "no private X server: Xvfb did not start";
    ASSERT_TRUE(key.hasDisplay());
    ShortcutKeys& rec = ShortcutKeys::shared();
    Settings& s = Settings::shared();
    EXPECT_TRUE(rec.available());

    key.registerSaved();
    rec.start();
    EXPECT_TRUE(rec.recording());
    EXPECT_FALSE(key.isRegistered()); // the old shortcut may be typed as the new one

    struct Refused {
        int key, modifiers;
    } refused[] = {
        {Qt::Key_K, Qt::NoModifier},                          // no modifier
        {Qt::Key_K, Qt::ShiftModifier},                       // Shift alone is not enough
        {Qt::Key_F35, Qt::ControlModifier | Qt::AltModifier}, // no stored key code
    };
    for (const Refused& r : refused) {
        EXPECT_TRUE(rec.press(r.key, r.modifiers, ""));
        EXPECT_TRUE(rec.recording()) << r.key;
        EXPECT_FALSE(s.storedObject("hotkey.keyCode").isValid()) << r.key;
    }

    EXPECT_TRUE(rec.press(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier, "\x0b"));
    EXPECT_FALSE(rec.recording());
    EXPECT_EQ(s.integer("hotkey.keyCode"), qint64(*HotKeyMap::keyCodeForQtKey(Qt::Key_K)));
    EXPECT_EQ(s.integer("hotkey.modifiers"), qint64(HotKeyMap::control | HotKeyMap::option));
    EXPECT_EQ(s.string("hotkey.keyLabel"), "K");
    EXPECT_EQ(HotKey::displayString(), "Ctrl+Alt+K");
    EXPECT_TRUE(key.isRegistered());

    // Escape ends recording and keeps the shortcut as it was.
    rec.start();
    EXPECT_TRUE(rec.press(Qt::Key_Escape, Qt::NoModifier, ""));
    EXPECT_FALSE(rec.recording());
    EXPECT_EQ(s.string("hotkey.keyLabel"), "K");
    EXPECT_TRUE(key.isRegistered());

    // A shortcut switched off stays off after recording.
    s.set("hotkey.enabled", false);
    rec.applySaved();
    EXPECT_FALSE(key.isRegistered());
    rec.start();
    rec.press(Qt::Key_J, Qt::MetaModifier | Qt::ShiftModifier, "J");
    EXPECT_EQ(HotKey::displayString(), "Shift+Super+J");
    EXPECT_FALSE(key.isRegistered());
}

TEST_F(ShortcutRecorder, AnImportPutsTheImportedShortcutInForceOrSwitchesItOff) {
    ASSERT_FALSE(x.display.isEmpty()) << "no private X server: Xvfb did not start";
    ASSERT_TRUE(key.hasDisplay());
    QTemporaryDir dir;
    auto importing = [&](const QByteArray& json) {
        QFile f(dir.filePath("in.json"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
        f.close();
        return SettingsActions::importFrom(f.fileName());
    };
    Settings::shared().set("hotkey.enabled", true);
    EXPECT_EQ(importing(R"({"hotkey.keyCode": 40, "hotkey.modifiers": 768, "hotkey.keyLabel": "K"})"),
              "Imported 3 settings.");
    EXPECT_EQ(HotKey::displayString(), "Shift+Super+K");
    EXPECT_TRUE(key.isRegistered());
    importing(R"({"hotkey.enabled": false})");
    EXPECT_FALSE(key.isRegistered());
}
