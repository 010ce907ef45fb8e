#include "Views/History/PerformanceFacts.h"

#include "Core/Base/Fmt.h"
#include "Core/History/PerformanceText.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Views/Style/LiveTexts.h"

#include <QQmlPropertyMap>
#include <algorithm>

PerformanceFacts::PerformanceFacts(QObject* parent)
    : QObject(parent), m_cpu(new QQmlPropertyMap(this)), m_memory(new QQmlPropertyMap(this)) {
    connect(&SystemMonitor::shared(), &SystemMonitor::published, this, &PerformanceFacts::refresh);
}

QString PerformanceFacts::subtitle() const {
    static const QString text = PerformanceText::subtitle();
    return text;
}
QObject* PerformanceFacts::cpu() const {
    return m_cpu;
}
QObject* PerformanceFacts::memory() const {
    return m_memory;
}
void PerformanceFacts::watch() {
    if (m_watchers++ == 0) refresh();
}

void PerformanceFacts::unwatch() {
    if (m_watchers > 0) --m_watchers;
}

void PerformanceFacts::refresh() {
    if (m_watchers == 0) return;
    const SystemMonitor& m = SystemMonitor::shared();
    const CPUSample& c = m.cpu();
    QVariantList cores;
    cores.reserve(c.perCore.size());
    for (double load : c.perCore)
        cores << std::clamp(load, 0.0, 1.0);
    LiveTexts::follow(*m_cpu, {{"total", c.total},
                               {"totalText", Fmt::percent(c.total, 0)},
                               {"user", Fmt::percent(c.user, 0)},
                               {"system", Fmt::percent(c.system, 0)},
                               {"idle", Fmt::percent(std::max(0.0, 1 - c.total), 0)},
                               {"load", PerformanceText::loadText(c.loadList())},
                               {"perCore", cores}});
    const MemorySample& mem = m.memory();
    LiveTexts::follow(*m_memory,
                      {{"used", Fmt::mem(mem.used)},
                       {"total", Fmt::mem(mem.total)},
                       {"pressureText", PerformanceText::pressureText(mem.pressureKnown, mem.pressure)},
                       {"pressureTone", PerformanceText::pressureTone(mem.pressureKnown, mem.pressure)},
                       {"note", PerformanceText::memoryNote(mem.measured, mem.pressureKnown, mem.pressure)},
                       {"app", Fmt::mem(mem.app)},
                       {"wired", Fmt::mem(mem.wired)},
                       {"compressed", Fmt::mem(mem.compressed)},
                       {"cached", Fmt::mem(mem.cached)},
                       {"swap", mem.swapKnown ? Fmt::mem(mem.swapUsed) : QStringLiteral("—")},
                       {"available", Fmt::mem(mem.total - mem.used)},
                       {"appBytes", mem.app},
                       {"wiredBytes", mem.wired},
                       {"compressedBytes", mem.compressed},
                       {"cachedBytes", mem.cached},
                       {"totalBytes", mem.total}});
}
