#pragma once
// The menu-bar settings, read and written at the moment of each call: the display mode, the
// order of the per-metric items, the presets and the main popover's hidden rows.
#include "Core/MenuBar/MenuMetric.h"

#include <QStringList>

class Settings;

namespace MenuBarPrefs {
// The main popover's optional rows; also the tokens kept in "popover.hiddenRows".
const QStringList& popoverRows();

bool separate(const Settings& s);
bool separate();
// The stored order, then every metric not named there; a repeated metric counts once, at its
// first place, so no two status items share one identity.
QList<MenuMetric> ordered(const Settings& s);
QList<MenuMetric> ordered();
void setOrder(const QList<MenuMetric>& order, Settings& s);
void setOrder(const QList<MenuMetric>& order);
void applyPreset(const QString& name, Settings& s);
void applyPreset(const QString& name);
bool isRowHidden(const QString& title, const Settings& s);
bool isRowHidden(const QString& title);
void setRow(const QString& title, bool hidden, Settings& s);
void setRow(const QString& title, bool hidden);
// Whether the metric's enable key holds true now.
bool enabled(MenuMetric m, const Settings& s);
} // namespace MenuBarPrefs
