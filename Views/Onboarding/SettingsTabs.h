#pragma once
// The Settings screen in QML (singleton `SettingsTabs`): the selected tab, the setting
// "settings.tab" ("General" while nothing is stored), whether the welcome was seen (`onboarded`)
// and the launch argument `autoRun`. The tabs bind to the table's settings through the face
// `Prefs`.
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
    Q_PROPERTY(bool onboarded READ onboarded WRITE setOnboarded NOTIFY onboardedChanged)
    // Given on the command line only, so it stays as the run started.
    Q_PROPERTY(bool autoRun READ autoRun CONSTANT)
public:
    static SettingsTabs* create(QQmlEngine*, QJSEngine*);
    QString tab() const;
    void setTab(const QString& tab);

    bool onboarded() const;
    void setOnboarded(bool onboarded);
    bool autoRun() const;

signals:
    void tabChanged();
    void onboardedChanged();

private:
    explicit SettingsTabs(QObject* parent = nullptr);
};
