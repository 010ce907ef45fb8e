/*
 * Feeds the inspection screen from three sources: fixed lists and wording from HardwareTests, live
 * readings from SystemMonitor, and a port list found by a worker thread. Typed values become
 * QVariant lists and maps on the way to QML, and are unpacked again in the methods QML may call.
 * The monitor's changes end in readingsChanged, after which the cells and charger line are
 * computed afresh. The devices and port count are stored instead, and stay empty and 0 until
 * refreshPorts has delivered.
 */
#include "InspectionPageModel.h"
#include "Core/Base/Fmt.h"

#include "CheckupPageModel.h"
#include "Core/Checkup/HardwareTests.h"
#include "Core/Fans/SSDInfo.h"
#include "Core/Monitor/BatteryReader.h"
#include "Core/Monitor/SensorReader.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Platform/Kernel/LinuxSystemInfo.h"
#include "Platform/Kernel/Roots.h"
#include "Views/SharedForQml.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QScreen>
#include <QThread>

using namespace HardwareTests;

namespace {
QVariantMap cell(const Cell& c) {
    return {{"title", c.title}, {"value", c.value}, {"status", c.status}};
}

Charger charger(const QVariant& value) {
    // A variant that cannot be converted yields a default BatteryInfo. The braces fill Charger by
    // position, so the order here must follow its own.
    const BatteryInfo b = value.value<BatteryInfo>();
    return {b.present,      b.isPluggedIn, b.isCharging, b.isFullyCharged,
            b.adapterWatts, b.gaugeWatts,  b.voltage,    b.amperage};
}
} // namespace

InspectionPageModel::InspectionPageModel(QObject* parent) : QObject(parent) {
    SystemMonitor& m = SystemMonitor::shared();
    connect(&m, &SystemMonitor::batteryChanged, this, &InspectionPageModel::readingsChanged);
    connect(&m, &SystemMonitor::ssdsChanged, this, &InspectionPageModel::readingsChanged);
    connect(&m, &SystemMonitor::sensorsChanged, this, &InspectionPageModel::readingsChanged);
}

QVariantList InspectionPageModel::readings() const {
    const SystemMonitor& m = SystemMonitor::shared();
    return readingCells(QVariant::fromValue(m.battery()), m.ssdsList(), QVariant::fromValue(m.sensors()));
}

QString InspectionPageModel::chargerLine() const {
    return chargerText(QVariant::fromValue(SystemMonitor::shared().battery()));
}

QString InspectionPageModel::chargerKind() const {
    return chargerState(QVariant::fromValue(SystemMonitor::shared().battery()));
}

InspectionPageModel& InspectionPageModel::shared() {
    static InspectionPageModel* bridge = new InspectionPageModel;
    return *bridge;
}

InspectionPageModel* InspectionPageModel::create(QQmlEngine*, QJSEngine*) {
    return sharedForQml(shared());
}

QStringList InspectionPageModel::testNames() const {
    return HardwareTests::testNames();
}
QStringList InspectionPageModel::padTargets() const {
    return HardwareTests::padTargets();
}

QVariantList InspectionPageModel::keyboardRows() const {
    QVariantList rows;
    for (const QList<Key>& row : HardwareTests::keyboardRows()) {
        QVariantList keys;
        for (const Key& k : row)
            keys << QVariantMap{{"code", int(k.code)}, {"label", k.label}, {"width", k.width}};
        // The explicit QVariant keeps the row nested; appending the bare list would join its keys
        // to rows, so rows of 3 and 2 keys would end up as 5 loose entries.
        rows << QVariant(keys);
    }
    return rows;
}

QVariantList InspectionPageModel::colorPages() const {
    QVariantList pages;
    for (const ColorPage& p : HardwareTests::colorPages())
        pages << QVariantMap{{"label", p.label}, {"color", p.color}};
    return pages;
}

bool InspectionPageModel::appleHardware() const {
    return Platform::isAppleHardware();
}

QString InspectionPageModel::hintText(int index) const {
    return HardwareTests::hintText(index);
}

QVariantMap InspectionPageModel::progress(const QVariantMap& verdicts) const {
    QMap<QString, bool> map;
    // toBool turns a null or undefined value into false, the same as a reported problem, so a test
    // without a verdict must be absent from the map.
    for (auto it = verdicts.begin(); it != verdicts.end(); ++it)
        map.insert(it.key(), it.value().toBool());
    const Progress p = HardwareTests::progress(map);
    return {{"done", p.done},
            {"failed", p.failed},
            {"failedText", p.failed.isEmpty() ? QString() : "Failed: " + p.failed.join(", ")}};
}

QString InspectionPageModel::clickName(int clickCount) const {
    return HardwareTests::clickName(clickCount);
}
QString InspectionPageModel::scrollName(double dx, double dy) const {
    return HardwareTests::scrollName(dx, dy);
}
bool InspectionPageModel::padComplete(const QStringList& seen) const {
    return HardwareTests::padComplete(QSet<QString>(seen.begin(), seen.end()));
}

void InspectionPageModel::padSeen(const QStringList& seen) const {
    CheckupPageModel& checkup = CheckupPageModel::shared();
    // Any entry under this name blocks the write, so a problem the user reported is not
    // overwritten by finishing the pad.
    if (padComplete(seen) && !checkup.manualTests().contains("Trackpad"))
        checkup.setManualTest("Trackpad", true);
}

QString InspectionPageModel::chargerText(const QVariant& battery) const {
    return HardwareTests::chargerText(charger(battery));
}

QString InspectionPageModel::chargerState(const QVariant& battery) const {
    switch (HardwareTests::chargerState(charger(battery))) {
    case ChargerState::noBattery:
        return QStringLiteral("none");
    case ChargerState::plugged:
        return QStringLiteral("plugged");
    case ChargerState::onBattery:
        break;
    }
    return QStringLiteral("battery");
}

QVariantList InspectionPageModel::readingCells(const QVariant& battery, const QVariantList& ssds,
                                               const QVariant& sensors) const {
    QVariantList out;
    const BatteryInfo b = battery.value<BatteryInfo>();
    // A reading that is absent adds no cell, so the length of the list varies. Only the first SSD
    // is used. One SSD, no CPU temperature and two fans add one SSD cell and one fans cell built
    // from both speeds.
    if (auto c = batteryCell(b.present, b.maxCapacity, b.designCapacity, b.cycleCount)) out << cell(*c);
    if (!ssds.isEmpty()) {
        const SSDInfo s = ssds.first().value<SSDInfo>();
        out << cell(ssdCell(s.percentageUsed, s.mediaErrors));
    }
    const SensorSnapshot snap = sensors.value<SensorSnapshot>();
    if (snap.cpuTemp) out << cell(temperatureCell(*snap.cpuTemp));
    if (!snap.fans.isEmpty()) {
        QList<double> rpms;
        for (const Fan& f : snap.fans)
            rpms << f.rpm;
        out << cell(fansCell(rpms));
    }
    return out;
}

QRectF InspectionPageModel::primaryScreenGeometry() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the pages still get a size, 640 by 480 at the origin.
    return screen ? QRectF(screen->geometry()) : QRectF(0, 0, 640, 480);
}

QVariantList InspectionPageModel::checkupCells(const QVariantMap& report) const {
    QVariantList out;
    // Relies on the groups, items and title keys that CheckupPageModel::rows writes. A report
    // without groups reads as an empty list here, so the result is empty too.
    for (const QVariant& g : report.value("groups").toList())
        for (const QVariant& item : g.toMap().value("items").toList())
            if (automaticTitles().contains(item.toMap().value("title").toString())) out << item;
    return out;
}

QString InspectionPageModel::portsInstructions(int ports) const {
    return HardwareTests::portsInstructions(ports);
}

QString InspectionPageModel::deviceCountText(int count) const {
    if (count == 0) return QStringLiteral("No external devices detected yet.");
    return Fmt::count(count, QStringLiteral("device")) + QStringLiteral(" detected");
}

void InspectionPageModel::refreshPorts() {
    // Each call takes a new number, and a result counts only if its number is still the latest.
    // After two quick calls the result of number 1 is dropped, even when it arrives after number
    // 2.
    const int generation = ++m_refresh;
    QPointer<InspectionPageModel> self(this);
    const QString root = Platform::sysRoot();
    QThread* worker = QThread::create([self, root, generation] {
        QStringList devices = sysfsDevices(root);
        const int ports = sysfsTypecPorts(root);
        // qApp is the receiver, so the block runs on the main thread, where m_refresh and the
        // stored list are touched; the worker itself uses only its copies.
        QMetaObject::invokeMethod(qApp, [self, devices, ports, generation] {
            // The last refresh asked for is the one shown.
            if (!self || generation != self->m_refresh) return;
            self->m_devices = devices;
            self->m_ports = ports;
            emit self->portsChanged();
        });
    });
    // The thread has no parent, so it is set to delete itself once its function has returned.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}
