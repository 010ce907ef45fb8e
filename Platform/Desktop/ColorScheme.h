#pragma once
// The desktop's light or dark preference as the freedesktop settings portal gives it
// (org.freedesktop.appearance color-scheme), followed live; unknown without a portal.
#include <QDBusVariant>
#include <QObject>

class DesktopColorScheme : public QObject {
    Q_OBJECT
public:
    enum class Preference { unknown, dark, light };
    static DesktopColorScheme& shared();
    Preference preference() const { return m_pref; }

signals:
    void changed();

private:
    explicit DesktopColorScheme(QObject* parent = nullptr);
    void set(Preference p);
    Q_SLOT void settingChanged(const QString& ns, const QString& key, const QDBusVariant& value);
    Preference m_pref = Preference::unknown;
};
