#pragma once
// Showing items selected in the desktop's file manager, through its freedesktop D-Bus interface
// (org.freedesktop.FileManager1.ShowItems).
#include <QByteArray>
#include <QStringList>
#include <functional>

namespace Platform {
// The file:// URIs the desktop is handed, built from each path's bytes.
QStringList fileUris(const QStringList& paths);
// Paths as the clipboard offers them. As text/uri-list: one URI a line, each ended by CR LF.
QByteArray uriList(const QStringList& paths);
// As text: one path as its exact bytes; several one a line, where a path that a line break,
// another control character, a character that breaks or reorders a line (U+0085, U+2028,
// U+202E, …), a byte that is not UTF-8 or a space at either end would garble is written in the
// shell's $'…' quoting, so one name never reads as two and each pastes exactly.
QByteArray pathsText(const QStringList& paths);
// Asks the file manager to open windows with the paths selected; `unavailable` runs on the main
// thread when no file manager answers, so the caller can open the folder instead. Returns at once.
void showInFileManager(const QStringList& paths, std::function<void()> unavailable);
// The same for a list of paths in one request; without a file manager each distinct parent
// folder is opened with `opener` (xdg-open), started detached.
void revealInFileManager(const QStringList& paths, const QString& opener = {});
} // namespace Platform
