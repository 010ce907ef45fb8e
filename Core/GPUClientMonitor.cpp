/*
 * Gives GPU client records a text key and QVariant forms of their optional fields. The reader and
 * the monitor answer with empty lists and maps, reportsUsage() is false, and retain(), release()
 * and sample() change nothing.
 */
#include "Core/GPUClientMonitor.h"
#include "Platform/Accelerators.h"

QString GPUClient::key() const {
    return key(pid, gpu);
}
QString GPUClient::key(qint32 pid, const QString& gpu) {
    return QString::number(pid) + "|" + gpu;
}
QVariant GPUClient::apiValue() const {
    return api ? QVariant(*api) : QVariant();
}
// An unset time becomes an invalid QVariant, distinct from 0. The double holds nanoseconds exactly
// up to 2^53, about 104 days.
QVariant GPUClient::gpuTimeValue() const {
    return gpuTimeNs ? QVariant(double(*gpuTimeNs)) : QVariant();
}
QList<GPUClient> GPUClientReader::read() {
    return {};
}
QList<GPUClient> GPUClientReader::read(const QList<AcceleratorClients>&) {
    return {};
}
std::optional<GPUClientReader::Creator> GPUClientReader::parseCreator(const QVariant&) {
    return std::nullopt;
}
GPUClientMonitor& GPUClientMonitor::shared() {
    // Never deleted, so the reference stays valid even while other statics are destroyed at exit.
    static GPUClientMonitor* m = new GPUClientMonitor;
    return *m;
}
GPUClientMonitor::GPUClientMonitor(QObject* parent) : QObject(parent) {}
void GPUClientMonitor::retain() {}
void GPUClientMonitor::release() {}
bool GPUClientMonitor::reportsUsage() const {
    return false;
}
QVariantList GPUClientMonitor::gpuList() const {
    return {};
}
QVariantList GPUClientMonitor::clientList() const {
    return {};
}
QVariantMap GPUClientMonitor::percentMap() const {
    return {};
}
QMap<QString, double> GPUClientMonitor::shares(const QList<GPUClient>&, const QDateTime&) {
    return {};
}
void GPUClientMonitor::sample() {}
