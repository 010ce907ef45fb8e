#pragma once
// The apps screen's rules as plain functions: which apps a filter keeps, the row order, and the
// texts of the header, the cells, the uninstall button and the confirmation.
#include "Core/Cleanup/InstalledApp.h"

#include <QStringList>

namespace AppsRows {
enum class Filter { all, unused, big, intel };
enum class SortKey { name, size, version };

QString filterTitle(Filter f);
// The filters offered on this processor family ("Intel only" only on Apple silicon).
QList<Filter> offeredFilters(bool appleSilicon);
bool passes(const InstalledApp& app, Filter f, qint64 now);
// Filtered, searched by name (case-insensitive) and sorted stably; text keys sort as plain text.
QList<InstalledApp> rows(const QList<InstalledApp>& apps, Filter f, const QString& search, SortKey key,
                         bool descending, qint64 now);

QString subtitle(const QList<InstalledApp>& apps);
QString sizeCell(const InstalledApp& app);
QString lastOpened(const InstalledApp& app);
// "Uninstall (‹size›)…" with the ticked leftovers' sizes added.
QString uninstallLabel(const InstalledApp& app, qint64 chosenLeftovers);
QString confirmTitle(const InstalledApp& app);
// `ownerDetail`: the package manager's sentence; empty when the app itself goes to the Trash.
QString confirmDetail(const QString& ownerDetail, int chosenLeftovers);
QString failure(const InstalledApp& app);
// The path with the home folder shown as "~".
QString shortPath(const QString& path, const QString& home);
} // namespace AppsRows
