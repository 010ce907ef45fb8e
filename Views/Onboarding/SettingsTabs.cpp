#include "Views/Onboarding/SettingsTabs.h"

#include "Core/Base/Settings.h"
#include "Views/SharedForQml.h"

#include <QJSEngine>

SettingsTabs* SettingsTabs::create(QQmlEngine*, QJSEngine*) {
    static SettingsTabs* tabs = new SettingsTabs;
    return sharedForQml(tabs);
}

SettingsTabs::SettingsTabs(QObject* parent) : QObject(parent) {
    connect(&Settings::shared(), &Settings::changed, this, [this](const QString& key) {
        if (key == SettingKey::settingsTab) emit tabChanged();
    });
}

QString SettingsTabs::tab() const {
    return Settings::shared().contains(SettingKey::settingsTab)
               ? Settings::shared().string(SettingKey::settingsTab)
               : QStringLiteral("General");
}

void SettingsTabs::setTab(const QString& tab) {
    if (tab != this->tab()) Settings::shared().set(SettingKey::settingsTab, tab);
}

bool SettingsTabs::flag(const QString& key) const {
    return Settings::shared().boolean(key);
}

void SettingsTabs::set(const QString& key, const QVariant& value) {
    Settings::shared().set(key, value);
}
