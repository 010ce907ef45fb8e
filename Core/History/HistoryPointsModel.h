#pragma once
// The minutes of the history as rows, for views that list or chart them: one row per minute,
// rows added as minutes close and reset when the store loads.
#include <QAbstractListModel>

class HistoryStore;

class HistoryPointsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        DateRole = Qt::UserRole + 1,
        CpuRole,
        MemoryRole,
        DownRole,
        UpRole,
        ReadRole,
        WriteRole,
        BatteryRole,
        CpuTempRole,
        GpuRole,
        PressureRole
    };
    explicit HistoryPointsModel(const HistoryStore& store);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The store calls these around its own changes.
    void beginAppend();
    void endAppend();
    void reset();

private:
    const HistoryStore& m_store;
};
