/*
 * Reads and writes go straight to the shared Settings store and no value is kept here. The change
 * signals come from the store's watches rather than from the setters, so a write made elsewhere
 * reaches QML the same way.
 */
#include "Views/Onboarding/SettingsTabs.h"

#include "Core/Base/Settings.h"
#include "Views/SharedForQml.h"

#include <QJSEngine>

SettingsTabs* SettingsTabs::create(QQmlEngine*, QJSEngine*) {
    static SettingsTabs* tabs = new SettingsTabs;
    return sharedForQml(tabs);
}

SettingsTabs::SettingsTabs(QObject* parent) : QObject(parent) {
    Settings::shared().watch({SettingKey::settingsTab}, this, [this] { emit tabChanged(); });
    Settings::shared().watch({SettingKey::onboarded}, this, [this] { emit onboardedChanged(); });
}

QString SettingsTabs::tab() const {
    // A stored empty string counts as stored and is returned as it is.
    return Settings::shared().contains(SettingKey::settingsTab)
               ? Settings::shared().string(SettingKey::settingsTab)
               : QStringLiteral("General");
}

void SettingsTabs::setTab(const QString& tab) {
    // Compared with the effective tab: choosing "General" while nothing is stored writes nothing.
    if (tab != this->tab()) Settings::shared().set(SettingKey::settingsTab, tab);
}

bool SettingsTabs::onboarded() const {
    return Settings::shared().boolean(SettingKey::onboarded);
}

void SettingsTabs::setOnboarded(bool onboarded) {
    Settings::shared().set(SettingKey::onboarded, onboarded);
}

bool SettingsTabs::autoRun() const {
    return Settings::shared().boolean(SettingKey::autoRun);
}
