#include "Views/Onboarding/SettingsTabs.h"

#include "Core/Base/Settings.h"
#include "Views/SharedForQml.h"

#include <QJSEngine>

namespace {
const QString kTab = QStringLiteral("settings.tab");
}

SettingsTabs* SettingsTabs::create(QQmlEngine*, QJSEngine*) {
    static SettingsTabs* tabs = new SettingsTabs;
    return sharedForQml(tabs);
}

SettingsTabs::SettingsTabs(QObject* parent) : QObject(parent) {
    connect(&Settings::shared(), &Settings::changed, this, [this](const QString& key) {
        if (key == kTab) emit tabChanged();
        ++m_revision;
        emit revisionChanged();
    });
}

QString SettingsTabs::tab() const {
    return Settings::shared().contains(kTab) ? Settings::shared().string(kTab) : QStringLiteral("General");
}

void SettingsTabs::setTab(const QString& tab) {
    if (tab != this->tab()) Settings::shared().set(kTab, tab);
}

bool SettingsTabs::flag(const QString& key) const {
    return Settings::shared().boolean(key);
}

double SettingsTabs::number(const QString& key) const {
    return Settings::shared().number(key);
}

void SettingsTabs::set(const QString& key, const QVariant& value) {
    Settings::shared().set(key, value);
}

QString SettingsTabs::text(const QString& key) const {
    return Settings::shared().string(key);
}

QStringList SettingsTabs::texts(const QString& key) const {
    return Settings::shared().stringList(key);
}

bool SettingsTabs::isOff(const QString& key) const {
    return Settings::shared().holdsFalse(key);
}
