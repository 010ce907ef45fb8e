#pragma once
// The App Updates screen's view of the shared update check: its state as texts and the updates
// as rows for QML. The screen keeps nothing of its own; the check outlives it.
#include "Core/Cleanup/AppUpdateChecker.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class UpdatesPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(int checked READ checked NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(bool hasChecked READ hasChecked NOTIFY changed)
    Q_PROPERTY(QString resultTitle READ resultTitle NOTIFY changed)
    Q_PROPERTY(QString resultDetail READ resultDetail NOTIFY changed)
    Q_PROPERTY(QString progressLine READ progressLine NOTIFY changed)
    Q_PROPERTY(QVariantList updates READ updates NOTIFY changed)
public:
    explicit UpdatesPageModel(QObject* parent = nullptr);
    explicit UpdatesPageModel(AppUpdateChecker* checker, QObject* parent = nullptr);

    bool checking() const { return m_checker->checking(); }
    int checked() const { return m_checker->checked(); }
    int total() const { return m_checker->total(); }
    bool hasChecked() const { return m_checker->lastCheck().isValid(); }
    QString resultTitle() const;
    QString resultDetail() const;
    QString progressLine() const;
    QVariantList updates() const;

    Q_INVOKABLE void check() { m_checker->check(); }
    // The first appearance with autoRun given starts a check once per run.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void open(const QString& path) const;

signals:
    void changed();

private:
    AppUpdateChecker* m_checker;
};
