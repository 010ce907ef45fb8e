/*
 * Checks the global shortcut's stored form, its display text and its translation between key and
 * modifier numbering schemes. Stored modifiers are a sum of bits: 0x100 Super, 0x200 Shift, 0x800
 * Alt and 0x1000 Ctrl, so the default 0x1900 reads Ctrl+Alt+Super. Each settings test uses its own
 * temporary file, and its steps build on the values set before them.
 */
#include "Core/Navigation/HotKeyMap.h"
#include "Core/Base/Settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// The key code stays 11 after it is set, so a result of {0, 0x1900} shows that one bad value
// discards the pair, not just itself.
TEST(HotKeyMap, SavedShortcutNeedsBothIntegers) {
    QTemporaryDir dir;
    Settings st(dir.filePath("s.json"));
    using S = HotKeyMap::Shortcut;
    EXPECT_EQ(HotKeyMap::saved(st), (S{0, 0x1900}));
    st.set("hotkey.keyCode", 11);
    EXPECT_EQ(HotKeyMap::saved(st), (S{0, 0x1900})) << "one value without the other is ignored";
    st.set("hotkey.modifiers", 0x300);
    EXPECT_EQ(HotKeyMap::saved(st), (S{11, 0x300}));
    // 768 is 0x300, accepted just above as a number, so only the type differs here.
    st.set("hotkey.modifiers", "768");
    EXPECT_EQ(HotKeyMap::saved(st), (S{0, 0x1900})) << "text is not an integer";
    st.set("hotkey.modifiers", 5e10);
    EXPECT_EQ(HotKeyMap::saved(st), (S{0, 0x1900})) << "outside 32 bits";
    st.set("hotkey.modifiers", -1);
    EXPECT_EQ(HotKeyMap::saved(st), (S{0, 0x1900}));
    st.set("hotkey.modifiers", 1.5);
    EXPECT_EQ(HotKeyMap::saved(st), (S{0, 0x1900}));
    // Numbers no integer type holds, as a hand-edited or imported file may give them.
    for (const QVariant& v :
         {QVariant(1e308), QVariant(-1e308), QVariant(9.3e18), QVariant(quint64(1) << 40)}) {
        st.set("hotkey.modifiers", v);
        EXPECT_EQ(HotKeyMap::saved(st), (S{0, 0x1900})) << v.toString().toStdString();
    }
}

// The key's name comes from the stored label, with "A" when there is none.
TEST(HotKeyMap, DisplayString) {
    QTemporaryDir dir;
    Settings st(dir.filePath("s.json"));
    EXPECT_EQ(HotKeyMap::displayString(st), QString("Ctrl+Alt+Super+A"));
    st.set("hotkey.modifiers", 0x1100);
    st.set("hotkey.keyLabel", "B");
    st.set("hotkey.keyCode", 40); // not read
    EXPECT_EQ(HotKeyMap::displayString(st), QString("Ctrl+Super+B"));
    st.set("hotkey.modifiers", 0x300);
    st.set("hotkey.keyLabel", "K");
    EXPECT_EQ(HotKeyMap::displayString(st), QString("Shift+Super+K"));
    st.set("hotkey.modifiers", 0x1A00);
    EXPECT_EQ(HotKeyMap::displayString(st), QString("Ctrl+Alt+Shift+K"));
}

// 0x1E0000 holds four modifier bits, which become 0x100 + 0x200 + 0x800 + 0x1000 = 0x1B00; the
// added 0x800000 contributes nothing.
TEST(HotKeyMap, Modifiers) {
    EXPECT_EQ(HotKeyMap::carbonModifiers(0x100000 | 0x20000), 0x300u);
    EXPECT_EQ(HotKeyMap::carbonModifiers(0x10000), 0u); // caps lock
    EXPECT_EQ(HotKeyMap::carbonModifiers(0x1E0000 | 0x800000), 0x1B00u);
    EXPECT_EQ(HotKeyMap::carbonModifiersFromQt(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier),
              0x1900u);
    EXPECT_EQ(HotKeyMap::carbonModifiersFromQt(Qt::KeypadModifier), 0u);
    // Control, Alt and Super on X11.
    EXPECT_EQ(HotKeyMap::xModifiers(0x1900), 0x0004 | 0x0008 | 0x0040);
    EXPECT_EQ(HotKeyMap::xModifiers(0x200), 0x0001);
}

// Each row is checked in both directions. Code 0 is a real key, A, so a missing key has to be
// nullopt rather than zero.
TEST(HotKeyMap, KeyTable) {
    struct Case {
        quint32 code;
        quint32 keysym;
        int qtKey;
    } cases[] = {
        {0, 'a', Qt::Key_A},        {11, 'b', Qt::Key_B},
        {0x1D, '0', Qt::Key_0},     {0x24, 0xff0d, Qt::Key_Return},
        {0x31, ' ', Qt::Key_Space}, {0x35, 0xff1b, Qt::Key_Escape},
        {0x7A, 0xffbe, Qt::Key_F1}, {0x7E, 0xff52, Qt::Key_Up},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HotKeyMap::keysym(c.code), c.keysym) << c.code;
        EXPECT_EQ(HotKeyMap::keyCodeForQtKey(c.qtKey), c.code) << c.code;
    }
    EXPECT_EQ(HotKeyMap::keysym(0x0A), std::nullopt); // no key at this position on the ANSI layout
    // Fits in 32 bits but lies far beyond the codes above; the lookup must still answer with
    // nullopt.
    EXPECT_EQ(HotKeyMap::keysym(4000000000u), std::nullopt);
}
