/*
 * Picks an app's display name from several sources in turn, ending with one built from the pid, so
 * the result is never empty.
 */
#include "Core/Sound/AudioApp.h"

#include <QStringList>

namespace AudioAppNaming {

QString parentBundle(const QString& bundleID) {
    const int at = bundleID.indexOf(".helper");
    return at < 0 ? bundleID : bundleID.left(at);
}

QString name(const QString& firstName, const QString& bundleID, qint32 pid,
             const std::function<QString(const QString&)>& runningName) {
    if (!firstName.isEmpty() && !firstName.contains("Helper")) return firstName;
    if (runningName && !bundleID.isEmpty())
        if (const QString parent = runningName(parentBundle(bundleID)); !parent.isEmpty()) return parent;
    if (!firstName.isEmpty()) return firstName;
    // Skipping empty parts makes "org.x.Player." give "Player"; an id of dots alone falls through
    // to the pid.
    const QStringList parts = bundleID.split('.', Qt::SkipEmptyParts);
    if (!parts.isEmpty()) return parts.last();
    return "App " + QString::number(pid);
}

} // namespace AudioAppNaming
