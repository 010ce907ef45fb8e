/*
 * Checks how sidebar sections are looked up by name, ordered, hidden and collapsed, by comparing
 * results with literal titles. Order, hidden and collapsed state are kept as comma-separated
 * titles, so the tests feed such strings in and read the resulting layout back. Section::groups()
 * is the default layout that reordered and filtered results are measured against. Expected lists
 * also rely on group positions, so adding or moving a section means updating them here.
 */
#include "Core/Navigation/Section.h"
#include "Core/Base/Settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {
QStringList titles(const QList<Section>& l) {
    QStringList out;
    for (Section s : l)
        out << s.rawValue();
    return out;
}
QStringList groupTitles(const QList<Section::Group>& groups) {
    QStringList out;
    for (const auto& g : groups)
        out << g.title;
    return out;
}
} // namespace

TEST(Section, CasesAndGroupsAgree) {
    // A new section must raise this count and also join a group: the groups' members, taken in
    // order, have to equal allCases(), so a section left out, listed twice or misplaced fails
    // below.
    ASSERT_EQ(Section::allCases().size(), 34);
    QList<Section> flat;
    for (const auto& g : Section::groups())
        flat += g.members;
    EXPECT_EQ(flat, Section::allCases());
    EXPECT_EQ(groupTitles(Section::groups()), QStringList({"Monitor", "Control", "Storage", "System",
                                                           "Checkup & Tools", "File Tools", "Rurodida"}));
    QSet<QString> seen;
    for (Section s : Section::allCases()) {
        EXPECT_FALSE(seen.contains(s.rawValue())) << s.rawValue().toStdString();
        seen.insert(s.rawValue());
        EXPECT_FALSE(s.rawValue().contains(',')) << "titles are stored in comma lists";
        EXPECT_EQ(s.id(), s.rawValue());
    }
    EXPECT_EQ(Section(Section::performance).symbol(), "cpu");
    EXPECT_EQ(Section(Section::settings).symbol(), "gearshape");
}

TEST(Section, ExactTitleLookup) {
    struct Case {
        const char* text;
        std::optional<Section> want;
    } cases[] = {
        {"Overview", Section::overview},
        {"CPU & Memory", Section::performance},
        {"overview", std::nullopt},
        {"Overview ", std::nullopt},
        {"", std::nullopt},
        {"performance", std::nullopt}, // a case name is no title
    };
    for (const auto& c : cases)
        EXPECT_EQ(Section::fromRawValue(QString::fromUtf8(c.text)), c.want) << c.text;
}

// Typed text is matched more loosely than a stored title: percent escapes are decoded, then titles
// and case names are compared without regard to case. "cpu%20%26%20memory" becomes "cpu & memory"
// and finds performance.
TEST(Section, TypedNameLookup) {
    struct Case {
        const char* text;
        std::optional<Section> want;
    } cases[] = {
        {"CPU & Memory", Section::performance},
        {"cpu%20%26%20memory", Section::performance},
        {"PERFORMANCE", Section::performance},
        {"Wi-Fi & Speed Test", Section::wifi},
        {"WI-FI & SPEED TEST", Section::wifi},
        {"wI-fI & sPeEd TeSt", Section::wifi},
        {"Wi-Fi%20%26%20Speed%20Test", Section::wifi},
        {"wifi", Section::wifi},
        {"ssd", Section::ssd},
        {"SSD%20Health", Section::ssd},
        {"keepawake", Section::keepAwake},
        {"storage", Section::storage}, // the section, not the group
        {"monitor", std::nullopt},     // group titles are never searched
        {"file tools", Section::fileTools},
        {"", std::nullopt},
        // Decoding fails on a lone percent sign: the text is compared as it is.
        {"ssd%", std::nullopt},
        {"%zz", std::nullopt},
        // Bytes that are no UTF-8 make decoding fail too.
        {"ssd%ff", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Section::fromTypedName(QString::fromUtf8(c.text)), c.want) << c.text;
}

// A failed decoding gives nullopt, not a partial text. %C3%A9 is the two-byte UTF-8 form of é; %C3
// alone has valid hex digits but begins a character that is never completed, so it fails too.
TEST(Section, PercentDecodingFailures) {
    EXPECT_EQ(percentDecoded("a%20b"), QString("a b"));
    EXPECT_EQ(percentDecoded("%C3%A9"), QString::fromUtf8("é"));
    EXPECT_EQ(percentDecoded("100%"), std::nullopt);
    EXPECT_EQ(percentDecoded("%4"), std::nullopt);
    EXPECT_EQ(percentDecoded("%G0"), std::nullopt);
    EXPECT_EQ(percentDecoded("%C3"), std::nullopt);
    EXPECT_EQ(percentDecoded(""), QString(""));
}

TEST(Sidebar, OrderedGroups) {
    // Sections named in the order move to the front of their group in the sequence given; the rest
    // follow in default order.
    struct Case {
        QStringList order;
        QStringList monitor;
    } cases[] = {
        {{},
         {"Overview", "Processes", "CPU & Memory", "GPU", "Temperatures & Fans", "Network",
          "Wi-Fi & Speed Test", "Battery"}},
        {{"Battery", "Overview"},
         {"Battery", "Overview", "Processes", "CPU & Memory", "GPU", "Temperatures & Fans", "Network",
          "Wi-Fi & Speed Test"}},
        // The first place of a duplicate counts; other groups' titles and non-titles do nothing.
        {{"Network", "Sound", "Battery", "Network", "Monitor", "overview"},
         {"Network", "Battery", "Overview", "Processes", "CPU & Memory", "GPU", "Temperatures & Fans",
          "Wi-Fi & Speed Test"}},
    };
    for (const auto& c : cases) {
        auto groups = Section::orderedGroups(c.order);
        ASSERT_EQ(groups.size(), 7);
        EXPECT_EQ(titles(groups[0].members), c.monitor) << c.order.join(',').toStdString();
        // The other groups must stay at their default. "Sound" in the third case belongs to
        // Control, but it already leads that group, so moving it to the front changes nothing
        // there.
        for (int i = 1; i < 7; ++i)
            EXPECT_EQ(groups[i], Section::groups()[i]);
    }
    auto control = Section::orderedGroups({"Keep Awake", "Sound"})[1];
    EXPECT_EQ(titles(control.members),
              QStringList({"Keep Awake", "Sound", "Displays", "Bluetooth Devices", "Quick Toggles"}));
}

TEST(Sidebar, VisibleGroupsHideSectionsAndEmptyGroups) {
    EXPECT_EQ(Section::visibleGroups("", ""), Section::groups());

    auto g = Section::visibleGroups("Settings", "");
    EXPECT_EQ(g, Section::groups()) << "settings can never be hidden";

    g = Section::visibleGroups("File Tools", "");
    // The hidden title names a section; its group disappears as well because no member is left in
    // it.
    EXPECT_EQ(groupTitles(g),
              QStringList({"Monitor", "Control", "Storage", "System", "Checkup & Tools", "Rurodida"}));

    QStringList every;
    for (Section s : Section::allCases())
        every << s.rawValue();
    g = Section::visibleGroups(every.join(','), "");
    // The size is asserted, not just expected, because g[0] is read next and indexing an empty
    // list is not allowed.
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g[0].title, "Rurodida");
    EXPECT_EQ(g[0].members, QList<Section>{Section::settings});

    // Empty pieces are dropped; pieces with blanks never match.
    g = Section::visibleGroups(",,Battery,, GPU,Storage", "Battery,Overview");
    // Battery comes first in the order yet stays out, since hiding wins over ordering. " GPU"
    // keeps its leading blank and matches no title, so GPU remains visible.
    EXPECT_EQ(titles(g[0].members), QStringList({"Overview", "Processes", "CPU & Memory", "GPU",
                                                 "Temperatures & Fans", "Network", "Wi-Fi & Speed Test"}));
    // Only the Storage section is hidden, so the group of that name keeps its other members. Index
    // 2 still finds it because no earlier group was emptied.
    EXPECT_EQ(titles(g[2].members),
              QStringList({"SSD Health", "Cleanup", "Similar Photos", "Apps & Uninstaller"}));
}

TEST(Sidebar, VisibleGroupsReadTheSettings) {
    // Without arguments, visibleGroups() takes both lists from this shared store. The keys are
    // removed at the end so that later readers of the store do not inherit them.
    Settings& st = Settings::shared();
    st.set("sidebar.hidden", "GPU");
    st.set("sidebar.order", "Battery");
    auto g = Section::visibleGroups();
    EXPECT_EQ(g[0].members.first(), Section(Section::battery));
    EXPECT_FALSE(g[0].members.contains(Section::gpu));
    // A value that is not text reads as nothing stored.
    st.set("sidebar.hidden", 5);
    EXPECT_TRUE(Section::visibleGroups()[0].members.contains(Section::gpu));
    st.remove("sidebar.hidden");
    st.remove("sidebar.order");
}

TEST(Sidebar, CollapseOperations) {
    // The default collapses the groups other than Monitor and keeps sidebar order, while toggling
    // and expanding return a sorted list. That is why "Checkup & Tools" leads in results built
    // from it, and why " Storage" with its blank sorts before "Control".
    const QString def = SidebarCollapse::defaultRaw();
    EXPECT_EQ(def, "Control,Storage,System,Checkup & Tools,File Tools,Rurodida");
    struct Case {
        bool toggle;
        QString raw, group, want;
    } cases[] = {
        {true, "", "Monitor", "Monitor"},
        {true, "Monitor", "Monitor", ""},
        {true, def, "Monitor", "Checkup & Tools,Control,File Tools,Monitor,Rurodida,Storage,System"},
        {true, ",System,,Control", "Control", "System"},
        {false, def, "Monitor", "Checkup & Tools,Control,File Tools,Rurodida,Storage,System"},
        {false, def, "Storage", "Checkup & Tools,Control,File Tools,Rurodida,System"},
        {false, "", "Monitor", ""},
        // A piece with a blank is not the group it resembles.
        {false, "Control, Storage", "Storage", " Storage,Control"},
    };
    for (const auto& c : cases) {
        // Toggling adds an absent group and removes a present one; expanding only removes.
        // Expanding Monitor, which the default lacks, therefore changes nothing but the order.
        QString got =
            c.toggle ? SidebarCollapse::toggling(c.raw, c.group) : SidebarCollapse::expanding(c.raw, c.group);
        EXPECT_EQ(got, c.want) << (c.toggle ? "toggling " : "expanding ") << c.group.toStdString() << " on "
                               << c.raw.toStdString();
    }
    EXPECT_EQ(SidebarCollapse::groupOf(Section::settings), QString("Rurodida"));
    EXPECT_EQ(SidebarCollapse::groupOf(Section::storage), QString("Storage"));
    EXPECT_EQ(SidebarCollapse::groupOf(Section::fileTools), QString("File Tools"));
    for (Section s : Section::allCases())
        EXPECT_TRUE(SidebarCollapse::groupOf(s).has_value());
}

TEST(Sidebar, ChangeKeyLeavesOutCollapse) {
    QTemporaryDir dir;
    // A store on its own file keeps the shared settings out of this test. The directory is
    // declared first so that it is destroyed after the store.
    Settings st(dir.filePath("s.json"));
    EXPECT_EQ(SidebarList::changeKey(st), "||");
    st.set("sidebar.hidden", "GPU");
    st.set("appearance.accent", "pink");
    const QString key = SidebarList::changeKey(st);
    EXPECT_EQ(key, "GPU||pink");
    st.set("sidebar.collapsed", "Monitor");
    EXPECT_EQ(SidebarList::changeKey(st), key);
    st.set("sidebar.order", true);
    EXPECT_EQ(SidebarList::changeKey(st), key) << "a Boolean is no text";
}
