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
} // namespace

void FileHandoff::openFolderOrSay(const QString& path) {
    const QString folder = folderOf(path);
    if (QDesktopServices::openUrl(FileName::url(folder))) return;
    Sheets::ask(
        {QStringLiteral("No file manager could show “") + FileName::displayLast(path) + QStringLiteral("”."),
         QStringLiteral("Nothing on this desktop answers for showing files or opening folders. It is in ") +
             FileName::display(folder) + QStringLiteral("."),
         {},
         false},
        [](int) {});
}

void FileHandoff::reveal(const QString& path) {
    if (path.isEmpty()) return;
    reveal(QStringList{path});
}

void FileHandoff::reveal(const QStringList& paths) {
    Platform::showInFileManager(paths, [paths] {
        QStringList folders;
        for (const QString& p : paths)
            if (!folders.contains(folderOf(p))) {
                folders << folderOf(p);
                openFolderOrSay(p);
            }
    });
}

void FileHandoff::sayUnopened(const QString& path, const QString& what) {
    Sheets::ask({what + QStringLiteral(" was saved, but no application here opens it."),
                 QStringLiteral("It is at ") + FileName::display(path) + QStringLiteral("."),
                 {QStringLiteral("Reveal"), QStringLiteral("OK")},
                 false},
                [path](int answer) {
                    if (answer == 0) reveal(path);
                });
}
