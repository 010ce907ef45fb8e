#pragma once
// The checkup screen's reach into the checkup engine: its run state, the report on screen as
// plain rows with their colours and chevron targets, the privacy setting for serial numbers,
// and the export of the report.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <functional>

class CheckupEngine;
class QJSEngine;
class QQmlEngine;
struct CheckupReport;

class CheckupPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool running READ running NOTIFY stateChanged)
    Q_PROPERTY(QString step READ step NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY reportChanged)
    Q_PROPERTY(QVariantMap report READ report NOTIFY reportChanged)
    Q_PROPERTY(bool includeSpeedTest READ includeSpeedTest WRITE setIncludeSpeedTest NOTIFY stateChanged)
    Q_PROPERTY(bool showSerialByDefault READ showSerialByDefault NOTIFY privacyChanged)
    // The hands-on verdicts by test name, for the inspection screen.
    Q_PROPERTY(QVariantMap manualTests READ manualTests NOTIFY manualTestsChanged)

public:
    static CheckupPageModel& shared();
    static CheckupPageModel* create(QQmlEngine*, QJSEngine*);
    // The engine it shows; the shared one unless a test hands in its own.
    void setEngine(CheckupEngine* engine);
    // Where an exported page is opened; empty: the desktop's application for HTML.
    void setOpener(std::function<bool(const QUrl&)> open) { m_open = std::move(open); }

    bool running() const;
    QString step() const;
    double progress() const;
    bool hasReport() const;
    QVariantMap report() const;
    bool includeSpeedTest() const;
    void setIncludeSpeedTest(bool on);
    bool showSerialByDefault() const;

    QVariantMap manualTests() const;

    Q_INVOKABLE void run();
    Q_INVOKABLE void exportReport();
    // true: works, false: a problem, undefined or null: no verdict.
    Q_INVOKABLE void setManualTest(const QString& name, const QVariant& passed);
    Q_INVOKABLE void resetManualTests();

    // The hero's headline and its line below, from the counts alone.
    // Asks, as a sheet of the main window, whether a checkup a link started may write its disk
    // test file; staying safe is the default answer.
    static void confirmDiskTest(std::function<void(bool)> answer);
    static QString verdict(const CheckupReport& report);
    static QString summary(const CheckupReport& report, const QDateTime& now);
    // The report as the screen lays it out.
    static QVariantMap rows(const CheckupReport& report, const QDateTime& now);

signals:
    void stateChanged();
    void reportChanged();
    void privacyChanged();
    void manualTestsChanged();

private:
    explicit CheckupPageModel(QObject* parent = nullptr);
    CheckupEngine& engine() const;

    QPointer<CheckupEngine> m_engine;
    std::function<bool(const QUrl&)> m_open;
};
