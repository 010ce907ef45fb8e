#pragma once
// Handing a file to the desktop (open it, show it in the file manager) where the desktop may have
// nothing to hand it to: every screen's Reveal and Open end here, so a hand-off that reached no
// program says so on screen, with where the file is, instead of only on standard error.
#include <QString>
#include <QStringList>

namespace FileHandoff {
// Shows the path selected in the file manager; without one, opens its folder; when that fails
// too, an alert says so and names the folder.
void reveal(const QString& path);
// Several paths in one request; without a file manager each distinct folder is opened, or an
// alert names the files asked for in it.
void reveal(const QStringList& paths);
// Opens each file with the desktop's application for it; an alert names those nothing opened
// and offers to reveal them.
void open(const QStringList& paths);
// The folder fallback alone, for a caller whose file manager request already went unanswered.
void openFolderOrSay(const QString& path);
// After a file just saved could not be opened (`what` names it: "The report"): an alert says
// where it was saved and offers to reveal it.
void sayUnopened(const QString& path, const QString& what);
} // namespace FileHandoff
