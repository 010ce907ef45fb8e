#include "Views/History/PerformanceFacts.h"

#include "Core/History/PerformanceText.h"

QString PerformanceFacts::subtitle() const {
    static const QString text = PerformanceText::subtitle();
    return text;
}
QString PerformanceFacts::pressureText(bool known, int pressure) const {
    return PerformanceText::pressureText(known, pressure);
}
QString PerformanceFacts::pressureTone(bool known, int pressure) const {
    return PerformanceText::pressureTone(known, pressure);
}
QString PerformanceFacts::memoryNote(bool measured, bool known, int pressure) const {
    return PerformanceText::memoryNote(measured, known, pressure);
}
QString PerformanceFacts::loadText(const QList<double>& load) const {
    return PerformanceText::loadText(load);
}
