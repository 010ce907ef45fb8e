#include "Core/Processes/KeyedListModel.h"

int KeyedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : size();
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= size()) return {};
    if (role == KeyRole) return keyAt(index.row());
    if (role == ItemRole) return itemAt(index.row());
    return {};
}

QHash<int, QByteArray> KeyedListModel::roleNames() const {
    return {{KeyRole, "key"}, {ItemRole, "item"}};
}

QVariantMap KeyedListModel::get(int row) const {
    if (row < 0 || row >= size()) return {};
    return itemAt(row);
}

void KeyedListModel::refreshAll() {
    if (size() > 0) emit dataChanged(index(0), index(size() - 1), {ItemRole});
}

void KeyedListModel::emitChanged(const std::vector<int>& rows) {
    size_t i = 0;
    while (i < rows.size()) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        emit dataChanged(index(rows[i]), index(rows[j]), {ItemRole});
        i = j + 1;
    }
}
