#pragma once
// The Settings screen in QML (singleton `SettingsTabs`): the selected tab, the setting
// "settings.tab" ("General" while nothing is stored), and reads and writes by key of what is not
// the user's setting (`onboarded`, launch keys). The tabs bind to the table's settings through
// the face `Prefs`.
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
public:
    static SettingsTabs* create(QQmlEngine*, QJSEngine*);
    QString tab() const;
    void setTab(const QString& tab);

    Q_INVOKABLE bool flag(const QString& key) const;
    Q_INVOKABLE void set(const QString& key, const QVariant& value);

signals:
    void tabChanged();

private:
    explicit SettingsTabs(QObject* parent = nullptr);
};
