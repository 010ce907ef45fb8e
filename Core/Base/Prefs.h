#pragma once
// The table of registered default settings, registered once at launch.
#include <QStringList>
#include <QVariantMap>

namespace Prefs {
QVariantMap defaults();
void registerDefaults();
// The menu-bar keys the status item offers, in menu order.
const QStringList& menuItems();
} // namespace Prefs
