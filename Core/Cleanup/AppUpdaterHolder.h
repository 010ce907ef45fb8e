#pragma once
// Where the views find the application's own software updater. This build has none (the
// distribution's package manager updates it), so `controller` stays empty for the whole run
// and the settings screen shows no Updates row.
#include <QObject>

class AppUpdaterHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* controller READ controller NOTIFY controllerChanged)
public:
    static AppUpdaterHolder& shared();
    QObject* controller() const { return m_controller; }
    // Set once, on the main thread, by whoever creates an updater at launch.
    void setController(QObject* controller);

signals:
    void controllerChanged();

private:
    QObject* m_controller = nullptr;
};
