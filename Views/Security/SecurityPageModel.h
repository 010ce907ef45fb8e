#pragma once
// The Security Check screen's state: the last run's checks, whether a run is under way, and the
// summary texts. Runs go off the main thread; a run started later always wins over an older one.
#include "Core/Security/Security.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

class SecurityPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList checks READ checks NOTIFY checksChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int passed READ passed NOTIFY checksChanged)
    Q_PROPERTY(int total READ total NOTIFY checksChanged)
    Q_PROPERTY(int improve READ improve NOTIFY checksChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY checksChanged)
    Q_PROPERTY(QString optionalLine READ optionalLine NOTIFY checksChanged)
public:
    using Runner = std::function<QList<SecurityCheck>()>;
    explicit SecurityPageModel(QObject* parent = nullptr);
    SecurityPageModel(Runner runner, QObject* parent = nullptr);

    QVariantList checks() const;
    bool loading() const { return m_loading; }
    int passed() const { return m_summary.passed; }
    int total() const { return m_summary.total; }
    int improve() const { return m_summary.improve; }
    QString headline() const { return m_summary.headline; }
    QString optionalLine() const { return m_summary.optionalLine; }
    const QList<SecurityCheck>& rawChecks() const { return m_checks; }

    Q_INVOKABLE void reload();
    // Opens the desktop settings panel a check names.
    Q_INVOKABLE void openFix(const QString& panel) const;

signals:
    void checksChanged();
    void loadingChanged();

private:
    Runner m_runner;
    QList<SecurityCheck> m_checks;
    Security::Summary m_summary;
    bool m_loading = true;
    quint64 m_generation = 0;
};
