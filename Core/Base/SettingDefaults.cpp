/*
 * Connects the settings table to the shared Settings: the rows marked as registered become its
 * fallback values. It also keeps two fixed lists, the menu keys and the accent colours, each built
 * on first use and returned by reference.
 */
#include "Core/Base/SettingDefaults.h"

#include "Core/Base/SettingKinds.h"
#include "Core/Base/Settings.h"

QVariantMap SettingDefaults::defaults() {
    return SettingKinds::registeredDefaults();
}

void SettingDefaults::registerDefaults() {
    Settings::shared().registerDefaults(defaults());
}

// The keys come from the table's constants, so a name that is not declared there fails to compile.
const QStringList& SettingDefaults::menuItems() {
    static const QStringList items = {SettingKey::menubarCpu,     SettingKey::menubarMemory,
                                      SettingKey::menubarNetwork, SettingKey::menubarBattery,
                                      SettingKey::menubarDisk,    SettingKey::menubarSsdtemp,
                                      SettingKey::menubarGpu,     SettingKey::menubarCputemp};
    return items;
}

// Each entry gives the light shade, then the dark one; 0x007aff is red 0, green 122, blue 255.
const QList<SettingDefaults::Accent>& SettingDefaults::accents() {
    static const QList<Accent> list = {
        {"blue", 0x007aff, 0x0a84ff},  {"purple", 0xaf52de, 0xbf5af2}, {"pink", 0xff2d55, 0xff375f},
        {"red", 0xff3b30, 0xff453a},   {"orange", 0xff9500, 0xff9f0a}, {"yellow", 0xffcc00, 0xffd60a},
        {"green", 0x34c759, 0x30d158}, {"teal", 0x30b0c7, 0x40c8e0},   {"graphite", 0x8e8e93, 0x98989d},
    };
    return list;
}
