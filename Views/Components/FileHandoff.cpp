/*
 * Hands paths to the desktop and falls back in steps when nothing there takes them. A reveal asks
 * the platform's file manager first; its callback groups the paths by folder and opens each folder
 * through QDesktopServices, and a folder that can't be opened ends in an alert. Opening goes file
 * by file, gathers the failures into one alert, and leads back into the reveal path if the user
 * picks that answer. No state is kept between calls: what a later callback needs is captured by
 * value.
 */
#include "FileHandoff.h"

#include "Core/Base/FileName.h"
#include "Platform/Desktop/FileManager.h"
#include "Sheets.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
QString folderOf(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    return folder.isEmpty() ? QStringLiteral("/") : folder;
}

// The files a request was about, as one phrase: “a”, “a” and “b”, “a” and 3 more.
QString named(const QStringList& paths) {
    // The list must hold at least one path, since first() is read without a check; the callers
    // here ensure that.
    const auto quoted = [](const QString& p) { return "“" + FileName::displayLast(p) + "”"; };
    if (paths.size() == 1) return quoted(paths.first());
    if (paths.size() == 2) return quoted(paths[0]) + QStringLiteral(" and ") + quoted(paths[1]);
    return quoted(paths.first()) + QStringLiteral(" and %1 more").arg(paths.size() - 1);
}

// Opens the folder holding `paths`, or says on screen that nothing could show them and where
// they are.
void openFolderOrSay(const QString& folder, const QStringList& paths) {
    if (QDesktopServices::openUrl(FileName::url(folder))) return;
    Sheets::ask({QStringLiteral("No file manager could show ") + named(paths) + QStringLiteral("."),
                 QStringLiteral("Nothing on this desktop answers for showing files or opening folders. ") +
                     (paths.size() == 1 ? QStringLiteral("It is in ") : QStringLiteral("They are in ")) +
                     FileName::displayPath(folder) + QStringLiteral("."),
                 {},
                 false},
                [](int) {});
}
} // namespace

// The leading :: picks the file-local helper; unqualified, the name would find this one-argument
// function instead.
void FileHandoff::openFolderOrSay(const QString& path) {
    ::openFolderOrSay(folderOf(path), {path});
}

void FileHandoff::reveal(const QString& path) {
    if (path.isEmpty()) return;
    // Naming QStringList selects the list overload, so one path and many share the same fallback.
    reveal(QStringList{path});
}

void FileHandoff::reveal(const QStringList& paths) {
    Platform::showInFileManager(paths, [paths] {
        // One folder opened, or one alert, for each folder, naming every file asked for in it.
        QStringList folders;
        // Runs parallel to folders: entry i holds the files of folders[i], so both must grow
        // together. Given /a/x, /b/y, /a/z, folders is /a, /b and the groups are {x, z} and {y}.
        QList<QStringList> inFolder;
        for (const QString& p : paths) {
            const qsizetype at = folders.indexOf(folderOf(p));
            if (at >= 0) {
                inFolder[at] << p;
            } else {
                folders << folderOf(p);
                inFolder << QStringList{p};
            }
        }
        for (qsizetype i = 0; i < folders.size(); ++i)
            ::openFolderOrSay(folders[i], inFolder[i]);
    });
}

void FileHandoff::open(const QStringList& paths) {
    QStringList unopened;
    // A failure doesn't stop the loop; the remaining files are still tried.
    for (const QString& p : paths)
        if (!QDesktopServices::openUrl(FileName::url(p))) unopened << p;
    if (unopened.isEmpty()) return;
    Sheets::ask({QStringLiteral("No application here opens ") + named(unopened) + QStringLiteral("."),
                 QStringLiteral("Nothing on this desktop is set to open ") +
                     (unopened.size() == 1 ? QStringLiteral("this kind of file. It is at ") +
                                                 FileName::displayPath(unopened.first())
                                           : QStringLiteral("these files. They are in ") +
                                                 FileName::displayPath(folderOf(unopened.first()))) +
                     QStringLiteral("."),
                 {QStringLiteral("Reveal in the file manager"), QStringLiteral("OK")},
                 false},
                [unopened](int answer) {
                    // Answers count from 0 in button order, so reordering the labels above means
                    // changing this test.
                    if (answer == 0) reveal(unopened);
                });
}

// Only reports: the caller has already tried to open the file.
void FileHandoff::sayUnopened(const QString& path, const QString& what) {
    Sheets::ask({what + QStringLiteral(" was saved, but no application here opens it."),
                 QStringLiteral("It is at ") + FileName::displayPath(path) + QStringLiteral("."),
                 {QStringLiteral("Reveal"), QStringLiteral("OK")},
                 false},
                [path](int answer) {
                    if (answer == 0) reveal(path);
                });
}
