/*
 * Turns the alert rules into plain maps for QML, words their thresholds, and leads to the
 * desktop's notification settings. The rules and texts are worked out from AlertRules on each
 * call, and the only state kept is whether notifications can be shown. That state changes in
 * refreshPermission alone, which signals just when the answer differs from the last one. The check
 * for a settings program and the opening of it walk the same table, so they agree on what can be
 * opened.
 */
#include "AlertsPageModel.h"
#include "Platform/Kernel/ChildEnvironment.h"

#include "Platform/Desktop/Notifier.h"
#include "Platform/Kernel/LinuxSystemInfo.h"

#include <QFileInfo>
#include <QProcess>

namespace {
// The desktops' own notification settings, in the order they are tried.
const std::pair<const char*, const char*> kSettingsApps[] = {
    {"/usr/bin/gnome-control-center", "notifications"},
    {"/usr/bin/systemsettings", "kcm_notifications"},
};
} // namespace

QVariantList AlertsPageModel::rules() const {
    QVariantList out;
    const bool apple = Platform::isAppleHardware();
    for (const AlertRule& r : AlertRules::all())
        out.append(QVariantMap{{"id", r.id},
                               {"title", r.title},
                               {"detail", AlertRules::detailFor(r, apple)},
                               {"symbol", r.symbol},
                               {"unit", r.unit},
                               {"lower", r.lower},
                               {"upper", r.upper},
                               {"step", r.step},
                               {"hasThreshold", r.hasThreshold()},
                               {"defaultOn", r.defaultOn},
                               {"defaultThreshold", r.defaultThreshold}});
    return out;
}

QString AlertsPageModel::thresholdText(const QString& rule, double value) const {
    const AlertRule* r = AlertRules::find(rule);
    // An unknown rule id gives an empty text.
    return r ? AlertRules::thresholdText(*r, value) : QString();
}

void AlertsPageModel::refreshPermission() {
    // No session bus, or no notification service on it: either way nothing can be shown.
    const bool denied = !Notifier::shared().available();
    if (denied == m_denied) return;
    // Stored before the signal, because whoever receives it reads denied() at once.
    m_denied = denied;
    emit permissionChanged();
}

bool AlertsPageModel::canOpenSettings() const {
    for (const auto& [program, arg] : kSettingsApps)
        if (QFileInfo(program).isExecutable()) return true;
    return false;
}

void AlertsPageModel::openNotificationSettings() const {
    for (const auto& [program, arg] : kSettingsApps)
        if (QFileInfo(program).isExecutable()) {
            Platform::ChildEnvironment::startDetached(program, {arg});
            // Stops at the first program found, so a machine with both desktops installed opens
            // one window and not two.
            return;
        }
}
