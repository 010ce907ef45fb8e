#include "Core/Processes/KeyedListModel.h"

#include <algorithm>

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

std::vector<bool> KeyedListModel::longestRising(const std::vector<int>& numbers) {
    // Patience sorting: tails[k] is the entry ending the best run of length k + 1 found so far.
    std::vector<int> tails, before(numbers.size(), -1);
    for (int i = 0; i < int(numbers.size()); ++i) {
        const int n = numbers[size_t(i)];
        if (n < 0) continue;
        const auto at = std::lower_bound(tails.begin(), tails.end(), n, [&](int entry, int value) {
            return numbers[size_t(entry)] < value;
        });
        if (at != tails.begin()) before[size_t(i)] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> in(numbers.size(), false);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[size_t(i)])
        in[size_t(i)] = true;
    return in;
}
