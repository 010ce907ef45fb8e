#pragma once
// Showing items selected in the desktop's file manager, through its freedesktop D-Bus interface
// (org.freedesktop.FileManager1.ShowItems).
#include <QStringList>
#include <functional>

namespace Platform {
// Asks the file manager to open windows with the paths selected; `unavailable` runs on the main
// thread when no file manager answers, so the caller can open the folder instead. Returns at once.
void showInFileManager(const QStringList& paths, std::function<void()> unavailable);
// The same for a list of paths in one request; without a file manager each distinct parent
// folder is opened with `opener` (xdg-open), started detached.
void revealInFileManager(const QStringList& paths, const QString& opener = {});
} // namespace Platform
