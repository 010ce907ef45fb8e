#pragma once
// The alerts page as QML reaches it (the shared engine itself is `AlertEngine`, in
// AlertsQmlTypes.h): the page's rules, its notification status and the way to the desktop's
// notification settings.
#include "Core/Alerts/AlertEngine.h"

#include <QVariant>
#include <QVariantList>
#include <QtQml/qqml.h>

class AlertsPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList rules READ rules CONSTANT)
    Q_PROPERTY(bool denied READ denied NOTIFY permissionChanged)
    Q_PROPERTY(bool canOpenSettings READ canOpenSettings CONSTANT)
public:
    explicit AlertsPageModel(QObject* parent = nullptr) : QObject(parent) {}
    QVariantList rules() const;
    // A rule's threshold as its row writes it.
    Q_INVOKABLE QString thresholdText(const QString& rule, double value) const;
    // Read each time the page is shown and on a test notification: true while no notification
    // service answers.
    Q_INVOKABLE void refreshPermission();
    bool denied() const { return m_denied; }
    bool canOpenSettings() const;
    Q_INVOKABLE void openNotificationSettings() const;

signals:
    void permissionChanged();

private:
    bool m_denied = false;
};
