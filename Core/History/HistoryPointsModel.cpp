/*
 * Presents the store's points as a flat list without copying them: each call reads through the
 * reference, so the store must outlive the model. The store brackets an added point with
 * beginAppend() and endAppend() to keep views in step.
 */
#include "Core/History/HistoryPointsModel.h"

#include "Core/History/HistoryStore.h"

HistoryPointsModel::HistoryPointsModel(const HistoryStore& store) : m_store(store) {}

// A valid parent has no rows, as Qt expects of a list rather than a tree.
int HistoryPointsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_store.allPoints().size());
}

QVariant HistoryPointsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_store.allPoints().size()) return {};
    const HistoryStore::Point& p = m_store.allPoints()[index.row()];
    switch (role) {
    case DateRole:
        return p.dateTime();
    case CpuRole:
        return p.cpu;
    case MemoryRole:
        return p.memory;
    case DownRole:
        return p.down;
    case UpRole:
        return p.up;
    case ReadRole:
        return p.read;
    case WriteRole:
        return p.write;
    case BatteryRole:
        return p.battery;
    case CpuTempRole:
        return p.cpuTemp;
    case GpuRole:
        return p.gpu;
    case PressureRole:
        return p.pressure;
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryPointsModel::roleNames() const {
    return {{DateRole, "date"},       {CpuRole, "cpu"},   {MemoryRole, "memory"},    {DownRole, "down"},
            {UpRole, "up"},           {ReadRole, "read"}, {WriteRole, "write"},      {BatteryRole, "battery"},
            {CpuTempRole, "cpuTemp"}, {GpuRole, "gpu"},   {PressureRole, "pressure"}};
}

// Call before the point is added, since the count must still be the old one: with 60 points, row
// 60 is announced. Exactly one point may be added before endAppend().
void HistoryPointsModel::beginAppend() {
    const int n = rowCount();
    beginInsertRows({}, n, n);
}

void HistoryPointsModel::endAppend() {
    endInsertRows();
}

void HistoryPointsModel::reset() {
    beginResetModel();
    endResetModel();
}
