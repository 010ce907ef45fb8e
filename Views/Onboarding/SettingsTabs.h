#pragma once
// The Settings screen's selected tab in QML (singleton `SettingsTabs`): the setting "settings.tab",
// "General" while nothing is stored.
#include <QObject>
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

signals:
    void tabChanged();

private:
    explicit SettingsTabs(QObject* parent = nullptr);
};
