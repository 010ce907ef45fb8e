/*
 * Presents the state of one AppUpdateChecker to QML as texts and rows. Four checker signals are
 * joined into the single changed(), and each getter asks the checker again, so no copy is kept
 * here. A check starts from check() or appear(), and open() finds the update for a row by its
 * path.
 */
#include "UpdatesPageModel.h"

#include "Core/Base/Fmt.h"
#include "Core/Base/Settings.h"

UpdatesPageModel::UpdatesPageModel(QObject* parent) : UpdatesPageModel(&AppUpdateChecker::shared(), parent) {}

// The checker is borrowed, neither parented nor deleted here, so it has to outlive this model.
UpdatesPageModel::UpdatesPageModel(AppUpdateChecker* checker, QObject* parent)
    : QObject(parent), m_checker(checker) {
    // One loop can hold all four because the signals share one signature.
    for (auto signal : {&AppUpdateChecker::updatesChanged, &AppUpdateChecker::checkingChanged,
                        &AppUpdateChecker::progressChanged, &AppUpdateChecker::lastCheckChanged})
        connect(m_checker, signal, this, &UpdatesPageModel::changed);
}

QString UpdatesPageModel::resultTitle() const {
    const qsizetype n = m_checker->updates().size();
    if (n == 0) return QStringLiteral("Everything is up to date.");
    return Fmt::count(n, "update") + " available";
}

QString UpdatesPageModel::resultDetail() const {
    return "Checked " + Fmt::relativeDate(m_checker->lastCheck()) +
           ". Apps from the package manager and apps with built-in updaters are checked.";
}

QString UpdatesPageModel::progressLine() const {
    return QStringLiteral("Checked %1 of %2 apps").arg(m_checker->checked()).arg(m_checker->total());
}

QVariantList UpdatesPageModel::updates() const {
    QVariantList out;
    for (const AppUpdate& u : m_checker->updates())
        out.append(QVariantMap{{"path", u.path},
                               {"name", u.name},
                               {"icon", "image://appicon/" + u.path},
                               {"versionLine", u.installed + " → " + u.latest + " · " + u.sourceLabel()},
                               {"notes", u.notes.value_or(QString())},
                               {"button", u.source == AppUpdate::Source::appStore ? "Open Software Center"
                                                                                  : "Open App to Update"}});
    return out;
}

void UpdatesPageModel::appear() {
    // Once the checker has a valid last check, coming back to the screen starts no further one.
    if (Settings::shared().boolean(QLatin1String(SettingKey::autoRun)) && !hasChecked()) check();
}

void UpdatesPageModel::open(const QString& path) const {
    // Searched in the current list: a path that has left it since the row was drawn opens nothing.
    for (const AppUpdate& u : m_checker->updates())
        if (u.path == path) {
            m_checker->open(u);
            return;
        }
}
