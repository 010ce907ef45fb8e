#include "Core/Cleanup/CleanupTexts.h"

#include "Core/Base/Fmt.h"

#include <algorithm>

namespace {
QString items(int n) {
    return Fmt::count(n, "item");
}
} // namespace

namespace CleanupTexts {
QString selectedLine(qint64 selectedTotal) {
    if (selectedTotal < 1) return QStringLiteral("Select what to clean");
    return Fmt::bytes(double(selectedTotal), 1) + " selected";
}

QString confirmMessage(qint64 selectedTotal) {
    return "Clean " + Fmt::bytes(double(selectedTotal), 1) + "?";
}

QString confirmDetail(const QList<CleanupItem>& list, const QString& trashPath, const QString& aptPath) {
    QString text = items(int(list.size())) + " will be moved to the Trash";
    const auto any = [&](const QString& path) {
        return std::any_of(list.begin(), list.end(), [&](const CleanupItem& i) { return i.path == path; });
    };
    if (any(trashPath)) text += " (and the Trash will be emptied)";
    if (any(aptPath))
        text += " (and the downloaded packages will be deleted with the administrator's password)";
    return text + ". Apps rebuild caches when they need them.";
}

QString freedLine(qint64 freed, int failed) {
    QString text = "Freed " + Fmt::bytes(double(freed), 1) +
                   QString::fromUtf8(". Items are in the Trash — empty it to reclaim the space.");
    if (failed > 0) text += QStringLiteral(" %1 couldn't be moved.").arg(failed);
    return text;
}

QString restoreOffer(int count, qint64 size, const QDateTime& date) {
    return items(count) + " (" + Fmt::bytes(double(size), 1) + ") from the cleanup on " +
           date.toLocalTime().toString("d MMM yyyy 'at' HH:mm") +
           " are still in the Trash and can go back where they were.";
}

QString restoreOutcome(int restored, int failed) {
    if (failed > 0) return QStringLiteral("Put back %1; %2 couldn't be moved.").arg(restored).arg(failed);
    return "Put back " + items(restored) + ".";
}
} // namespace CleanupTexts
