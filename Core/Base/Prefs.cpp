/*
 * Builds a map of default values and hands it to the shared Settings, which uses a registered
 * value only when the key has neither an argument nor a stored value. The menu keys are a separate
 * list that has to be kept in step by hand.
 */
#include "Core/Base/Prefs.h"

#include "Core/Base/Settings.h"

// Each literal fixes the type an untouched key reads as: 2.0 is a double, 30 an int.
QVariantMap Prefs::defaults() {
    return {
        {"refresh.interval", 2.0},
        {"appearance.theme", QStringLiteral("system")},
        {"appearance.chartArea", true},
        {"appearance.explainers", true},
        {"units.temperature", QStringLiteral("C")},
        {"units.storage", QStringLiteral("decimal")},
        {"units.network", QStringLiteral("bytes")},
        {"menubar.cpu", true},
        {"menubar.memory", true},
        {"menubar.network", true},
        {"menubar.battery", false},
        {"menubar.disk", false},
        {"menubar.ssdtemp", false},
        {"menubar.gpu", false},
        {"menubar.cputemp", false},
        {"menubar.graph", true},
        {"history.retentionDays", 30},
        {"alerts.quietFrom", 22},
        {"alerts.quietTo", 7},
        {"privacy.publicIP", true},
        {"storage.minFileKB", 256},
    };
}

void Prefs::registerDefaults() {
    Settings::shared().registerDefaults(defaults());
}

// menubar.graph has a default but is not among these items.
const QStringList& Prefs::menuItems() {
    static const QStringList items = {"menubar.cpu",     "menubar.memory", "menubar.network",
                                      "menubar.battery", "menubar.disk",   "menubar.ssdtemp",
                                      "menubar.gpu",     "menubar.cputemp"};
    return items;
}
