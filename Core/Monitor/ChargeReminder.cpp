/*
 * Reads and writes one alert rule's switch and threshold, through the functions in Options where
 * they are set and through the settings otherwise. Both the setters and a watch on the two keys
 * emit changed(), so a listener should read the values again and not count signals.
 */
#include "Core/Monitor/ChargeReminder.h"

#include "Core/Alerts/AlertRules.h"
#include "Core/Base/Settings.h"

ChargeReminder& ChargeReminder::shared() {
    static ChargeReminder reminder;
    return reminder;
}

ChargeReminder::ChargeReminder(QObject* parent) : ChargeReminder(Options{}, parent) {}

ChargeReminder::ChargeReminder(Options options, QObject* parent) : QObject(parent) {
    setOptions(std::move(options));
}

void ChargeReminder::setOptions(Options options) {
    // Stored before the watch is made, because settings() picks the store from these options.
    m_options = std::move(options);
    connectSettings();
    emit changed();
}

void ChargeReminder::connectSettings() {
    // Ends the watch on the former store; otherwise both stores would report changes.
    disconnect(m_settingsConnection);
    // The alerts page writes the same keys: whoever changes them, the page reads them again.
    m_settingsConnection = settings().watch({onKey(), thresholdKey()}, this, [this] { emit changed(); });
}

Settings& ChargeReminder::settings() const {
    return m_options.settings ? *m_options.settings : Settings::shared();
}

QString ChargeReminder::onKey() {
    return SettingKey::alertOn(QLatin1String(kRule));
}

QString ChargeReminder::thresholdKey() {
    return SettingKey::alertThreshold(QLatin1String(kRule));
}

bool ChargeReminder::isOn() const {
    if (m_options.isOn) return m_options.isOn();
    return AlertRules::isOn(settings(), QLatin1String(kRule));
}

double ChargeReminder::threshold() const {
    if (m_options.threshold) return m_options.threshold();
    return AlertRules::threshold(settings(), QLatin1String(kRule));
}

void ChargeReminder::setOn(bool on) {
    // Written before anything is announced, so that whoever reacts already reads the new value.
    settings().set(onKey(), on);
    if (m_options.announce) m_options.announce();
    emit changed();
    if (on && m_options.requestPermission) m_options.requestPermission();
}

void ChargeReminder::setThreshold(double value) {
    // A supplied setter takes over the announcement as well; announce is called only when the
    // value is written here.
    if (m_options.setThreshold) {
        m_options.setThreshold(value);
    } else {
        settings().set(thresholdKey(), value);
        if (m_options.announce) m_options.announce();
    }
    emit changed();
}
