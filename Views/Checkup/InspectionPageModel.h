#pragma once
// The inspection screen's reach into the hardware tests' rules and the machine: the fixed
// lists, the header's progress, the automatic cells from the monitor's readings, the charger
// line, and the port list read off the main thread.
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QRectF>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class QJSEngine;
class QQmlEngine;

class InspectionPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList testNames READ testNames CONSTANT)
    Q_PROPERTY(QStringList padTargets READ padTargets CONSTANT)
    Q_PROPERTY(QVariantList keyboardRows READ keyboardRows CONSTANT)
    Q_PROPERTY(QVariantList colorPages READ colorPages CONSTANT)
    Q_PROPERTY(bool appleHardware READ appleHardware CONSTANT)
    Q_PROPERTY(QStringList devices READ devices NOTIFY portsChanged)
    Q_PROPERTY(int ports READ ports NOTIFY portsChanged)
    // From the monitor's latest readings.
    Q_PROPERTY(QVariantList readings READ readings NOTIFY readingsChanged)
    Q_PROPERTY(QString chargerLine READ chargerLine NOTIFY readingsChanged)
    Q_PROPERTY(QString chargerKind READ chargerKind NOTIFY readingsChanged)

public:
    static InspectionPageModel& shared();
    static InspectionPageModel* create(QQmlEngine*, QJSEngine*);

    QStringList testNames() const;
    QStringList padTargets() const;
    QVariantList keyboardRows() const;
    QVariantList colorPages() const;
    bool appleHardware() const;
    QStringList devices() const { return m_devices; }
    int ports() const { return m_ports; }
    QVariantList readings() const;
    QString chargerLine() const;
    QString chargerKind() const;

    Q_INVOKABLE QString hintText(int index) const;
    // Where the colour pages go: the whole primary screen, in the desktop's coordinates.
    Q_INVOKABLE QRectF primaryScreenGeometry() const;
    // {done, failed (list), failedText}
    Q_INVOKABLE QVariantMap progress(const QVariantMap& verdicts) const;
    Q_INVOKABLE QString clickName(int clickCount) const;
    Q_INVOKABLE QString scrollName(double dx, double dy) const;
    Q_INVOKABLE bool padComplete(const QStringList& seen) const;
    // Records Works for the trackpad once every target has been seen and no verdict is given.
    Q_INVOKABLE void padSeen(const QStringList& seen) const;
    Q_INVOKABLE QString chargerText(const QVariant& battery) const;
    // "none", "plugged" or "battery"
    Q_INVOKABLE QString chargerState(const QVariant& battery) const;
    // The reading cells: list of {title, value, status}.
    Q_INVOKABLE QVariantList readingCells(const QVariant& battery, const QVariantList& ssds,
                                          const QVariant& sensors) const;
    // The checkup's own rows among the report's groups (as the checkup bridge lays them out).
    Q_INVOKABLE QVariantList checkupCells(const QVariantMap& report) const;
    Q_INVOKABLE QString portsInstructions(int ports) const;
    Q_INVOKABLE QString deviceCountText(int count) const;
    Q_INVOKABLE void refreshPorts();

signals:
    void portsChanged();
    void readingsChanged();

private:
    explicit InspectionPageModel(QObject* parent = nullptr);
    QStringList m_devices;
    int m_ports = 0;
    int m_refresh = 0;
};
