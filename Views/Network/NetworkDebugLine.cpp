/*
 * Prints one line that sets the stored download history beside the samples from the last 60
 * seconds, using the same liveSamples function from the page's shared logic.
 */
#include "NetworkDebugLine.h"

#include "Core/Monitor/SystemMonitor.h"
#include "Core/Network/NetworkPage.h"

#include <QDateTime>
#include <cstdio>

void NetworkDebugLine::print(const SystemMonitor& monitor, const QString& range) {
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    const NetworkPage::Series live = NetworkPage::liveSamples(
        monitor.downHistory().values, monitor.upHistory().values, monitor.interval(), now, now - 60);
    QString interval = QString::number(monitor.interval());
    // Keeps a decimal point in whole intervals: 2 prints as 2.0, while 0.5 stays as it is.
    if (!interval.contains(QLatin1Char('.'))) interval += QStringLiteral(".0");
    const QString line = QStringLiteral("netDebug: interval=%1 downHistory=%2 live60=%3 range=%4\n")
                             .arg(interval)
                             .arg(monitor.downHistory().values.size())
                             .arg(live.down.size())
                             .arg(range);
    std::fputs(line.toUtf8().constData(), stdout);
    std::fflush(stdout);
}
