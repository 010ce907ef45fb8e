/*
 * Builds the cleanup's sentences from totals, item lists and outcomes. The functions keep no state
 * and can be called in any order. Those that treat the Trash or the package cache specially
 * recognise it by comparing item paths with the path the caller passes in, so both sides must
 * spell it identically.
 */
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

// Clauses are collected first and joined afterwards, because their wording depends on which came
// before. Two caches, the Trash and the package folder give "2 items will be moved to the Trash,
// then the Trash will be emptied and the downloaded packages will be deleted with the
// administrator's password."
QString confirmDetail(const QList<CleanupItem>& list, const QString& trashPath, const QString& aptPath) {
    const auto any = [&](const QString& path) {
        return std::any_of(list.begin(), list.end(), [&](const CleanupItem& i) { return i.path == path; });
    };
    // The Trash is emptied and the packages are deleted where they are: neither goes to the Trash.
    const int moved = int(std::count_if(list.begin(), list.end(), [&](const CleanupItem& i) {
        return i.path != trashPath && i.path != aptPath;
    }));
    QStringList parts;
    if (moved > 0) parts << items(moved) + " will be moved to the Trash";
    if (any(trashPath))
        parts << (moved > 0 ? QStringLiteral("then the Trash will be emptied")
                            : QStringLiteral("The Trash will be emptied"));
    if (any(aptPath))
        parts << (parts.isEmpty() ? QStringLiteral("The downloaded packages will be deleted")
                                  : QStringLiteral("the downloaded packages will be deleted")) +
                     " with the administrator's password";
    QString text = parts.join(", ");
    // With two or more parts the last one is a fixed clause without a comma, so the last ", "
    // found is a separator that join put in.
    if (const qsizetype last = text.lastIndexOf(", "); parts.size() > 1) text.replace(last, 2, " and ");
    text += '.';
    // When both are listed, the warning about permanent loss wins and the note on downloading
    // again is left out.
    if (any(trashPath) || any(aptPath))
        text += any(trashPath) ? " What is deleted is gone for good: this cannot be undone."
                               : " The package manager downloads them again when it needs them.";
    if (moved > 0) text += " Apps rebuild caches when they need them.";
    return text;
}

QString verdict(const CleanupCategory& category, const QString& aptPath) {
    const QString base = category.safe ? QStringLiteral("Safe") : QStringLiteral("Review");
    const bool apt = std::any_of(category.items.begin(), category.items.end(),
                                 [&](const CleanupItem& i) { return i.path == aptPath; });
    return apt ? base + QString::fromUtf8(" · package cache needs the administrator") : base;
}

QString freedLine(qint64 freed, int failed, bool inTrash, const QStringList& reasons) {
    QString text = "Freed " + Fmt::bytes(double(freed), 1) + '.';
    if (inTrash) text += QString::fromUtf8(" Items are in the Trash — empty it to reclaim the space.");
    if (failed > 0) text += QStringLiteral(" %1 couldn't be moved.").arg(failed);
    // The reasons are whole sentences, so a space joins them; with no failures they are dropped
    // even if given.
    if (failed > 0 && !reasons.isEmpty()) text += ' ' + reasons.join(' ');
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
