#pragma once
// The cleanup screen's and the restore card's sentences, built from counts and sizes.
#include "Core/Cleanup/CleanupTypes.h"

#include <QDateTime>

namespace CleanupTexts {
// "Select what to clean" below one byte, else "1.5 MB selected".
QString selectedLine(qint64 selectedTotal);
QString confirmMessage(qint64 selectedTotal);
// What happens to the ticked items: how many go to the Trash, the Trash emptied (for good) and
// the downloaded packages deleted, each only when ticked.
QString confirmDetail(const QList<CleanupItem>& items, const QString& trashPath, const QString& aptPath);
// The category's badge: "Safe" or "Review", and what clearing the package cache needs when the
// category holds it.
QString verdict(const CleanupCategory& category, const QString& aptPath);
// "Freed 1.5 MB.", "Items are in the Trash — empty it to reclaim the space." when some went
// there, and how many stayed and why.
QString freedLine(qint64 freed, int failed, bool inTrash = true, const QStringList& reasons = {});
// "3 items (1.2 GB) from the cleanup on 10 Dec 2026 at 16:42 are still in the Trash and can go
// back where they were."
QString restoreOffer(int count, qint64 size, const QDateTime& date);
QString restoreOutcome(int restored, int failed);
} // namespace CleanupTexts
