// A keyed list follows any new order with the fewest moves, and the signals it sends, replayed on
// a copy, give the same rows (so a view that follows them shows the list as it is).
#include "Core/Processes/KeyedListModel.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {
struct Rec {
    int key = 0;
    int value = 0;
    bool operator==(const Rec&) const = default;
};

QList<int> keysOf(const KeyedList<Rec, int>& list) {
    QList<int> out;
    for (const Rec& r : list.items())
        out << r.key;
    return out;
}

// The rows as a view sees them, kept from the model's signals alone.
struct Replay {
    QList<int> rows;
    int moves = 0;
    explicit Replay(KeyedList<Rec, int>& list) : rows(keysOf(list)) {
        QObject::connect(&list, &QAbstractItemModel::rowsInserted,
                         [this, &list](const QModelIndex&, int a, int b) {
                             for (int i = a; i <= b; ++i)
                                 rows.insert(i, list.items()[i].key);
                         });
        QObject::connect(&list, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex&, int a, int b) { rows.remove(a, b - a + 1); });
        QObject::connect(&list, &QAbstractItemModel::rowsMoved,
                         [this](const QModelIndex&, int from, int last, const QModelIndex&, int dest) {
                             ASSERT_EQ(from, last);
                             rows.move(from, from < dest ? dest - 1 : dest);
                             ++moves;
                         });
    }
};
} // namespace

TEST(KeyedList, FollowsAnyOrderWithTheFewestMoves) {
    KeyedList<Rec, int> list([](const Rec& r) { return r.key; }, [](const Rec&) { return QVariantMap(); });
    auto recs = [](const QList<int>& keys) {
        QList<Rec> out;
        for (int k : keys)
            out << Rec{k, 0};
        return out;
    };
    list.update(recs({1, 2, 3, 4, 5, 6, 7, 8}));
    Replay replay(list);
    // One row going far down and one coming far up are one move each.
    list.update(recs({1, 3, 4, 5, 6, 7, 2, 8}));
    EXPECT_EQ(replay.moves, 1);
    list.update(recs({2, 1, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(replay.moves, 2);
    EXPECT_EQ(replay.rows, keysOf(list));

    QRandomGenerator rng(7);
    for (int trial = 0; trial < 300; ++trial) {
        QList<int> keys;
        for (int k = 0; k < 14; ++k)
            if (rng.bounded(3) != 0) keys << k;
        for (int i = int(keys.size()) - 1; i > 0; --i)
            keys.swapItemsAt(i, int(rng.bounded(i + 1)));
        if (!keys.isEmpty() && rng.bounded(4) == 0) keys << keys.front(); // a repeated key keeps its first
        QList<Rec> next = recs(keys);
        for (Rec& r : next)
            r.value = int(rng.bounded(2));
        list.update(next);
        QList<int> unique;
        for (int k : keys)
            if (!unique.contains(k)) unique << k;
        ASSERT_EQ(keysOf(list), unique) << trial;
        ASSERT_EQ(replay.rows, unique) << trial;
        for (const Rec& r : list.items())
            EXPECT_EQ(r.value, next[keys.indexOf(r.key)].value);
    }
}

TEST(KeyedList, LongestRisingRun) {
    const struct {
        std::vector<int> numbers;
        std::vector<bool> in;
    } cases[] = {
        {{}, {}},
        {{0, 1, 2}, {true, true, true}},
        {{2, 0, 1}, {false, true, true}},
        {{0, -1, 2, 1}, {true, false, false, true}},
        {{3, 0, 4, 1, 2}, {false, true, false, true, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyedListModel::longestRising(c.numbers), c.in);
}

TEST(KeyedList, KeptMapsAnnounceOnlyTheRolesThatReadDifferently) {
    // The map shows the value in tens, so 41 and 44 read the same.
    KeyedList<Rec, int> list(
        [](const Rec& r) { return r.key; },
        [](const Rec& r) {
            return QVariantMap{{"shown", r.value / 10}, {"name", QString::number(r.key)}};
        },
        QStringList{"shown", "name"});
    const int shown = list.roleOf("shown"), name = list.roleOf("name");
    ASSERT_GT(shown, int(KeyedListModel::ItemRole));
    EXPECT_EQ(list.roleOf("missing"), -1);
    EXPECT_EQ(list.roleNames().value(name), "name");
    list.update({{1, 41}, {2, 50}, {3, 60}});
    std::vector<std::pair<int, QList<int>>> changes;
    QObject::connect(&list, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& top, const QModelIndex& bottom, const QList<int>& roles) {
                         EXPECT_EQ(top.row(), bottom.row());
                         changes.emplace_back(top.row(), roles);
                     });

    list.update({{1, 44}, {2, 50}, {3, 60}}); // a change nobody can see
    EXPECT_TRUE(changes.empty());
    // 3 moves to the front and reads differently; each row's map moved with it.
    list.update({{3, 75}, {1, 44}, {2, 50}});
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, 0);
    EXPECT_EQ(changes[0].second, QList<int>({int(KeyedListModel::ItemRole), shown}));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list.data(list.index(row), name).toString(), QString::number(keysOf(list)[row])) << row;
    EXPECT_EQ(list.data(list.index(0), shown).toInt(), 7);
    EXPECT_EQ(list.get(1).value("shown").toInt(), 4);
    // Inserted and removed rows keep the maps in step too.
    list.update({{4, 90}, {1, 44}});
    EXPECT_EQ(list.data(list.index(0), shown).toInt(), 9);
    EXPECT_EQ(list.data(list.index(1), name).toString(), "1");
}
