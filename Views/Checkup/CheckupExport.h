#pragma once
// Saving the checkup page: into the Downloads folder, whole or not at all, then opened with the
// desktop's application for HTML; a failed write only beeps, a page nothing opens is named with
// its place.
#include <QString>
#include <QUrl>
#include <functional>

struct CheckupReport;

namespace CheckupExport {
// Writes the page as a direct child of `folder`, created when missing; the path, empty on failure.
QString write(const CheckupReport& report, const QString& folder);
// The Downloads folder, then `open` with the written file (false: nothing opened it), or the
// system beep.
void run(const CheckupReport& report, const std::function<bool(const QUrl&)>& open);
} // namespace CheckupExport
