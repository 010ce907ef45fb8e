#include "CheckupExport.h"

#include "Core/Checkup/CheckupReportExporter.h"
#include "Views/Components/FileHandoff.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace CheckupExport {

QString write(const CheckupReport& report, const QString& folder) {
    if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
    const QString path = QDir(folder).filePath(CheckupReportExporter::fileName(report));
    // The name is cleaned of separators already; a page anywhere but right in the folder is refused.
    if (QFileInfo(path).absoluteDir().canonicalPath() != QDir(folder).canonicalPath()) return {};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    const QByteArray bytes = CheckupReportExporter::html(report).toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) return {};
    return path;
}

void run(const CheckupReport& report, const std::function<bool(const QUrl&)>& open) {
    const QString path = write(report, QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    if (path.isEmpty()) {
        QApplication::beep();
        return;
    }
    if (!open(QUrl::fromLocalFile(path))) FileHandoff::sayUnopened(path, QStringLiteral("The report"));
}

} // namespace CheckupExport
