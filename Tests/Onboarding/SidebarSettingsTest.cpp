// The sidebar tab's edits store the comma lists the sidebar reads back.
#include "Core/Onboarding/SidebarSettings.h"
#include "Core/Base/Settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// Drives the two edits of the sidebar tab, hiding a section and moving one, against a fresh store
// for each case. Each edit turns a Section into its title, rewrites a comma-separated string under
// one key, and the test compares that string or reads it back through Section::orderedGroups.
TEST(SidebarSettings, SetHiddenStoresASortedSetOfTitles) {
    // Hiding GPU in "Sound,,Battery" drops the empty entry, adds the title and sorts, giving
    // "Battery,GPU,Sound". Hiding it again adds no duplicate, and showing a section that was not
    // hidden changes nothing.
    struct Case {
        const char* before;
        Section section;
        bool hide;
        const char* after;
    } cases[] = {
        {"", Section::sound, true, "Sound"},
        {"Sound,,Battery", Section::gpu, true, "Battery,GPU,Sound"},
        {"Battery,GPU,Sound", Section::gpu, true, "Battery,GPU,Sound"},
        {"Battery,GPU,Sound", Section::battery, false, "GPU,Sound"},
        {"GPU", Section::gpu, false, ""},
        {"GPU", Section::sound, false, "GPU"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        Settings s(dir.filePath("settings.json"));
        s.set("sidebar.hidden", c.before);
        SidebarSettings::setHidden(s, c.section, c.hide);
        EXPECT_EQ(s.string("sidebar.hidden"), c.after) << c.before;
    }
}

TEST(SidebarSettings, MoveSwapsWithinTheGroupAndAppendsItLast) {
    // The fifth group, index 4, in the default order; the read-back below uses the same index. The
    // assertion after it catches a change in the order of the groups.
    const QList<Section> tools = Section::orderedGroups({})[5 - 1].members; // Checkup & Tools
    ASSERT_EQ(tools.first(), Section::checkup);
    auto others = [&] {
        QStringList out;
        for (const Section::Group& g : Section::orderedGroups({}))
            for (Section m : g.members)
                if (!tools.contains(m)) out << m.rawValue();
        return out;
    };
    // Index 2 with offset -1 swaps Backup with the entry before it. A step past either end of the
    // group is ignored.
    struct Case {
        int index, offset;
        std::optional<QStringList> tail; // none: nothing stored
    } cases[] = {
        {0, +1,
         QStringList{"Used Computer Inspection", "Complete Checkup", "Backup", "Stress Test",
                     "Troubleshooter", "Share Card"}},
        {2, -1,
         QStringList{"Complete Checkup", "Backup", "Used Computer Inspection", "Stress Test",
                     "Troubleshooter", "Share Card"}},
        {0, -1, std::nullopt},
        {int(tools.size()) - 1, +1, std::nullopt},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        Settings s(dir.filePath("settings.json"));
        SidebarSettings::move(s, tools, c.index, c.offset);
        if (!c.tail) {
            EXPECT_FALSE(s.storedObject("sidebar.order").isValid()) << c.index;
            continue;
        }
        // The stored list names every section, the other groups first in their default order.
        EXPECT_EQ(s.string("sidebar.order"), (others() + *c.tail).join(',')) << c.index;
        // The sidebar reads the new order back within the group.
        EXPECT_EQ(Section::orderedGroups(s.string("sidebar.order").split(','))[4].members[0].rawValue(),
                  c.tail->first());
    }
}
