/*
 * Calls the checkup's free functions with fixed input and compares the texts, codes, levels and
 * lists they return. The keyboard tests tie the drawn rows, the list of codes and the keycode map
 * together: all three have to agree on the same 77 keys. The two device listings read a JSON
 * string and a made-up folder tree, so what is plugged into this machine does not matter. The
 * tests share no state and can run in any order.
 */
#include "Core/Checkup/HardwareTests.h"
#include "Tests/Support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace HardwareTests;

TEST(HardwareTestsTest, ColourPagesAndHint) {
    ASSERT_EQ(colorPages().size(), 6);
    EXPECT_EQ(colorPages()[0].color, "#000000");
    EXPECT_EQ(colorPages()[1].color, "#ffffff");
    EXPECT_EQ(colorPages()[5].color, "#808080");
    EXPECT_TRUE(colorPages()[0].label.startsWith(QStringLiteral("Black — look")));
    // The argument counts from 0 and the text from 1: page 2 reads 3/6.
    EXPECT_EQ(hintText(2), QStringLiteral("Click or press Space for the next color · Esc to finish · 3/6"));
}

TEST(HardwareTestsTest, LayoutCodes) {
    const QList<quint16> codes = allCodes();
    // The row sizes below add up to the same number: 13 + 14 + 14 + 13 + 12 + 11 = 77.
    ASSERT_EQ(codes.size(), 77);
    EXPECT_EQ(codes.mid(0, 3), (QList<quint16>{53, 122, 120}));
    EXPECT_EQ(codes.mid(73), (QList<quint16>{123, 126, 125, 124}));
    // No code is drawn twice. Pressed keys are kept in a set, so two keys sharing a code could
    // never bring the count to 77.
    EXPECT_EQ(QSet<quint16>(codes.begin(), codes.end()).size(), 77);
    const QList<int> rowSizes = {13, 14, 14, 13, 12, 11};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(keyboardRows()[r].size(), rowSizes[r]) << r;
    EXPECT_EQ(keyboardRows()[1][0].label, QString(QChar(0x60)));
    EXPECT_EQ(keyboardRows()[2][13].label, QString(QChar(0x5c)));
    EXPECT_DOUBLE_EQ(keyboardRows()[5][3].width, 5.0);
    // This machine's modifier keys, none of the other platform's.
    QStringList bottom;
    // The last row has 11 keys. Only the first seven are compared by label here.
    for (const Key& k : keyboardRows()[5].mid(0, 7))
        bottom << k.label;
    EXPECT_EQ(bottom, (QStringList{"Ctrl", "Super", "Alt", "Space", "Alt", "Menu", "Ctrl"}));
    for (const auto& row : keyboardRows())
        for (const Key& k : row)
            for (const char* other : {"⌘", "option", "fn", "control", "return", "delete"})
                EXPECT_NE(k.label, QString::fromUtf8(other));
}

TEST(HardwareTestsTest, KeycodeMapCoversEachKeyOnce) {
    QMap<quint16, int> hits;
    // Walks the map backwards: 77 different codes, each reached from exactly one keycode, so no
    // two physical keys light the same drawn key.
    for (quint32 x = 0; x < 600; ++x)
        if (auto code = codeForKeycode(x)) ++hits[*code];
    EXPECT_EQ(hits.size(), 77);
    for (auto it = hits.begin(); it != hits.end(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key();
    // Escape is the kernel's 1, A its 30, left Shift 42, right Alt 100: X adds 8.
    EXPECT_EQ(codeForKeycode(9), quint16(53));
    // Code 0 is a real key, so a result must be tested for being present, not for being nonzero.
    EXPECT_EQ(codeForKeycode(38), quint16(0));
    EXPECT_EQ(codeForKeycode(50), quint16(56));
    EXPECT_EQ(codeForKeycode(108), quint16(61));
    EXPECT_EQ(codeForKeycode(105), quint16(62));        // right Ctrl
    EXPECT_EQ(codeForKeycode(135), quint16(kMenuCode)); // the kernel's KEY_COMPOSE
    // Keycodes below 8 have no kernel code under the offset, so the answer is no value rather than
    // a wrapped number.
    EXPECT_FALSE(codeForKeycode(1).has_value());
}

TEST(HardwareTestsTest, KeyboardCompletionAndCount) {
    QSet<quint16> pressed;
    EXPECT_EQ(keyCountText(pressed), "No keys pressed yet");
    pressed.insert(0);
    pressed.insert(0);
    EXPECT_EQ(keyCountText(pressed), "1 of 77 keys work");
    // A key off the drawing is kept but not counted.
    pressed.insert(300);
    EXPECT_EQ(keyCountText(pressed), "1 of 77 keys work");
    for (quint16 c : allCodes())
        if (c != kMenuCode) pressed.insert(c);
    // The set still holds 300 from above, which neither hinders completion nor shows up in the
    // count below.
    EXPECT_TRUE(keyboardComplete(pressed)) << "the Menu key is not needed";
    EXPECT_EQ(keyCountText(pressed), "76 of 77 keys work");
    pressed.insert(kMenuCode);
    EXPECT_EQ(keyCountText(pressed), "77 of 77 keys work");
    // The count is back at 76, the same as when the test was complete without Menu. Completion
    // depends on which key is missing, not on how many.
    pressed.remove(49);
    EXPECT_FALSE(keyboardComplete(pressed));
}

TEST(HardwareTestsTest, TrackpadNames) {
    EXPECT_EQ(clickName(1), "Click");
    EXPECT_EQ(clickName(2), "Double-click");
    EXPECT_EQ(clickName(3), "Double-click");
    struct Case {
        double dx, dy;
        const char* name;
    };
    // The vertical name needs the vertical part to be the larger one: 1 across and 3 down is still
    // down, while a tie such as 2 and 2 goes sideways. No movement gives an empty name.
    for (const Case& c : {Case{0, 3, "Scroll up"}, Case{1, -3, "Scroll down"}, Case{2, 2, "Scroll sideways"},
                          Case{-1, 0, "Scroll sideways"}, Case{0, 0, ""}})
        EXPECT_EQ(scrollName(c.dx, c.dy), QString(c.name)) << c.dx << "," << c.dy;
    QSet<QString> seen(padTargets().begin(), padTargets().end() - 1);
    // Another event does not make up for the missing target. The set lacks only the last one, and
    // just adding Pinch completes it.
    seen.insert("Scroll sideways");
    EXPECT_FALSE(padComplete(seen));
    seen.insert("Pinch");
    EXPECT_TRUE(padComplete(seen));
}

TEST(HardwareTestsTest, LevelMaths) {
    std::vector<float> silence(1024, 0.f);
    EXPECT_FLOAT_EQ(bufferLevel(silence.data(), 1024, 1), 0.f);
    // One step from 0.5 towards silence keeps 60% of the old level, so the meter sinks gradually
    // instead of dropping to 0.
    EXPECT_FLOAT_EQ(smoothLevel(0.5f, 0.f), 0.3f);
    std::vector<float> square(2048);
    // Dividing by 2 gives both samples of a stereo frame the same value, and the frames alternate
    // between −1 and 1. The rms is then 1, which is full scale.
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = (i / 2) % 2 ? 1.f : -1.f;
    EXPECT_FLOAT_EQ(bufferLevel(square.data(), 1024, 2), 1.f);
    std::vector<float> quiet(1024, 0.1f); // rms 0.1 = −20 dBFS
    // Two thirds fits a scale that runs from −60 dBFS at 0 to 0 dBFS at 1: (−20 + 60) / 60 =
    // 0.6667.
    EXPECT_NEAR(bufferLevel(quiet.data(), 1024, 1), 0.6667f, 1e-3);
    // Only the first channel counts.
    std::vector<float> rightOnly(2048, 0.f);
    for (size_t i = 1; i < rightOnly.size(); i += 2)
        rightOnly[i] = 1.f;
    EXPECT_FLOAT_EQ(bufferLevel(rightOnly.data(), 1024, 2), 0.f);
    EXPECT_FLOAT_EQ(bufferLevel(nullptr, 0, 1), 0.f);
}

TEST(HardwareTestsTest, ToneSamplesAndPan) {
    Tone left = makeTone(440, 48000, -1);
    // One second of interleaved stereo: 48000 frames of two floats each.
    std::vector<float> buf(2 * 48000);
    renderTone(left, buf.data(), 48000);
    float peakL = 0, peakR = 0;
    for (int i = 0; i < 48000; ++i) {
        peakL = std::max(peakL, std::abs(buf[2 * i]));
        peakR = std::max(peakR, std::abs(buf[2 * i + 1]));
    }
    EXPECT_NEAR(peakL, 0.25f, 1e-3);
    EXPECT_EQ(peakR, 0.f);
    // Rendering leaves its position in the tone. After 440 periods it still has to lie within one
    // turn, 0 to 2π, rather than grow with the length played.
    EXPECT_GE(left.phase, 0);
    EXPECT_LE(left.phase, 6.283185307179586);
    Tone both = makeTone(220, 44100, 0);
    EXPECT_EQ(both.left, 1.f);
    EXPECT_EQ(both.right, 1.f);
    Tone right = makeTone(440, 44100, 1);
    EXPECT_EQ(right.left, 0.f);
}

TEST(HardwareTestsTest, ProfilerWalk) {
    const QByteArray json = R"({"SPUSBDataType":[{"_name":"USB 3.1 Bus","_items":[{"_name":"iPhone",
        "_items":[{"_name":"USB2.0 Hub"}]},{"_name":"iPhone"},{"_name":"Apple Internal Keyboard"}]}],
        "SPThunderboltDataType":[{"_name":"thunderbolt_bus","_items":[{"_name":"thunderbolt_x"},{"_name":"Dock"}]}]})";
    // Bus entries and the internal keyboard are left out, nested items are found, and the second
    // iPhone is merged with the first. Capitals sort before small letters, which puts iPhone last.
    EXPECT_EQ(profilerDevices(json), (QStringList{"Dock", "USB2.0 Hub", "iPhone"}));
    EXPECT_TRUE(profilerDevices("not json").isEmpty());
    // Valid JSON whose top level is an array instead of an object also gives an empty list.
    EXPECT_TRUE(profilerDevices("[1]").isEmpty());
    EXPECT_EQ(profilerReceptacles("Port:\n Receptacle: 1\nPort:\n Receptacle: 2\n"), 2);
    EXPECT_EQ(profilerReceptacles(""), 0);
    EXPECT_TRUE(portsInstructions(0).endsWith("below every time."));
    EXPECT_TRUE(portsInstructions(1).endsWith(" This computer has 1 Thunderbolt/USB-C port."));
    EXPECT_TRUE(portsInstructions(2).endsWith("2 Thunderbolt/USB-C ports."));
}

namespace {
// Ends the text with a newline, as sysfs attributes do. The names expected below have none, so the
// reader has to trim it.
void put(const QString& path, const QByteArray& text) {
    writeFixture(path, text + "\n");
}
} // namespace

TEST(HardwareTestsTest, SysfsDevicesAndPorts) {
    QTemporaryDir dir;
    const QString usb = dir.path() + "/bus/usb/devices/";
    put(usb + "usb1/product", "xHCI Host Controller");
    put(usb + "1-1/product", "USB2.0 Hub");
    // Device class 09 is a USB hub. The hub itself is not listed, but the Flash Disk plugged into
    // it is.
    put(usb + "1-1/bDeviceClass", "09");
    put(usb + "1-1.2/product", "Flash Disk");
    put(usb + "1-1.2/removable", "removable");
    // A second device with the same name, which the expected list shows once.
    put(usb + "1-1.3/product", "Flash Disk");
    put(usb + "1-1.2:1.0/product", "interface");
    put(usb + "1-4/product", "Integrated Camera");
    put(usb + "1-4/removable", "fixed");
    // Without a product file the name is put together from the manufacturer and the product id:
    // Acme 5678.
    put(usb + "2-1/manufacturer", "Acme");
    put(usb + "2-1/idProduct", "5678");
    put(dir.path() + "/bus/thunderbolt/devices/0-1/device_name", "Dock");
    put(dir.path() + "/bus/thunderbolt/devices/0-0/unique_id", "x");
    EXPECT_EQ(sysfsDevices(dir.path()), (QStringList{"Acme 5678", "Dock", "Flash Disk"}));
    EXPECT_EQ(sysfsTypecPorts(dir.path()), 0);
    put(dir.path() + "/class/typec/port0/data_role", "host");
    // A partner folder describes what is attached to a port and must not be counted as a port.
    put(dir.path() + "/class/typec/port0-partner/x", "y");
    put(dir.path() + "/class/typec/port1/data_role", "host");
    EXPECT_EQ(sysfsTypecPorts(dir.path()), 2);
    EXPECT_TRUE(sysfsDevices(dir.path() + "/missing").isEmpty());
}

TEST(HardwareTestsTest, HeaderProgress) {
    EXPECT_EQ(progress({}).done, 0);
    const Progress p =
        progress({{"Camera", false}, {"Keyboard", false}, {"Display", true}, {"Other", false}});
    // Three of the four entries count, since Other is not one of the tests. The failed ones come
    // in the screen's order, Keyboard before Camera, not in the order given.
    EXPECT_EQ(p.done, 3);
    EXPECT_EQ(p.failed.join(", "), "Keyboard, Camera");
}

TEST(HardwareTestsTest, ChargerTexts) {
    struct Case {
        Charger c;
        QString text;
    };
    // Fields left out keep their defaults. A rating of 0 W is not printed. The charging power
    // loses its sign and is rounded, −23.6 to 24, and when it is 0 it comes from volts times amps:
    // 12.5 × 2.0 = 25.
    const Case cases[] = {
        {{false}, "No battery on this computer."},
        {{true, false}, "Running on battery — plug the charger in now."},
        {{true, true, false, false, 0}, "Charger detected · not charging"},
        {{true, true, false, true, 96}, "Charger detected: 96 W · fully charged"},
        {{true, true, true, false, 61, -23.6}, "Charger detected: 61 W · charging at 24 W"},
        {{true, true, true, false, 0, 0, 12.5, 2.0}, "Charger detected · charging at 25 W"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chargerText(c.c), c.text);
}

TEST(HardwareTestsTest, AutomaticCells) {
    EXPECT_FALSE(batteryCell(false, 1, 1, 1));
    // A design capacity of 0 leaves nothing to divide by, so the cell shows a dash and stays
    // neutral.
    auto unmeasured = batteryCell(true, 4000, 0, 12);
    ASSERT_TRUE(unmeasured);
    EXPECT_EQ(unmeasured->status, "info");
    EXPECT_TRUE(unmeasured->value.startsWith(QStringLiteral("—")));
    // 5200 of 5000 would be 104% and is capped at 100%. The next line's 3900 of 5000 is 78% and
    // warns.
    EXPECT_EQ(batteryCell(true, 5200, 5000, 3)->value, QStringLiteral("100% capacity · 3 cycles"));
    EXPECT_EQ(batteryCell(true, 3900, 5000, 3)->status, "warn");
    EXPECT_EQ(ssdCell(70, 0).status, "warn");
    EXPECT_EQ(ssdCell(69, 0).status, "pass");
    // Life is 100 minus the wear, 100 − 5 = 95%, and 2.7 errors are cut to 2. Wear of 120 below
    // stops at 0% instead of going negative.
    EXPECT_EQ(ssdCell(5, 2.7).value, QStringLiteral("95% life · 2 errors"));
    EXPECT_EQ(ssdCell(120, 0).value.left(2), "0%");
    EXPECT_EQ(temperatureCell(90).status, "warn");
    EXPECT_EQ(temperatureCell(89.9).status, "pass");
    // Speeds are cut to whole numbers, not rounded: 1200.7 shows as 1200.
    EXPECT_EQ(fansCell({1200.7, 1300}).value, QStringLiteral("1200 rpm · 1300 rpm"));
}
