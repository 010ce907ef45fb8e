#pragma once
// The shell's calls into engines of other areas. Each is a no-op or an empty answer until its
// engine exists, so the launch and quit sequences keep their order from the start.
#include "Core/Navigation/Section.h"

#include <QString>
#include <functional>

class QObject;
class QQmlEngine;

namespace Seams {
// Constructs the shared monitor (its readers, series and stores); starts nothing.
void touchMonitor();
// The monitor: interval from `refresh.interval`, first sample at once, then its timer.
void startMonitor();
// Calls `changed` (on the main thread) whenever the monitor or keep-awake publishes.
void observeLiveState(QObject* context, const std::function<void()>& changed);

void fanResyncIfControlling();
void fanReleaseNow();
void saveBatteryHistory();
void saveHistory();

void scan(const QString& path);
void runCheckup();
bool hasCheckupReport();

// The section that shows the subject of an alert rule; the alerts page for anything else.
Section alertSection(const QString& rule);
} // namespace Seams
