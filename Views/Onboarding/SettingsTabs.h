#pragma once
// The Settings screen in QML (singleton `SettingsTabs`): the selected tab, the setting
// "settings.tab" ("General" while nothing is stored), and typed reads and writes by key of what
// is not in the settings table (`onboarded`, launch-only keys), with a revision that moves on
// every change. The tabs bind to the table's settings through the face `Prefs`.
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class SettingsTabs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    static SettingsTabs* create(QQmlEngine*, QJSEngine*);
    QString tab() const;
    void setTab(const QString& tab);
    int revision() const { return m_revision; }

    Q_INVOKABLE bool flag(const QString& key) const;
    Q_INVOKABLE double number(const QString& key) const;
    Q_INVOKABLE QString text(const QString& key) const;
    Q_INVOKABLE QStringList texts(const QString& key) const;
    // Only the Boolean false: switches whose default is on.
    Q_INVOKABLE bool isOff(const QString& key) const;
    Q_INVOKABLE void set(const QString& key, const QVariant& value);

signals:
    void tabChanged();
    void revisionChanged();

private:
    explicit SettingsTabs(QObject* parent = nullptr);
    int m_revision = 0;
};
