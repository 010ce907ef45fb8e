#pragma once
// The process sampler's records: one process in one sample, one app's processes with their
// sums, one process that ended while watched, and the small rules every row is built with.
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <optional>

enum class ProcessKind { app, background, system, otherUser };
QString processKindText(ProcessKind k);                         // "App", "Background", …
std::optional<ProcessKind> processKindFrom(const QString& raw); // exact raw value only

struct ProcessRow {
    Q_GADGET
    Q_PROPERTY(int pid MEMBER pid)
    Q_PROPERTY(int ppid MEMBER ppid)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString user MEMBER user)
    Q_PROPERTY(QString kind READ kindText)
    Q_PROPERTY(double cpu MEMBER cpu)
    Q_PROPERTY(double memory MEMBER memory)
    Q_PROPERTY(double power MEMBER power)
    Q_PROPERTY(QVariant appBundlePath READ appBundlePathValue)
    Q_PROPERTY(int responsiblePid MEMBER responsiblePid)
    Q_PROPERTY(double disk MEMBER disk)
    Q_PROPERTY(QVariant startedAt READ startedAtValue)
    Q_PROPERTY(double cpuSeconds MEMBER cpuSeconds)
    Q_PROPERTY(double threads READ threadCount)
    Q_PROPERTY(double diskTotal MEMBER diskTotal)
    Q_PROPERTY(bool kernelThread MEMBER kernelThread)
public:
    qint32 pid = 0;
    qint32 ppid = 0;
    QString name;
    QString path;
    QString user;
    qint64 uid = 0;
    ProcessKind kind = ProcessKind::background;
    double cpu = 0;    // percent of the whole machine
    double memory = 0; // bytes
    double power = 0;  // watts, or an impact score when energyInWatts is false; -1 unknown
    std::optional<QString> appBundlePath;
    qint32 responsiblePid = 0;
    double disk = 0; // bytes per second, read plus written
    std::optional<QDateTime> startedAt;
    double cpuSeconds = 0;
    qint64 threads = 0;
    double netDown = 0;
    double netUp = 0;
    double diskTotal = 0;
    // Ticks after boot: with the pid, which process this is. Equality compares the fields above in
    // the order they are declared, pid first and diskTotal last; this one and those below it come
    // after them, since a different start is a different process under the same pid.
    quint64 startTicks = 0;
    // A thread of the kernel itself: no program, no memory of its own, no app.
    bool kernelThread = false;
    // Ended, not yet waited for by its parent.
    bool zombie = false;

    bool operator==(const ProcessRow&) const = default;
    QString kindText() const { return processKindText(kind); }
    QVariant appBundlePathValue() const { return appBundlePath ? QVariant(*appBundlePath) : QVariant(); }
    QVariant startedAtValue() const { return startedAt ? QVariant(*startedAt) : QVariant(); }
    double threadCount() const { return double(threads); }
};

// The id of the one group that holds the kernel's threads.
inline constexpr const char* kKernelGroup = "kernel";

struct AppGroup {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QVariant iconPath READ iconPathValue)
    Q_PROPERTY(double cpu MEMBER cpu)
    Q_PROPERTY(double memory MEMBER memory)
    Q_PROPERTY(double power MEMBER power)
    Q_PROPERTY(int mainPid MEMBER mainPid)
    Q_PROPERTY(QString user MEMBER user)
    Q_PROPERTY(double disk MEMBER disk)
public:
    QString id; // a bundle path, "pid:" and the pid, or kKernelGroup
    QString name;
    std::optional<QString> iconPath;
    double cpu = 0;
    double memory = 0;
    double power = -1;
    QList<ProcessRow> processes; // by cpu, highest first; ties in listing order
    qint32 mainPid = 0;
    QString user;
    double disk = 0;
    bool operator==(const AppGroup&) const = default;
    QVariant iconPathValue() const { return iconPath ? QVariant(*iconPath) : QVariant(); }
};

struct EndedProcess {
    Q_GADGET
    Q_PROPERTY(QString id READ idText)
    Q_PROPERTY(int pid MEMBER pid)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(QString user MEMBER user)
    Q_PROPERTY(QDateTime endedAt MEMBER endedAt)
    Q_PROPERTY(double peakCPU MEMBER peakCPU)
    Q_PROPERTY(double peakMemory MEMBER peakMemory)
    Q_PROPERTY(QVariant ranFor READ ranForValue)
public:
    QUuid id;
    qint32 pid = 0;
    QString name;
    QString path;
    std::optional<QString> bundlePath;
    QString user;
    std::optional<QDateTime> startedAt;
    QDateTime endedAt;
    double peakCPU = 0;
    double peakMemory = 0;
    bool operator==(const EndedProcess&) const = default;
    // Seconds from start to end; none without a start.
    std::optional<double> ranFor() const;
    QString idText() const { return id.toString(QUuid::WithoutBraces); }
    QVariant ranForValue() const;
};

namespace CPUScale {
// Active processors, at least 1, read once.
double cores();
} // namespace CPUScale

namespace ProcessAge {
// "—" for none or negative, "42 s" under a minute, else Fmt.duration of the whole minutes.
QString text(std::optional<double> seconds);
} // namespace ProcessAge

Q_DECLARE_METATYPE(ProcessRow)
Q_DECLARE_METATYPE(AppGroup)
Q_DECLARE_METATYPE(EndedProcess)
