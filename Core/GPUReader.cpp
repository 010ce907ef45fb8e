/*
 * read() passes the platform's accelerator entries to its overload, which returns an empty list;
 * an unset memory figure becomes an invalid QVariant.
 */
#include "Core/GPUReader.h"
#include "Platform/Accelerators.h"

QVariant GPUInfo::memoryUsedValue() const {
    return memoryUsed ? QVariant(*memoryUsed) : QVariant();
}
QList<GPUInfo> GPUReader::read() {
    return read(Platform::accelerators());
}
QList<GPUInfo> GPUReader::read(const QList<Platform::AcceleratorEntry>&) {
    return {};
}
QString GPUReader::name(const Platform::AcceleratorEntry& entry) {
    return entry.className;
}
