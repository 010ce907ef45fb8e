#pragma once
// What `Rurodida --help` and `--version` print: the launch keys and the program's version. Both
// are answered before any window or tray icon exists, so they work without a display.
#include <QString>
#include <QStringList>
#include <optional>

namespace LaunchHelp {
inline constexpr const char* kVersion = "0.1";
// The text to print for these arguments and exit with, or none when the program is to start.
std::optional<QString> answer(const QStringList& arguments);
QString helpText();
} // namespace LaunchHelp
