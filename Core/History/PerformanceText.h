#pragma once
// The CPU & Memory page's words: its subtitle, the memory-pressure pill and the note under the
// memory breakdown.
#include <QList>
#include <QString>

namespace PerformanceText {
// The processor's name (a neutral name when the machine gives none), then its threads.
QString subtitle(const QString& brand, int threads);
QString subtitle();
// The pill's text and its tone: "good", "warn", "bad" or "secondary".
QString pressureText(bool known, int pressure);
QString pressureTone(bool known, int pressure);
QString memoryNote(bool measured, bool known, int pressure);
// The 1, 5 and 15-minute load averages, two decimals each, two spaces apart.
QString loadText(const QList<double>& load);
} // namespace PerformanceText
