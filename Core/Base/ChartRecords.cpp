/*
 * Cuts a series into runs in one pass, comparing each sample with the one before it, so samples
 * stay in the order given.
 */
#include "Core/Base/ChartRecords.h"

QList<QList<LineSample>> ChartRuns::split(const QList<LineSample>& samples, double maxGap,
                                          const Key& alsoSplitOn) {
    QList<QList<LineSample>> runs;
    QList<LineSample> current;
    std::optional<QString> previousKey;
    for (const LineSample& s : samples) {
        std::optional<QString> key = alsoSplitOn ? alsoSplitOn(s) : std::nullopt;
        if (!current.isEmpty()) {
            // With maxGap 60, samples at 0, 60 and 121 s make two runs: a step of 60 s stays
            // joined, one of 61 s cuts.
            const QDateTime& last = current.last().date;
            // An invalid date gives no difference at all, and a missing difference never cuts.
            bool gap = last.isValid() && s.date.isValid() && double(last.msecsTo(s.date)) / 1000.0 > maxGap;
            // No key counts as a key of its own: passing from none to some cuts, two in a row
            // without one do not.
            bool keyChanged = alsoSplitOn && key != previousKey;
            if (gap || keyChanged) {
                runs.append(current);
                current.clear();
            }
        }
        current.append(s);
        previousKey = key;
    }
    if (!current.isEmpty()) runs.append(current);
    return runs;
}
