#pragma once
// The stored shape of the global shortcut (the platform-neutral key code and modifier mask the
// settings keep) and its translation to X11 key symbols and modifier masks.
#include <QString>
#include <QtGlobal>
#include <optional>

class Settings;

namespace HotKeyMap {
// Modifier mask bits as stored in `hotkey.modifiers`.
constexpr quint32 command = 0x100, shift = 0x200, option = 0x800, control = 0x1000;
constexpr quint32 defaultModifiers = control | option | command;
constexpr quint32 defaultKeyCode = 0; // the A key

// Window-system modifier flags as a key event reports them (command 0x100000, option 0x80000,
// control 0x40000, shift 0x20000); every other flag is ignored.
quint32 carbonModifiers(quint64 flags);
// The same from Qt's keyboard modifiers: Meta (the Super key) stands for command, Alt for option.
quint32 carbonModifiersFromQt(int qtModifiers);

// The registration the settings ask for: both values stored as integers in range, else the
// default shortcut.
struct Shortcut {
    quint32 keyCode = defaultKeyCode;
    quint32 modifiers = defaultModifiers;
    bool operator==(const Shortcut&) const = default;
};
Shortcut saved(const Settings& settings);
// "Ctrl+", "Alt+", "Shift+", "Super+" in that order for the stored mask, then the stored label
// ("A" when absent).
QString displayString(const Settings& settings);

// X11 key symbol of a stored key code; nothing for codes the table does not know.
std::optional<quint32> keysym(quint32 keyCode);
// The stored key code for a Qt key (Qt::Key value), for recording a new shortcut.
std::optional<quint32> keyCodeForQtKey(int qtKey);
// X11 modifier mask: Control, Mod1 (Alt) for option, Mod4 (Super) for command, Shift.
quint16 xModifiers(quint32 modifiers);
} // namespace HotKeyMap
