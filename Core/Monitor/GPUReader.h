#pragma once
// GPUReader reads every graphics accelerator's name, load and memory in use from the statistics
// its driver publishes (on Linux the DRM devices under /sys/class/drm).
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

namespace Platform {
struct AcceleratorEntry;
}

struct GPUInfo {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double utilization MEMBER utilization)
    Q_PROPERTY(bool loadKnown MEMBER loadKnown)
    Q_PROPERTY(QVariant memoryUsed READ memoryUsedValue) // undefined in QML when absent
public:
    QString name;
    double utilization = 0;           // fraction as reported, not clamped
    std::optional<double> memoryUsed; // bytes
    bool loadKnown = true;            // false when the driver publishes no load (utilization 0)

    QString id() const { return name; }
    QVariant memoryUsedValue() const;
    bool operator==(const GPUInfo&) const = default;
};

namespace GPUReader {
// Blocking, never fails; empty when there is no accelerator.
QList<GPUInfo> read();
// The same over entries already listed (tests feed fixture entries).
QList<GPUInfo> read(const QList<Platform::AcceleratorEntry>& entries);
// The accelerator's model name: its own "model", its parent's or grandparent's, else its class.
QString name(const Platform::AcceleratorEntry& entry);
} // namespace GPUReader

Q_DECLARE_METATYPE(GPUInfo)
