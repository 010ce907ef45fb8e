/*
 * Reads the stored global shortcut, validates it and converts it between the stored codes, Qt
 * keys, X11 values and display text. One table links the three key numberings and is searched in
 * both directions, while modifiers are mapped bit by bit. For recording, keyCodeForQtKey and a
 * carbonModifiers function produce the values to store; for registration, saved() supplies a pair
 * that keysym and xModifiers translate. Settings are read afresh on each call, so a changed value
 * takes effect at the next one.
 */
#include "Core/Navigation/HotKeyMap.h"

#include "Core/Base/Settings.h"

#include <Qt>
#include <cmath>

namespace {
// One row ties a stored code to its X11 and Qt counterparts. Each code and each Qt key should
// appear once, because the lookups return the first match.
struct Key {
    quint32 code;   // stored key code (ANSI layout position)
    quint32 keysym; // X11 key symbol
    int qtKey;      // Qt::Key
};

// Letters and digits by layout position; X key symbols of letters are the lower-case letter.
constexpr Key keys[] = {
    {0x00, 'a', Qt::Key_A},         {0x01, 's', Qt::Key_S},           {0x02, 'd', Qt::Key_D},
    {0x03, 'f', Qt::Key_F},         {0x04, 'h', Qt::Key_H},           {0x05, 'g', Qt::Key_G},
    {0x06, 'z', Qt::Key_Z},         {0x07, 'x', Qt::Key_X},           {0x08, 'c', Qt::Key_C},
    {0x09, 'v', Qt::Key_V},         {0x0B, 'b', Qt::Key_B},           {0x0C, 'q', Qt::Key_Q},
    {0x0D, 'w', Qt::Key_W},         {0x0E, 'e', Qt::Key_E},           {0x0F, 'r', Qt::Key_R},
    {0x10, 'y', Qt::Key_Y},         {0x11, 't', Qt::Key_T},           {0x12, '1', Qt::Key_1},
    {0x13, '2', Qt::Key_2},         {0x14, '3', Qt::Key_3},           {0x15, '4', Qt::Key_4},
    {0x16, '6', Qt::Key_6},         {0x17, '5', Qt::Key_5},           {0x18, '=', Qt::Key_Equal},
    {0x19, '9', Qt::Key_9},         {0x1A, '7', Qt::Key_7},           {0x1B, '-', Qt::Key_Minus},
    {0x1C, '8', Qt::Key_8},         {0x1D, '0', Qt::Key_0},           {0x1E, ']', Qt::Key_BracketRight},
    {0x1F, 'o', Qt::Key_O},         {0x20, 'u', Qt::Key_U},           {0x21, '[', Qt::Key_BracketLeft},
    {0x22, 'i', Qt::Key_I},         {0x23, 'p', Qt::Key_P},           {0x24, 0xff0d, Qt::Key_Return},
    {0x25, 'l', Qt::Key_L},         {0x26, 'j', Qt::Key_J},           {0x27, '\'', Qt::Key_Apostrophe},
    {0x28, 'k', Qt::Key_K},         {0x29, ';', Qt::Key_Semicolon},   {0x2A, '\\', Qt::Key_Backslash},
    {0x2B, ',', Qt::Key_Comma},     {0x2C, '/', Qt::Key_Slash},       {0x2D, 'n', Qt::Key_N},
    {0x2E, 'm', Qt::Key_M},         {0x2F, '.', Qt::Key_Period},      {0x30, 0xff09, Qt::Key_Tab},
    {0x31, ' ', Qt::Key_Space},     {0x32, '`', Qt::Key_QuoteLeft},   {0x33, 0xff08, Qt::Key_Backspace},
    {0x35, 0xff1b, Qt::Key_Escape}, {0x60, 0xffc2, Qt::Key_F5},       {0x61, 0xffc3, Qt::Key_F6},
    {0x62, 0xffc4, Qt::Key_F7},     {0x63, 0xffc0, Qt::Key_F3},       {0x64, 0xffc5, Qt::Key_F8},
    {0x65, 0xffc6, Qt::Key_F9},     {0x67, 0xffc8, Qt::Key_F11},      {0x69, 0xffca, Qt::Key_F13},
    {0x6B, 0xffcb, Qt::Key_F14},    {0x6D, 0xffc7, Qt::Key_F10},      {0x6F, 0xffc9, Qt::Key_F12},
    {0x71, 0xffcc, Qt::Key_F15},    {0x73, 0xff50, Qt::Key_Home},     {0x74, 0xff55, Qt::Key_PageUp},
    {0x75, 0xffff, Qt::Key_Delete}, {0x76, 0xffc1, Qt::Key_F4},       {0x77, 0xff57, Qt::Key_End},
    {0x78, 0xffbf, Qt::Key_F2},     {0x79, 0xff56, Qt::Key_PageDown}, {0x7A, 0xffbe, Qt::Key_F1},
    {0x7B, 0xff51, Qt::Key_Left},   {0x7C, 0xff53, Qt::Key_Right},    {0x7D, 0xff54, Qt::Key_Down},
    {0x7E, 0xff52, Qt::Key_Up},
};

// A stored value counts only when it is an integer in the unsigned 32-bit range.
std::optional<quint32> storedInteger(const Settings& st, const char* key) {
    QVariant v = st.object(key);
    // The type is checked before the value, so text such as "12" or a boolean is refused rather
    // than converted.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        break;
    case QMetaType::Double: {
        // JSON keeps every number as a double; a whole one was stored as an integer. One outside
        // the range is refused before any conversion, which would not be defined for it.
        const double d = v.toDouble();
        // Written as a negated range test so that NaN, which fails every comparison, is refused
        // too. 3.0 passes as 3, while 3.5 and -1.0 do not.
        if (!(d >= 0 && d <= 4294967295.0) || d != std::floor(d)) return std::nullopt;
        return quint32(d);
    }
    case QMetaType::ULongLong:
        if (v.toULongLong() > 0xFFFFFFFFULL) return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    qint64 i = v.toLongLong();
    // Refuses negatives before the narrowing, which would otherwise turn -1 into 4294967295.
    if (i < 0 || i > 0xFFFFFFFFLL) return std::nullopt;
    return quint32(i);
}
} // namespace

quint32 HotKeyMap::carbonModifiers(quint64 flags) {
    // Flags 0x180000 carry command and option, giving 0x100 | 0x800 = 0x900.
    quint32 m = 0;
    if (flags & 0x100000) m |= command;
    if (flags & 0x80000) m |= option;
    if (flags & 0x40000) m |= control;
    if (flags & 0x20000) m |= shift;
    return m;
}

quint32 HotKeyMap::carbonModifiersFromQt(int q) {
    // Ctrl, Alt and Super together give 0x1000 | 0x800 | 0x100 = 0x1900, which equals
    // defaultModifiers. Other Qt bits, such as the keypad one, are dropped.
    quint32 m = 0;
    if (q & Qt::MetaModifier) m |= command;
    if (q & Qt::AltModifier) m |= option;
    if (q & Qt::ControlModifier) m |= control;
    if (q & Qt::ShiftModifier) m |= shift;
    return m;
}

HotKeyMap::Shortcut HotKeyMap::saved(const Settings& st) {
    auto code = storedInteger(st, SettingKey::hotkeyKeyCode);
    auto mods = storedInteger(st, SettingKey::hotkeyModifiers);
    // Tests that both values are present, not that they are nonzero: key code 0 is the A key and
    // must count. If either is missing or invalid the whole default pair is used, so a stored key
    // is never combined with default modifiers. The code is not checked against the table here, so
    // keysym() may still find nothing for it.
    if (code && mods) return {*code, *mods};
    return {};
}

QString HotKeyMap::displayString(const Settings& st) {
    // With neither modifiers nor label stored, the mask 0x1900 and the fallback label produce
    // "Ctrl+Alt+Super+A".
    const quint32 m = storedInteger(st, SettingKey::hotkeyModifiers).value_or(defaultModifiers);
    // The keys by the names this keyboard prints on them, in the stored order.
    QString s;
    if (m & control) s += QStringLiteral("Ctrl+");
    if (m & option) s += QStringLiteral("Alt+");
    if (m & shift) s += QStringLiteral("Shift+");
    if (m & command) s += QStringLiteral("Super+");
    QVariant label = st.object(SettingKey::hotkeyKeyLabel);
    return s + (label.isValid() ? Settings::toText(label) : QStringLiteral("A"));
}

std::optional<quint32> HotKeyMap::keysym(quint32 keyCode) {
    // The empty result is needed because 0 is no usable symbol, and codes the table skips, such as
    // 0x0A, do reach this point.
    for (const Key& k : keys)
        if (k.code == keyCode) return k.keysym;
    return std::nullopt;
}

std::optional<quint32> HotKeyMap::keyCodeForQtKey(int qtKey) {
    // Nothing found must stay distinct from 0, which is the code of A. The keypad's Key_Enter
    // differs from Key_Return and has no row, so it yields nothing.
    for (const Key& k : keys)
        if (k.qtKey == qtKey) return k.code;
    return std::nullopt;
}

quint16 HotKeyMap::xModifiers(quint32 m) {
    // The default mask 0x1900 becomes 0x0004 | 0x0008 | 0x0040 = 0x004C. Stored bits outside the
    // four known ones are ignored.
    quint16 x = 0;
    if (m & shift) x |= 0x0001;   // ShiftMask
    if (m & control) x |= 0x0004; // ControlMask
    if (m & option) x |= 0x0008;  // Mod1Mask
    if (m & command) x |= 0x0040; // Mod4Mask
    return x;
}
