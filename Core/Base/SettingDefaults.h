#pragma once
// The registered defaults (the `registered` rows of Settings.def), registered once at launch.
#include <QStringList>
#include <QVariantMap>

namespace SettingDefaults {
QVariantMap defaults();
void registerDefaults();
// The menu-bar keys the status item offers, in menu order.
const QStringList& menuItems();
// The named accent colours `appearance.accent` chooses from, in the order offered; the first is
// the platform's blue, used for any other name.
struct Accent {
    const char* name;
    unsigned light, dark; // 0xRRGGBB
};
const QList<Accent>& accents();
} // namespace SettingDefaults
