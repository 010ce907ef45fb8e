/*
 * Checks the sidebar's list model through the three things that can change it: stored settings,
 * badge readings and the light or dark appearance. The settings are shared by the whole process,
 * so the fixture clears the sidebar's keys around each test. Badge readings reach the model
 * through a callback that returns the fixture's inputs, and they are picked up when a test calls
 * refreshBadges. The tests then read entries back by role, and signal spies count resets and
 * changed rows.
 */
#include "Core/Navigation/SidebarModel.h"
#include "Core/Base/Settings.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {
// The model is a member, so it is built before SetUp runs and reads whatever settings are stored
// at that moment. A test that writes another key must remove that key itself.
class SidebarModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* k : {"sidebar.hidden", "sidebar.order", "sidebar.collapsed", "appearance.accent"})
            Settings::shared().remove(QString::fromLatin1(k));
    }
    // Clearing here as well means that the next test's model, built ahead of its own SetUp, finds
    // nothing stored.
    void TearDown() override { SetUp(); }

    QVariant at(int row, SidebarModel::Role role) const { return model.data(model.index(row), role); }
    // rowOf gives -1 for a name the model doesn't hold, so pass only names of rows that are
    // present.
    QVariant of(const char* name, SidebarModel::Role role) const { return at(model.rowOf(name), role); }
    // The rows each dataChanged named, with the roles it named.
    static QList<std::pair<int, QList<int>>> changes(const QSignalSpy& spy) {
        // Ranges are flattened to one pair per row: a signal for rows 3 to 5 becomes three pairs.
        // The tests therefore hold whether or not the model joins neighbouring rows into one
        // signal.
        QList<std::pair<int, QList<int>>> out;
        for (const QList<QVariant>& args : spy) {
            const QModelIndex from = args[0].toModelIndex(), to = args[1].toModelIndex();
            for (int r = from.row(); r <= to.row(); ++r)
                out.append({r, args[2].value<QList<int>>()});
        }
        return out;
    }

    // Declared before the model because the model's callback reads it; members are built in this
    // order and destroyed in reverse.
    BadgeInputs inputs;
    // The callback returns a copy of the inputs as they are at the call. The false is the light
    // appearance to start from.
    SidebarModel model{{[this] { return inputs; }, false}};
};

// Lists compare in order, so this must match the order in which the model names the roles.
const QList<int> badgeRoles = {SidebarModel::BadgeTextRole, SidebarModel::BadgeSymbolRole,
                               SidebarModel::BadgeColorRole};
} // namespace

TEST_F(SidebarModelTest, HeadersThenTheirRowsWithTheDefaultFold) {
    int row = 0;
    // The counter moves by one per header and per member, so the rowCount check after the loop
    // also rules out surplus entries.
    for (const Section::Group& g : Section::visibleGroups()) {
        const bool folded = g.title != "Monitor"; // every group but the first, when nothing is stored
        EXPECT_EQ(at(row, SidebarModel::KindRole).toString(), "header");
        EXPECT_EQ(at(row, SidebarModel::TitleRole).toString(), g.title);
        EXPECT_EQ(at(row, SidebarModel::CollapsedRole).toBool(), folded) << g.title.toStdString();
        EXPECT_EQ(model.headerOf(g.title), row);
        ++row;
        for (Section s : g.members) {
            SCOPED_TRACE(s.caseName().toStdString());
            EXPECT_EQ(at(row, SidebarModel::KindRole).toString(), "row");
            EXPECT_EQ(at(row, SidebarModel::NameRole).toString(), s.caseName());
            EXPECT_EQ(at(row, SidebarModel::TitleRole).toString(), s.rawValue());
            EXPECT_EQ(at(row, SidebarModel::SymbolRole).toString(), s.symbol());
            EXPECT_EQ(at(row, SidebarModel::GroupRole).toString(), g.title);
            // A folded row stays in the model and carries its group's fold as a mark.
            EXPECT_EQ(at(row, SidebarModel::CollapsedRole).toBool(), folded);
            EXPECT_EQ(model.rowOf(s.caseName()), row);
            ++row;
        }
    }
    EXPECT_EQ(model.rowCount(), row);
    EXPECT_EQ(model.rowOf("nothing"), -1);
    EXPECT_EQ(model.version(), 0);
    const QVariantMap first = model.entry(1).toMap();
    EXPECT_EQ(first.value("name").toString(), "overview");
    EXPECT_EQ(first.value("group").toString(), "Monitor");
    // Both indexes lie just outside the list, one before the start and one past the end.
    EXPECT_TRUE(model.entry(-1).toMap().isEmpty());
    EXPECT_TRUE(model.entry(model.rowCount()).toMap().isEmpty());
}

TEST_F(SidebarModelTest, RebuiltOnlyWhenTheChangeKeyMoves) {
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy versions(&model, &SidebarModel::versionChanged);
    // None of these three writes may reset the model: an unrelated key, a fold, and a hidden list
    // that is as empty as the absent one.
    Settings::shared().set("units.temperature", "F");
    Settings::shared().set("sidebar.collapsed", "Monitor");
    Settings::shared().set("sidebar.hidden", "");
    EXPECT_EQ(resets.count(), 0) << "an empty hidden list is no change of the key";
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {{"sidebar.hidden", "GPU"}, {"sidebar.order", "Battery"}, {"appearance.accent", "pink"}};
    // The settings pile up over the cases, so the hidden GPU and the moved Battery both still hold
    // after the loop. They are stored by title, but looked up as "gpu" and "battery".
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Settings::shared().set(c.key, c.value);
        EXPECT_EQ(resets.count(), ++n);
        EXPECT_EQ(model.version(), n);
        Settings::shared().set(c.key, c.value); // the same value again
        EXPECT_EQ(resets.count(), n);
    }
    EXPECT_EQ(versions.count(), 3);
    EXPECT_EQ(model.rowOf("gpu"), -1) << "hidden";
    EXPECT_EQ(model.rowOf("battery"), model.headerOf("Monitor") + 1) << "moved first";
    // SetUp doesn't clear this key, so it would stay set for later tests.
    Settings::shared().remove("units.temperature");
}

TEST_F(SidebarModelTest, FoldingMarksEntriesWithoutRebuilding) {
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const int rows = model.rowCount();
    // A stored list replaces the default fold entirely: Monitor closes, System stays closed, and
    // every group not listed opens.
    Settings::shared().set("sidebar.collapsed", "Monitor,System");
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(model.rowCount(), rows);
    EXPECT_TRUE(of("battery", SidebarModel::CollapsedRole).toBool());
    EXPECT_TRUE(at(model.headerOf("Monitor"), SidebarModel::CollapsedRole).toBool());
    EXPECT_FALSE(at(model.headerOf("Storage"), SidebarModel::CollapsedRole).toBool());
    // Only the entries whose fold changed report it, and only that.
    int expected = 0;
    // Headers count too, so the System header must give its own title as its group, or the
    // expected number would be one too high.
    for (int r = 0; r < rows; ++r) {
        const QString g = at(r, SidebarModel::GroupRole).toString();
        if (g != "System") ++expected;
    }
    const auto seen = changes(changed);
    EXPECT_EQ(seen.size(), expected);
    for (const auto& [row, roles] : seen)
        EXPECT_EQ(roles, QList<int>{SidebarModel::CollapsedRole}) << row;
}

TEST_F(SidebarModelTest, OnlyChangedBadgesAreAnnounced) {
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.refreshBadges();
    EXPECT_EQ(changed.count(), 0) << "the same readings again";
    EXPECT_EQ(of("performance", SidebarModel::BadgeTextRole).toString(), "0%");

    inputs.cpuTotal = 0.5;
    inputs.cpuTemp = 95;
    model.refreshBadges();
    const auto seen = changes(changed);
    // An assertion that stops the test, because the next lines index both entries.
    ASSERT_EQ(seen.size(), 2);
    // A changed badge names all three roles together, and the rows come in list order.
    EXPECT_EQ(seen[0], std::pair(model.rowOf("performance"), badgeRoles));
    EXPECT_EQ(seen[1], std::pair(model.rowOf("sensors"), badgeRoles));
    EXPECT_EQ(of("performance", SidebarModel::BadgeTextRole).toString(), "50%");
    EXPECT_EQ(of("performance", SidebarModel::BadgeColorRole).toString(), "") << "the row's own style";
    EXPECT_EQ(of("sensors", SidebarModel::BadgeTextRole).toString(), QString::fromUtf8("95°"));
    EXPECT_EQ(of("sensors", SidebarModel::BadgeColorRole).toString(), Palette::bad(false).hex());

    inputs.keepAwakeActive = true;
    // Without this, the count below would include the earlier signals. The processor readings stay
    // as they were, so only keep-awake may report.
    changed.clear();
    model.refreshBadges();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(of("keepAwake", SidebarModel::BadgeSymbolRole).toString(), "cup.and.saucer.fill");
    EXPECT_EQ(of("keepAwake", SidebarModel::BadgeTextRole).toString(), "");
    for (const char* plain : {"overview", "processes"})
        EXPECT_EQ(of(plain, SidebarModel::BadgeTextRole).toString(), "") << plain;
}

TEST_F(SidebarModelTest, BadgeColoursFollowTheAppearance) {
    inputs.cpuTemp = 80;
    inputs.keepAwakeActive = true;
    model.refreshBadges();
    // The spy starts after the refresh, so it sees only what setDark itself announces.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setDark(true);
    // Keep-awake's colour is the same in both appearances; only the temperature's moves.
    const auto seen = changes(changed);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], std::pair(model.rowOf("sensors"), QList<int>{SidebarModel::BadgeColorRole}));
    EXPECT_EQ(of("sensors", SidebarModel::BadgeColorRole).toString(), Palette::warn(true).hex());
    EXPECT_EQ(of("keepAwake", SidebarModel::BadgeColorRole).toString(), Palette::upload().hex());
    model.setDark(true);
    EXPECT_EQ(changed.count(), 1) << "no change, no notice";
}

TEST_F(SidebarModelTest, KeysStepOverFoldedRows) {
    // Leaves Control as the only folded group. The table needs the others open, since it treats
    // the row before Control's header and the very last row as shown.
    Settings::shared().set("sidebar.collapsed", "Control");
    const int monitor = model.headerOf("Monitor");
    const int control = model.headerOf("Control");
    const int storage = model.headerOf("Storage");
    // At either end the step returns the entry it started from, and -1 stands for no selection.
    // From Control's folded header, one step down skips all its rows and lands on Storage's
    // header.
    struct Case {
        const char* name;
        int from, step, to;
    } cases[] = {
        {"into the first row", monitor, 1, monitor + 1},
        {"from the last row to the next header", control - 1, 1, control},
        {"up from a header", control, -1, control - 1},
        {"over a folded group", control, 1, storage},
        {"back over it", storage, -1, control},
        {"from a hidden row", control + 1, 1, storage},
        {"nothing before the first", monitor, -1, monitor},
        {"nothing after the last", model.rowCount() - 1, 1, model.rowCount() - 1},
        {"from no entry at all", -1, 1, monitor},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model.nextShown(c.from, c.step), c.to) << c.name;
}
