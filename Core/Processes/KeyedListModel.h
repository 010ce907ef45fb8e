#pragma once
// A list model that follows a new list by identity: rows that went are removed, new ones
// inserted, the rest moved into place and refreshed with dataChanged, never reset, so a view's
// scroll position and selection survive each sample. Each row reads as `key` and `item` (a map
// the model's presenter builds when the view asks for that row). A list given the keys of its
// presenter's map also reads each key as a role of its own: it keeps each row's map and announces
// only the rows and roles whose values read differently.
#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QVariantMap>
#include <functional>
#include <vector>

class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { KeyRole = Qt::UserRole + 1, ItemRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return rowCount(); }
    Q_INVOKABLE QVariantMap get(int row) const;
    // Every row asks its presenter again (the texts depend on something besides the records).
    void refreshAll();
    // The role that reads one key of the rows' maps, or -1.
    Q_INVOKABLE int roleOf(const QString& key) const;

signals:
    void countChanged();

protected:
    virtual int size() const = 0;
    virtual QVariant keyAt(int row) const = 0;
    virtual QVariantMap itemAt(int row) const = 0;
    // The rows whose records changed, as runs of adjacent rows.
    void emitChanged(const std::vector<int>& rows);
    // Kept maps: a row's new map replaces its old one, announced with the roles that differ.
    bool keepsMaps() const { return !m_keyRoles.isEmpty(); }
    void showChanged(int row, QVariantMap map);
    QList<QVariantMap> m_shown; // each row's map, while keepsMaps()
    QStringList m_keyRoles;     // the keys read as roles, in role order after ItemRole

public:
    // Which entries make up a longest strictly rising run of the numbers (not necessarily
    // adjacent); negative numbers take no part.
    static std::vector<bool> longestRising(const std::vector<int>& numbers);
};

template <class T, class Key> class KeyedList : public KeyedListModel {
public:
    using KeyOf = std::function<Key(const T&)>;
    using Present = std::function<QVariantMap(const T&)>;
    KeyedList(KeyOf keyOf, Present present, QObject* parent = nullptr)
        : KeyedListModel(parent), m_keyOf(std::move(keyOf)), m_present(std::move(present)) {}
    // A list whose presenter's maps hold these keys, each read as a role and announced alone.
    KeyedList(KeyOf keyOf, Present present, QStringList keys, QObject* parent = nullptr)
        : KeyedList(std::move(keyOf), std::move(present), parent) {
        m_keyRoles = std::move(keys);
    }

    const QList<T>& items() const { return m_items; }
    // Each row's place, by key.
    QHash<Key, int> positions() const {
        QHash<Key, int> out;
        out.reserve(m_items.size());
        for (int i = 0; i < m_items.size(); ++i)
            out.insert(m_keyOf(m_items[i]), i);
        return out;
    }

    void update(const QList<T>& incoming) {
        const int before = int(m_items.size());
        // One row per key: a repeated key keeps its first record.
        QList<T> next;
        next.reserve(incoming.size());
        QHash<Key, int> wanted;
        wanted.reserve(incoming.size());
        for (const T& t : incoming) {
            const Key k = m_keyOf(t);
            if (wanted.contains(k)) continue;
            wanted.insert(k, int(next.size()));
            next.append(t);
        }
        removeMissing(wanted);
        // Every row left is wanted. The rows whose old places rise in the new order stay where
        // they are (as many as can); each other one moves once, to just after the row that
        // precedes it in the new order, or is inserted there when new.
        QHash<Key, int> was;
        was.reserve(m_items.size());
        QList<Key> keys;
        keys.reserve(next.size());
        for (int j = 0; j < m_items.size(); ++j) {
            keys.append(m_keyOf(m_items[j]));
            was.insert(keys.back(), j);
        }
        std::vector<int> oldAt(size_t(next.size()));
        for (int i = 0; i < next.size(); ++i)
            oldAt[size_t(i)] = was.value(m_keyOf(next[i]), -1);
        const std::vector<bool> stays = KeyedListModel::longestRising(oldAt);
        for (int i = 0; i < next.size(); ++i) {
            if (stays[size_t(i)]) continue;
            const Key k = m_keyOf(next[i]);
            const int dest = i == 0 ? 0 : int(keys.indexOf(m_keyOf(next[i - 1]))) + 1;
            if (oldAt[size_t(i)] < 0) {
                beginInsertRows({}, dest, dest);
                m_items.insert(dest, next[i]);
                if (keepsMaps()) m_shown.insert(dest, m_present(next[i]));
                keys.insert(dest, k);
                endInsertRows();
                continue;
            }
            const int from = int(keys.indexOf(k));
            if (from == dest) continue;
            beginMoveRows({}, from, from, {}, dest);
            const int to = from < dest ? dest - 1 : dest;
            m_items.move(from, to);
            if (keepsMaps()) m_shown.move(from, to);
            keys.move(from, to);
            endMoveRows();
        }
        std::vector<int> changed;
        for (int i = 0; i < next.size(); ++i)
            if (!(m_items[i] == next[i])) {
                m_items[i] = next[i];
                if (keepsMaps())
                    showChanged(i, m_present(m_items[i]));
                else
                    changed.push_back(i);
            }
        emitChanged(changed);
        if (before != m_items.size()) emit countChanged();
    }

    // Announces the rows for which `stale` holds: their records stand, but what they read does not.
    void refreshWhere(const std::function<bool(const T&)>& stale) {
        std::vector<int> changed;
        for (int i = 0; i < m_items.size(); ++i)
            if (stale(m_items[i])) {
                if (keepsMaps())
                    showChanged(i, m_present(m_items[i]));
                else
                    changed.push_back(i);
            }
        emitChanged(changed);
    }

protected:
    int size() const override { return int(m_items.size()); }
    QVariant keyAt(int row) const override { return QVariant::fromValue(m_keyOf(m_items[row])); }
    QVariantMap itemAt(int row) const override { return m_present(m_items[row]); }

private:
    void removeMissing(const QHash<Key, int>& wanted) {
        int row = int(m_items.size()) - 1;
        while (row >= 0) {
            if (wanted.contains(m_keyOf(m_items[row]))) {
                --row;
                continue;
            }
            int first = row;
            while (first > 0 && !wanted.contains(m_keyOf(m_items[first - 1])))
                --first;
            beginRemoveRows({}, first, row);
            m_items.remove(first, row - first + 1);
            if (keepsMaps()) m_shown.remove(first, row - first + 1);
            endRemoveRows();
            row = first - 1;
        }
    }

    KeyOf m_keyOf;
    Present m_present;
    QList<T> m_items;
};
