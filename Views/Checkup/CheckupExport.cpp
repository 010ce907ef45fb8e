/*
 * Turns a checkup report into an HTML page on disk and hands it to an opener; run calls write
 * first, and an empty path from write is the one sign of failure that stops it before opening.
 */
#include "CheckupExport.h"

#include "Core/Checkup/CheckupReportExporter.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Kernel/PathBytes.h"
#include "Platform/Kernel/SafeFile.h"
#include "Views/Components/FileHandoff.h"

#include <QApplication>
#include <QDir>

namespace CheckupExport {

QString write(const CheckupReport& report, const QString& folder) {
    if (folder.isEmpty() || !Platform::makeFolders(folder)) return {};
    const QString name = CheckupReportExporter::fileName(report);
    // The name is cleaned of separators already; a page anywhere but right in the folder is refused.
    if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..") return {};
    const QString path = QDir(folder).filePath(name);
    if (!Platform::replaceFile(path, CheckupReportExporter::html(report).toUtf8())) return {};
    return path;
}

void run(const CheckupReport& report, const std::function<bool(const QUrl&)>& open) {
    const QString path = write(report, Platform::userFolder(Platform::UserDir::downloads));
    if (path.isEmpty()) {
        QApplication::beep();
        return;
    }
    // The page is already on disk here, so when the opener returns false the file stays and the
    // user is told where it is.
    if (!open(Platform::PathBytes::url(path))) FileHandoff::sayUnopened(path, QStringLiteral("The report"));
}

} // namespace CheckupExport
