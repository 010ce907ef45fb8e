#pragma once
// Desktop notifications through the freedesktop notification service on the session bus. A
// click on one carries its rule identifier back. Without a bus or a service nothing fails.
#include <QDBusConnection>
#include <QHash>
#include <QObject>

class Notifier : public QObject {
    Q_OBJECT
public:
    static Notifier& shared();
    // Another bus (tests run a private one).
    explicit Notifier(const QDBusConnection& bus, QObject* parent = nullptr);

    // Shown as a banner with sound, also while the application is in front. `rule` comes back
    // in `clicked` when the user clicks the notification.
    void post(const QString& title, const QString& body, const QString& rule);
    // Whether a notification service answers on the bus.
    bool available() const;

signals:
    void clicked(const QString& rule);
    void posted(uint id);

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    QHash<uint, QString> m_rules;
};
