/*
 * Answers a view's reads and announces changes, while the KeyedList template holds the records and
 * supplies size(), keyAt() and itemAt(). Without key roles a row's map is built on each read; with
 * them m_shown caches one map per row and must stay parallel to the records. KeyedList::update()
 * uses longestRising() to choose the rows that need not move, then reports changed records through
 * showChanged() or emitChanged().
 */
#include "Core/Processes/KeyedListModel.h"

#include <algorithm>

int KeyedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : size();
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= size()) return {};
    if (role == KeyRole) return keyAt(index.row());
    const QVariantMap item = keepsMaps() ? m_shown[index.row()] : itemAt(index.row());
    if (role == ItemRole) return item;
    // Key roles start right after ItemRole, so ItemRole + 1 reads m_keyRoles[0]. roleNames(),
    // roleOf() and showChanged() rely on the same offset.
    const int key = role - ItemRole - 1;
    if (key >= 0 && key < m_keyRoles.size()) return item.value(m_keyRoles[key]);
    return {};
}

QHash<int, QByteArray> KeyedListModel::roleNames() const {
    QHash<int, QByteArray> names{{KeyRole, "key"}, {ItemRole, "item"}};
    for (int i = 0; i < m_keyRoles.size(); ++i)
        names.insert(ItemRole + 1 + i, m_keyRoles[i].toUtf8());
    return names;
}

int KeyedListModel::roleOf(const QString& key) const {
    const qsizetype i = m_keyRoles.indexOf(key);
    return i < 0 ? -1 : ItemRole + 1 + int(i);
}

QVariantMap KeyedListModel::get(int row) const {
    if (row < 0 || row >= size()) return {};
    return keepsMaps() ? m_shown[row] : itemAt(row);
}

void KeyedListModel::refreshAll() {
    if (keepsMaps()) {
        for (int row = 0; row < size(); ++row)
            showChanged(row, itemAt(row));
        return;
    }
    if (size() > 0) emit dataChanged(index(0), index(size() - 1), {ItemRole});
}

void KeyedListModel::showChanged(int row, QVariantMap map) {
    QVariantMap& was = m_shown[row];
    QList<int> roles;
    for (int i = 0; i < m_keyRoles.size(); ++i)
        if (was.value(m_keyRoles[i]) != map.value(m_keyRoles[i])) roles.append(ItemRole + 1 + i);
    // A map can also differ in a key that has no role; then ItemRole alone is announced.
    if (roles.isEmpty() && was == map) return; // reads the same: nothing to redraw
    // Stored before the signal, because views may read the row back while handling it.
    was = std::move(map);
    roles.prepend(ItemRole);
    emit dataChanged(index(row), index(row), roles);
}

// Expects ascending row numbers: 2, 3, 4, 7 are announced as 2 to 4 and then 7. An empty list
// emits nothing.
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

// For 2, 0, 1, -1, 3 the entries at 1, 2 and 4 are marked, so the row whose old place was 2 is the
// one to move and the -1 is an insertion.
std::vector<bool> KeyedListModel::longestRising(const std::vector<int>& numbers) {
    // Patience sorting: tails[k] is the entry ending the best run of length k + 1 found so far.
    std::vector<int> tails, before(numbers.size(), -1);
    for (int i = 0; i < int(numbers.size()); ++i) {
        const int n = numbers[size_t(i)];
        if (n < 0) continue;
        const auto at = std::lower_bound(tails.begin(), tails.end(), n, [&](int entry, int value) {
            return numbers[size_t(entry)] < value;
        });
        // Links to the entry ending the next shorter run. It is read before push_back, which may
        // invalidate the iterator.
        if (at != tails.begin()) before[size_t(i)] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> in(numbers.size(), false);
    // Later entries overwrite tails, so the run is recovered by following the links back from the
    // last tail until -1.
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[size_t(i)])
        in[size_t(i)] = true;
    return in;
}
