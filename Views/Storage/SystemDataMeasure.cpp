/*
 * Runs a measurement on a pool thread and brings the result back to the main thread as maps for
 * QML. start clears the old list, and take fills the new one and ends the measuring state.
 */
#include "SystemDataMeasure.h"

#include "Core/Base/SerialQueue.h"

#include <QPointer>
#include <QThreadPool>

namespace {
SystemDataMeasure::Source& source() {
    static SystemDataMeasure::Source s;
    return s;
}
} // namespace

SystemDataMeasure::SystemDataMeasure(QObject* parent) : QObject(parent) {}

void SystemDataMeasure::setSource(Source s) {
    source() = std::move(s);
}

void SystemDataMeasure::start() {
    // Both properties notify through itemsChanged, so the flag and the list are set before the one
    // signal goes out.
    m_measuring = true;
    m_items.clear();
    emit itemsChanged();
    // The guard is made and read on the main thread; a sheet closed meanwhile gets nothing.
    QPointer<SystemDataMeasure> guard(this);
    // The source is copied before the job starts, so a later setSource does not reach a running
    // measurement.
    Source measure = source() ? source() : Source([] { return SystemData::scan(); });
    QThreadPool::globalInstance()->start([guard, measure] {
        QList<SystemDataItem> items = measure();
        SerialQueue::onMain([guard, items] {
            if (guard) guard->take(items);
        });
    });
}

// An item without a size gets hasSize false and size 0, which keeps an unknown size apart from a
// measured 0 bytes.
void SystemDataMeasure::take(const QList<SystemDataItem>& items) {
    m_items.clear();
    for (const SystemDataItem& i : items)
        m_items << QVariantMap{{"title", i.title},
                               {"symbol", i.symbol},
                               {"hasSize", i.size.has_value()},
                               {"size", double(i.size.value_or(0))},
                               {"detail", i.detail},
                               {"verdict", i.verdict},
                               {"safe", i.safe},
                               {"path", i.path.value_or(QString())}};
    m_measuring = false;
    emit itemsChanged();
}
