/*
 * Holds the desktop's colour preference, read once from the settings portal and then kept current
 * by its change signal. The constructor subscribes before it sends the read, so a change in
 * between is not missed. Both routes decode the value with fromPortal and store it with set.
 * Without a session bus the preference stays unknown.
 */
#include "Platform/Desktop/ColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {
const char* kService = "org.freedesktop.portal.Desktop";
const char* kPath = "/org/freedesktop/portal/desktop";
const char* kInterface = "org.freedesktop.portal.Settings";

// 1 prefers dark, 2 prefers light, anything else (0: no preference) says nothing.
DesktopColorScheme::Preference fromPortal(const QVariant& v) {
    QVariant inner = v;
    // Read answers with a variant inside a variant, the signal with a single one, so layers are
    // peeled off until a plain value is left.
    while (inner.canConvert<QDBusVariant>() && inner.userType() == qMetaTypeId<QDBusVariant>())
        inner = inner.value<QDBusVariant>().variant();
    bool ok = false;
    const uint n = inner.toUInt(&ok);
    if (!ok) return DesktopColorScheme::Preference::unknown;
    return n == 1   ? DesktopColorScheme::Preference::dark
           : n == 2 ? DesktopColorScheme::Preference::light
                    : DesktopColorScheme::Preference::unknown;
}
} // namespace

DesktopColorScheme& DesktopColorScheme::shared() {
    // Never deleted, so no destructor runs at exit after the application object is gone.
    static DesktopColorScheme* s = new DesktopColorScheme;
    return *s;
}

DesktopColorScheme::DesktopColorScheme(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.connect(kService, kPath, kInterface, "SettingChanged", this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    // Asked without waiting: the labels follow the palette until the portal answers.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Read");
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<QVariant> reply = *w;
        // An error or the two-second time-out leaves the preference as it is.
        if (!reply.isError()) set(fromPortal(reply.value()));
        w->deleteLater();
    });
}

void DesktopColorScheme::settingChanged(const QString& ns, const QString& key, const QDBusVariant& value) {
    // The signal reports every portal setting, so the others are dropped here.
    if (ns == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
        set(fromPortal(value.variant()));
}

void DesktopColorScheme::set(Preference p) {
    // A read that only confirms the present value wakes no listener.
    if (p == m_pref) return;
    m_pref = p;
    emit changed();
}
