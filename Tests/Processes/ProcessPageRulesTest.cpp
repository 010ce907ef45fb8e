// The Processes page's rules on records the test writes: the column text, widths and header
// clicks, the filter, search and sort orders, the tree, the GPU rows, the cells and the texts of
// the two inspectors.
#include "Core/Monitor/GPUClientMonitor.h"
#include "Core/Processes/AppNetworkMonitor.h"
#include "Core/Processes/GPUAppRows.h"
#include "Core/Processes/ProcessCells.h"
#include "Core/Processes/ProcessColumns.h"
#include "Core/Processes/ProcessDerivation.h"
#include "Core/Processes/ProcessDetailLoader.h"
#include "Core/Processes/ProcessInspector.h"

#include <gtest/gtest.h>

namespace {
// Builds a process record from the few fields the rules read. Everything not set here keeps
// ProcessRow's default, so a test that needs a figure, a path or a start time assigns it
// afterwards.
ProcessRow row(qint32 pid, QString name, double cpu = 0, QString user = "me",
               ProcessKind kind = ProcessKind::background) {
    ProcessRow r;
    r.pid = pid;
    // Parent 0 makes the row a root in the tree; the tree test overwrites it to build its
    // families.
    r.ppid = 0;
    r.name = std::move(name);
    r.user = std::move(user);
    r.kind = kind;
    r.cpu = cpu;
    return r;
}

// Keeps the order of the rows, so a comparison with an expected list checks the sorting as well as
// which rows passed.
QList<qint32> pids(const QList<ProcessRow>& rows) {
    QList<qint32> out;
    for (const auto& r : rows)
        out << r.pid;
    return out;
}

// Like pids, keeps the order, so the group tests check sorting and filtering in one comparison.
QStringList names(const QList<AppGroup>& groups) {
    QStringList out;
    for (const auto& g : groups)
        out << g.name;
    return out;
}

// Builds a query whose sort, unless given, is CPU descending. Columns and the energy unit stay at
// ProcessQuery's defaults; tests that depend on them change the query after this call.
ProcessQuery queryOf(QString filter, QString search, QString sortKey = "cpu", bool ascending = false) {
    ProcessQuery q;
    q.filter = std::move(filter);
    q.search = std::move(search);
    q.sort = {std::move(sortKey), ascending};
    // The login name equals the default user of row(), so rows made without a user pass the Mine
    // filter.
    q.loginName = "me";
    return q;
}
} // namespace

TEST(ProcessColumns, StoredTextIsReadTolerantlyAndWrittenInMenuOrder) {
    using Set = ProcessColumns::Set;
    // The standard set comes back when there is nothing at all between the commas, as in "" and
    // ",,". A part made of blanks counts as a part that names no column, so "   " gives an empty
    // set. Names are trimmed before they are looked up, case matters, and unknown names or repeats
    // are dropped without bringing the standard set back.
    struct Case {
        QString text;
        Set expected;
    } cases[] = {
        {"", ProcessColumns::standard()},
        {",,", ProcessColumns::standard()},
        {"   ", Set{}},
        {" , ,", Set{}},
        {" cpu\t,bogus,,user", Set{"cpu", "user"}},
        {"nothing,here", Set{}},
        {"user,kind,user", Set{"kind", "user"}},
        {"CPU", Set{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcessColumns::read(c.text), c.expected) << c.text.toStdString();

    // "pid" is inserted last but written between "kind" and "user": the text follows the menu's
    // order, not the order in which columns were added.
    Set s = ProcessColumns::read("user,kind,user");
    s.insert("pid");
    EXPECT_EQ(ProcessColumns::write(s), "kind,pid,user");
    EXPECT_EQ(ProcessColumns::write(ProcessColumns::standard()), "kind,cpu,memory,energy,disk,started,user");
    EXPECT_EQ(ProcessColumns::write(Set{}), "");
    // An empty set is written as "", and "" reads as the standard set, so a choice of no columns
    // does not survive being stored and read again.
    EXPECT_EQ(ProcessColumns::read(ProcessColumns::write(Set{})), ProcessColumns::standard());
    // The two extra columns land inside the standard ones, "threads" before "disk" and "network"
    // after it, which a writer that appended them would get wrong.
    Set withNet = ProcessColumns::standard();
    withNet.insert("network");
    withNet.insert("threads");
    EXPECT_EQ(ProcessColumns::write(withNet), "kind,cpu,memory,energy,threads,disk,network,started,user");
    EXPECT_EQ(ProcessColumns::label("energy", true), "Power (W)");
    EXPECT_EQ(ProcessColumns::label("energy", false), "Energy");
    // A key without a label of its own is shown as it is.
    EXPECT_EQ(ProcessColumns::label("odd", false), "odd");
}

TEST(ProcessColumns, TableWidthAndHeaderClicks) {
    // With no optional column the table still needs 511. The seven standard columns add 378 to
    // reach 889, and the columns outside the standard set add another 284 to reach 1173. A changed
    // column width must be carried into these sums.
    EXPECT_EQ(ProcessColumns::tableMinWidth({}), 511);
    EXPECT_EQ(ProcessColumns::tableMinWidth(ProcessColumns::standard()), 889);
    const QStringList all = ProcessColumns::all();
    EXPECT_EQ(ProcessColumns::tableMinWidth(ProcessColumns::Set(all.begin(), all.end())), 1173);

    // A click on the current column flips its direction; a click on another starts at that
    // column's own first direction, whatever the old one was. Text such as name and user starts
    // ascending, while memory, pid and start time start descending.
    SortOrder s; // cpu, descending
    s = s.clicked("name");
    EXPECT_EQ(s, (SortOrder{"name", true}));
    s = s.clicked("name");
    EXPECT_EQ(s, (SortOrder{"name", false}));
    s = s.clicked("memory");
    EXPECT_EQ(s, (SortOrder{"memory", false}));
    EXPECT_EQ(SortOrder{}.clicked("pid"), (SortOrder{"pid", false}));
    EXPECT_EQ(SortOrder{}.clicked("started"), (SortOrder{"started", false}));
    EXPECT_EQ(SortOrder{}.clicked("user"), (SortOrder{"user", true}));
}

TEST(ProcessDerivation, FilterAndSearchOfRows) {
    // The rows differ in just the ways the cases probe: "Café" and "Cafe" by an accent, "me" and
    // "Me" by case, one name by its leading space, and the pids 1, 31 and 312 by sharing digits.
    const QList<ProcessRow> rows = {
        row(312, "Café Helper", 1, "me", ProcessKind::app),
        row(31, "init", 0, "root", ProcessKind::system),
        row(40, " leading", 0, "Me", ProcessKind::background),
        row(41, "Cafe", 0, "other", ProcessKind::otherUser),
        row(1, "launchd", 0, "root", ProcessKind::system),
    };
    // No network rates are needed, since none of these cases sorts by network.
    const QHash<qint32, PidRates> none;
    // A search that is a whole pid finds that process even when the filter would hide it: "1"
    // under Mine finds launchd, which belongs to root. Other searches ignore case but respect
    // accents and blanks, so " init" does not find "init" while " lea" finds " leading". An
    // unknown filter name hides nothing.
    struct Case {
        const char* what;
        ProcessQuery query;
        QList<qint32> expected;
    } cases[] = {
        {"everything", queryOf("All", ""), {312, 31, 40, 41, 1}},
        {"capitals", queryOf("All", "CAFÉ"), {312}},
        {"no accents", queryOf("All", "cafe"), {41}},
        {"a leading space", queryOf("All", " lea"), {40}},
        {"without the space", queryOf("All", "lea"), {40}},
        {"a space before a word at the start", queryOf("All", " init"), {}},
        {"a pid", queryOf("Mine", "312"), {312}},
        {"a pid overrides the filter", queryOf("Mine", "1"), {1}},
        {"31 is not 312's pid", queryOf("All", "31"), {31}},
        {"mine, case significant", queryOf("Mine", ""), {312}},
        {"apps", queryOf("Apps", ""), {312}},
        {"system", queryOf("System", ""), {31, 1}},
        {"a filter in other case is none", queryOf("apps", ""), {312, 31, 40, 41, 1}},
    };
    for (const Case& c : cases) {
        ProcessQuery q = c.query;
        // Sorting both sides by pid lets the table list its expected rows in any order. The first
        // case, {312, 31, 40, 41, 1}, is compared as {1, 31, 40, 41, 312}.
        q.sort = {"pid", true};
        QList<qint32> got = pids(ProcessDerivation::filteredRows(rows, q, none));
        QList<qint32> want = c.expected;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.what;
    }
}

TEST(ProcessDerivation, GroupsPassByTheirOwnNameOrAProcess) {
    // The three groups cover the ways to pass a filter: editor has an icon and a process of kind
    // app, daemon has neither, and helper has the process without the icon.
    AppGroup editor;
    editor.id = "/usr/share/applications/editor.desktop";
    editor.name = "Editor";
    editor.iconPath = editor.id;
    editor.user = "me";
    editor.processes = {row(10, "editor", 0, "me", ProcessKind::app)};
    AppGroup daemon;
    daemon.id = "pid:20";
    daemon.name = "daemon";
    daemon.user = "root";
    daemon.processes = {row(20, "daemon", 0, "root", ProcessKind::system)};
    AppGroup helper;
    helper.id = "pid:30";
    helper.name = "helper";
    helper.user = "me";
    // The only load among the groups, so helper comes first; Editor and daemon tie at 0 and keep
    // their order in the list.
    helper.cpu = 5;
    // With no icon path on the group, its place under Apps comes from this process being of kind
    // app.
    helper.processes = {row(30, "helper", 0, "me", ProcessKind::app)};
    const QList<AppGroup> groups = {editor, daemon, helper};
    EXPECT_EQ(names(ProcessDerivation::groups(groups, queryOf("All", ""))),
              QStringList({"helper", "Editor", "daemon"}));
    EXPECT_EQ(names(ProcessDerivation::groups(groups, queryOf("Apps", ""))),
              QStringList({"helper", "Editor"}));
    EXPECT_EQ(names(ProcessDerivation::groups(groups, queryOf("System", ""))), QStringList({"daemon"}));
    // Filter and search must both hold. Editor matches "edit" but is not part of the system, and
    // daemon is the reverse, so nothing is left.
    EXPECT_EQ(names(ProcessDerivation::groups(groups, queryOf("System", "edit"))), QStringList());
    // The daemon group has the id "pid:20" and a process with pid 20, yet neither is searched;
    // groups are found through names.
    EXPECT_EQ(names(ProcessDerivation::groups(groups, queryOf("All", "20"))), QStringList())
        << "no pid rule for groups";
    EXPECT_EQ(ProcessDerivation::appCount(groups), 3) << "the rows the tab lists unfiltered";
}

TEST(ProcessDerivation, EverySortKeyBothWaysKeepsTiesInOrder) {
    // The values are chosen to tie in pairs: rows 5 and 9 in memory and threads, rows 5 and 3 in
    // CPU and disk. The sort must be stable in both directions, so descending is not simply
    // ascending reversed: by name the orders are 3, 9, 5 and 5, 3, 9, with the tied 3 before 9
    // each time.
    ProcessRow a = row(5, "beta", 2, "zed");
    a.memory = 10, a.power = 3, a.threads = 2, a.disk = 1, a.kind = ProcessKind::system;
    a.startedAt = QDateTime::fromSecsSinceEpoch(2000);
    ProcessRow b = row(3, "Alpha", 2, "amy");
    // Power of -1 means not measured, and this row also gets no start time. Both sort below the
    // real values, so the row comes first ascending and last descending.
    b.memory = 30, b.power = -1, b.threads = 9, b.disk = 1, b.kind = ProcessKind::app;
    ProcessRow c = row(9, "alpha", 7, "Bob");
    c.memory = 10, c.power = 1, c.threads = 2, c.disk = 4, c.kind = ProcessKind::otherUser;
    c.startedAt = QDateTime::fromSecsSinceEpoch(1000);
    const QList<ProcessRow> rows = {a, b, c};
    // Row 3 has no entry here and sorts below the two that do.
    QHash<qint32, PidRates> net{{5, {1, 1}}, {9, {10, 0}}};
    struct Case {
        QString key;
        QList<qint32> ascending, descending;
    } cases[] = {
        {"name", {3, 9, 5}, {5, 3, 9}},                                      // Alpha and alpha tie
        {"kind", {3, 5, 9}, {9, 5, 3}},    {"memory", {5, 9, 3}, {3, 5, 9}}, // 10 and 10 tie
        {"energy", {3, 9, 5}, {5, 9, 3}},                                    // not measured first, then last
        {"threads", {5, 9, 3}, {3, 5, 9}}, {"disk", {5, 3, 9}, {9, 5, 3}},
        {"network", {3, 5, 9}, {9, 5, 3}}, {"started", {3, 9, 5}, {5, 9, 3}}, // no start first ascending
        {"pid", {3, 5, 9}, {9, 5, 3}},     {"user", {9, 3, 5}, {5, 3, 9}}, // case significant: "Bob" < "amy"
        {"cpu", {5, 3, 9}, {9, 5, 3}},     {"processes", {5, 3, 9}, {9, 5, 3}}, // no meaning for rows: CPU
    };
    for (const Case& cs : cases) {
        for (bool asc : {true, false}) {
            ProcessQuery q = queryOf("All", "", cs.key, asc);
            // Gives the network key rates to compare; the orders expected for the other keys do
            // not depend on it.
            q.columns.insert("network");
            EXPECT_EQ(pids(ProcessDerivation::filteredRows(rows, q, net)), asc ? cs.ascending : cs.descending)
                << cs.key.toStdString() << (asc ? " ascending" : " descending");
        }
    }
    // Without the network column nothing is attached: the sampler's order stays.
    EXPECT_EQ(pids(ProcessDerivation::filteredRows(rows, queryOf("All", "", "network"), net)),
              QList<qint32>({5, 3, 9}));
    // Plain text order: U+E000 sorts before an astral character, unlike UTF-16 unit order.
    EXPECT_LT(ProcessDerivation::compareText(QString(QChar(0xE000)), QString::fromUcs4(U"\U0001F600")), 0);
    // An accented letter written as one character equals the same letter written as a base letter
    // and a combining mark, so names do not sort apart for how their accents are encoded.
    EXPECT_EQ(ProcessDerivation::compareText(QString::fromUtf8("e\xCC\x81"), QString::fromUtf8("\xC3\xA9")),
              0);
}

TEST(ProcessDerivation, FiguresSortAsTheirCellsRead) {
    // Idle threads that ran a little in this sample all read "0.0": they keep the sampler's
    // order rather than trading places on differences nobody can see.
    const QList<ProcessRow> rows = {row(1, "a", 0.02), row(2, "b", 0.0), row(3, "c", 0.04), row(4, "d", 1.26),
                                    row(5, "e", 0.06)};
    // The shown figures are compared: 1.26 reads 1.3 and 0.06 reads 0.1, while 0.02, 0.0 and 0.04
    // all read 0.0. Rows 1, 2 and 3 therefore keep their order, although row 3 has the highest raw
    // value of the three.
    EXPECT_EQ(pids(ProcessDerivation::filteredRows(rows, queryOf("All", ""), {})),
              QList<qint32>({4, 5, 1, 2, 3}));
    EXPECT_EQ(pids(ProcessDerivation::filteredRows(rows, queryOf("All", "", "cpu", true), {})),
              QList<qint32>({1, 2, 3, 5, 4}));
    // The same figures as groups, to check that groups round before comparing just as rows do.
    QList<AppGroup> groups;
    for (const ProcessRow& r : rows) {
        AppGroup g;
        g.id = g.name = r.name;
        g.cpu = r.cpu;
        g.power = r.cpu;
        groups << g;
    }
    QStringList order;
    for (const AppGroup& g : ProcessDerivation::groups(groups, queryOf("All", "")))
        order << g.name;
    EXPECT_EQ(order, QStringList({"d", "e", "a", "b", "c"}));

    // Rows that tie keep the order they were last shown in; one that was not shown follows.
    const QHash<qint32, int> shown{{3, 0}, {1, 1}, {5, 2}, {2, 3}};
    // Row 5 now reads 0.2 and leads on its figure, although it was shown third. The others all
    // read 0.0 and fall back on the shown positions: 3 at 0, 1 at 1, 2 at 3, and then row 4, which
    // has no position.
    const QList<ProcessRow> later = {row(1, "a", 0.02), row(2, "b", 0.0), row(3, "c", 0.04), row(4, "d", 0.0),
                                     row(5, "e", 0.21)};
    EXPECT_EQ(pids(ProcessDerivation::filteredRows(later, queryOf("All", ""), {}, shown)),
              QList<qint32>({5, 3, 1, 2, 4}));
    QStringList kept;
    // "d" and "e" still lead by their figures. Of the three that read 0.0, "c" and "b" follow
    // their shown positions and "a", which has none, comes last.
    for (const AppGroup& g : ProcessDerivation::groups(groups, queryOf("All", ""), {{"c", 0}, {"b", 1}}))
        kept << g.name;
    EXPECT_EQ(kept, QStringList({"d", "e", "c", "b", "a"}));

    // Energy in watts reads to the milliwatt below a watt and to a tenth above it.
    struct Case {
        double value;
        bool watts;
        double shown;
    } cases[] = {{0.4302, true, 0.430}, {0.4307, true, 0.431}, {1.26, true, 1.3},
                 {0.4302, false, 0.4},  {-1, true, -1},        {-1, false, -1}};
    // The value -1 passes through unrounded in either unit, so "not measured" stays distinct from
    // a small reading.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ProcessCells::shownPower(c.value, c.watts), c.shown) << c.value << " " << c.watts;
    // In watts these read 0.430, 0.431 and 0.430, so row 2 leads and rows 1 and 3 tie. Outside
    // watts all three read 0.4 and the list order stands. The same rows thus change places with
    // the unit alone.
    QList<ProcessRow> powered = {row(1, "a"), row(2, "b"), row(3, "c")};
    powered[0].power = 0.4302, powered[1].power = 0.4307, powered[2].power = 0.4304;
    ProcessQuery q = queryOf("All", "", "energy");
    q.energyInWatts = true;
    EXPECT_EQ(pids(ProcessDerivation::filteredRows(powered, q, {})), QList<qint32>({2, 1, 3}));
    q.energyInWatts = false;
    EXPECT_EQ(pids(ProcessDerivation::filteredRows(powered, q, {})), QList<qint32>({1, 2, 3}));
}

TEST(ProcessTree, RootsLoopsDepthAndGuides) {
    QList<ProcessRow> rows;
    // Adds a row under a given parent. An empty name becomes "p" and the pid, which keeps names
    // distinct.
    auto add = [&](qint32 pid, qint32 ppid, double cpu = 0, QString name = {}) {
        ProcessRow r = row(pid, name.isEmpty() ? "p" + QString::number(pid) : name, cpu);
        r.ppid = ppid;
        rows << r;
    };
    add(1, 0);   // ppid 0
    add(2, 2);   // its own parent
    add(10, 11); // a loop
    add(11, 10);
    add(20, 1, 1); // children of 1, higher CPU first
    add(21, 1, 5);
    add(30, 99); // parent not running
    // A chain of fourteen: 100 is a root, and each later row is the child of the one before, down
    // to 113 under 112. It is longer than the tree is willing to nest.
    for (int i = 0; i < 14; ++i)
        add(100 + i, i == 0 ? 0 : 99 + i);
    const ProcessQuery q = queryOf("All", "");
    const QList<TreeRow> tree = ProcessTree::build(rows, ProcessMatcher(q));
    QList<QPair<qint32, int>> got;
    for (const TreeRow& t : tree)
        got << qMakePair(t.row.pid, t.depth);
    // Row 20 is listed before 21, but the busier 21 comes first under their parent. A row that is
    // its own parent, like one whose parent is not listed, becomes a root.
    QList<QPair<qint32, int>> want = {{1, 0}, {21, 1}, {20, 1}, {2, 0}, {30, 0}};
    // Nesting goes twelve levels deep, so rows 100 to 111 appear at depths 0 to 11.
    for (int i = 0; i < 12; ++i)
        want << qMakePair(100 + i, i);
    // Rows not reached from a root follow at the end, flat and in list order: the loop of 10 and
    // 11, which has no root to start from, and 112 and 113, which lie beyond the depth limit. That
    // way each of the 21 rows appears exactly once, and neither a loop nor a long chain can trap
    // the walk or lose a row.
    want << qMakePair(10, 0) << qMakePair(11, 0) << qMakePair(112, 0) << qMakePair(113, 0);
    EXPECT_EQ(got, want);

    // A parent hidden by the search makes its child a root; the pid rule shows it.
    const QList<TreeRow> found = ProcessTree::build(rows, ProcessMatcher(queryOf("All", "21")));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].row.pid, 21);
    // Depth counts the ancestors that are shown, not those that exist, so there is no empty indent
    // for the hidden parent.
    EXPECT_EQ(found[0].depth, 0);
    // One guide for each level of depth, 13 apart starting at 12.
    EXPECT_EQ(ProcessTree::guideLines(3), QList<int>({12, 25, 38}));
    EXPECT_TRUE(ProcessTree::guideLines(0).isEmpty());
}

TEST(GPUAppRows, FoldingSharesIdleRuleAndOrder) {
    auto client = [](qint32 pid, QString name, QString gpu, std::optional<QString> api = {}) {
        GPUClient c;
        c.pid = pid;
        c.name = std::move(name);
        c.gpu = std::move(gpu);
        c.api = std::move(api);
        return c;
    };
    AppGroup browser;
    browser.id = "b";
    browser.name = "Browser";
    browser.iconPath = "/apps/browser.desktop";
    browser.cpu = 12;
    browser.processes = {row(10, "browser"), row(11, "gpu-process")};
    // Pids 10 and 11 belong to the browser group and fold into one row. The other four have no
    // group and get a row each under their own name.
    const QList<GPUClient> clients = {
        client(10, "browser", "GPU A", "OpenGL"),
        client(11, "gpu-process", "GPU A", "Vulkan"),
        client(11, "gpu-process", "GPU B"),
        client(50, "loner", "GPU A"),
        client(60, "idle", "GPU A"),
        client(70, "tiny", "GPU A"),
        client(80, "edge", "GPU B"),
    };
    // Keys join the pid and the GPU's name, since pid 11 has a separate figure on each GPU. The
    // values are fractions, with 1 standing for 100 %. Pids 50 and 60 have no entry, which is not
    // the same as a share of 0.
    const QMap<QString, double> percent = {{"10|GPU A", 0.05},
                                           {"11|GPU A", 0.0005},
                                           {"11|GPU B", 1.25},
                                           {"70|GPU A", 0.0011},
                                           {"80|GPU B", 0.001}};
    const QList<GPUAppRow> built = GPUAppRows::build(clients, {browser}, percent);
    ASSERT_EQ(built.size(), 5);
    const GPUAppRow& b = built[0];
    EXPECT_EQ(b.name, "Browser");
    // Counts the folded clients rather than distinct pids: 10 once and 11 once per GPU make 3.
    EXPECT_EQ(b.processCount, 3);
    EXPECT_EQ(b.gpus, QSet<QString>({"GPU A", "GPU B"}));
    EXPECT_EQ(GPUAppRows::apis(b), "OpenGL, Vulkan");
    // The sum over all folded clients and both GPUs, 0.05 + 0.0005 + 1.25, which is why a share
    // can exceed 1.
    EXPECT_DOUBLE_EQ(*b.share, 1.3005);
    EXPECT_EQ(GPUAppRows::usingNow(b), "GPU A + GPU B");
    EXPECT_EQ(b.cpu, 12);
    // Without an entry among the figures the share stays unset, and the texts become a dash and
    // "Idle". Its CPU is 0 because that figure comes from a group, which this client lacks.
    EXPECT_EQ(built[1].name, "loner");
    EXPECT_FALSE(built[1].iconPath.has_value());
    EXPECT_FALSE(built[1].share.has_value());
    EXPECT_EQ(GPUAppRows::shareText(built[1]), "—");
    EXPECT_EQ(GPUAppRows::usingNow(built[1]), "Idle");
    EXPECT_EQ(built[1].cpu, 0);

    auto namesOf = [](const QList<GPUAppRow>& rs) {
        QStringList out;
        for (const auto& r : rs)
            out << r.name;
        return out;
    };
    // The idle rule needs a share strictly above 0.001: "tiny" at 0.0011 stays, "edge" at exactly
    // 0.001 goes, and rows without a share go too.
    EXPECT_EQ(namesOf(GPUAppRows::shown(built, "", false, false)), QStringList({"Browser", "tiny"}));
    // The first flag turns the idle rule off, so all five rows are listed.
    EXPECT_EQ(namesOf(GPUAppRows::shown(built, "", true, false)).size(), 5);
    EXPECT_EQ(namesOf(GPUAppRows::shown(built, "", false, true)).size(), 5)
        << "empty percent shows every app";
    // This search drops blanks around the text, unlike the process search, where a leading space
    // counts.
    EXPECT_EQ(namesOf(GPUAppRows::shown(built, " \tBROWSER ", false, false)), QStringList({"Browser"}));

    GPUAppRow r;
    // Shares below 10 % carry one decimal and those from 10 % on none.
    for (auto [share, text] : {std::pair{0.05, "5.0%"}, {0.1, "10%"}, {1.3, "130%"}}) {
        r.share = share;
        EXPECT_EQ(GPUAppRows::shareText(r), text);
    }
    // The warning starts above one half, not at it.
    r.share = 0.5;
    EXPECT_FALSE(GPUAppRows::shareWarns(r));
    r.share = 0.51;
    EXPECT_TRUE(GPUAppRows::shareWarns(r));

    // Equal shares by CPU, equal CPU by name without regard to case.
    GPUAppRow x, y, z;
    x.name = "beta", y.name = "Alpha", z.name = "gamma";
    x.share = y.share = z.share = 0.3;
    z.cpu = 9;
    EXPECT_EQ(namesOf(GPUAppRows::shown({x, y, z}, "", true, false)),
              QStringList({"gamma", "Alpha", "beta"}));
}

TEST(ProcessCells, CellTables) {
    // The bar grows by 0.4 for each percent, so 50 gives 20. It is held between 1, which leaves a
    // sliver visible at zero load, and 40, which is reached at 100 %; the text has no such cap.
    for (auto [v, text, bar] : {std::tuple{0.0, "0.0", 1.0},
                                {50.0, "50.0", 20.0},
                                {100.0, "100.0", 40.0},
                                {250.0, "250.0", 40.0}}) {
        EXPECT_EQ(ProcessCells::cpuText(v), text);
        EXPECT_DOUBLE_EQ(ProcessCells::cpuBarWidth(v), bar);
    }
    using L = ProcessCells::Level;
    // In watts the levels change above 1 and above 3, otherwise above 15 and above 50, with each
    // limit itself still in the lower level. The level follows the raw value, not the text: 1 and
    // 1.01 both read "1.0 W", but only the second warns.
    struct Power {
        double value;
        bool watts;
        const char* text;
        L level;
    } powers[] = {
        {-1, false, "—", L::missing},   {0, true, "0 mW", L::normal},   {1, true, "1.0 W", L::normal},
        {1.01, true, "1.0 W", L::warn}, {3, true, "3.0 W", L::warn},    {3.01, true, "3.0 W", L::bad},
        {15, false, "15.0", L::normal}, {15.1, false, "15.1", L::warn}, {50, false, "50.0", L::warn},
        {50.1, false, "50.1", L::bad},
    };
    for (const Power& p : powers) {
        EXPECT_EQ(ProcessCells::powerText(p.value, p.watts), p.text) << p.value;
        EXPECT_EQ(ProcessCells::powerLevel(p.value, p.watts), p.level) << p.value;
    }
    ProcessRow r;
    EXPECT_FALSE(ProcessCells::networkShown(r));
    // One direction is enough for the network cell to appear.
    r.netDown = 1500;
    EXPECT_TRUE(ProcessCells::networkShown(r));
    EXPECT_EQ(ProcessCells::downText(1500), "↓ 2K");
    // A zero upload is written out as 0B, while rateText turns zero into a dash.
    EXPECT_EQ(ProcessCells::upText(0), "↑ 0B");
    EXPECT_EQ(ProcessCells::rateText(0), "—");
    EXPECT_EQ(ProcessCells::threadsText(0), "—");
    EXPECT_EQ(ProcessCells::threadsText(7), "7");
    // A fixed time is passed in as the present, so the age texts do not depend on when the test
    // runs.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(10'000);
    EXPECT_EQ(ProcessCells::startedText(std::nullopt, now), "—");
    EXPECT_EQ(ProcessCells::startedText(now.addSecs(-30), now), "just now");
    EXPECT_FALSE(ProcessCells::peakWarns(40));
    EXPECT_TRUE(ProcessCells::peakWarns(40.1));
}

TEST(ProcessInspector, PanelTextsInBothStages) {
    ProcessRow r = row(4242, "tool", 3.25, "me");
    r.path = "/opt/tool/bin/tool";
    r.memory = 2048;
    ProcessDetailInfo info;
    info.pid = r.pid;
    // The last value drives the chart's caption: at 2 it still says the chart is filling in, while
    // the 3 passed further down reads as the last 6 seconds.
    const ProcessInspector::Context ctx{false, "me", QDateTime::currentDateTime(), 2};
    QVariantMap m = ProcessInspector::process(r, info, ctx);
    EXPECT_EQ(m["whatDetail"].toString(), "Checking who made it…");
    EXPECT_EQ(m["historyCaption"].toString(), "The mini chart fills in while this panel is open.");
    EXPECT_FALSE(m["filesLoaded"].toBool());
    const QVariantList facts = m["facts"].toList();
    // Facts are read by position: the parent is second, the path last and the entry still being
    // checked just before it. Adding or moving a fact in the panel shifts these indexes. No parent
    // was set, and that reads as the kernel.
    EXPECT_EQ(facts[1].toMap()["value"].toString(), "the system kernel");
    EXPECT_EQ(facts.last().toMap()["value"].toString(), "/opt/tool/bin/tool");
    EXPECT_EQ(facts[facts.size() - 2].toMap()["value"].toString(), "Checking…");

    info.filesLoaded = true;
    // Each list is made longer than the panel shows: 20 connections are cut to 12, 9 listening
    // addresses to 8 and 16 files to 15. Only the first connection is established, so the flag can
    // be checked both ways.
    for (int i = 0; i < 20; ++i)
        info.connections << ProcessConnection{QString::number(i), "c", i ? "CLOSE_WAIT" : "ESTABLISHED",
                                              "host", "443"};
    for (int i = 0; i < 9; ++i)
        info.listening << "*:" + QString::number(8000 + i);
    for (int i = 0; i < 16; ++i)
        info.openFiles << "/tmp/f" + QString::number(i);
    m = ProcessInspector::process(r, info, {false, "me", QDateTime::currentDateTime(), 3});
    // Once loading is done, the waiting text gives way to a definite answer that nothing was
    // identified.
    EXPECT_EQ(m["whatDetail"].toString(), "Rurodida couldn't identify it.");
    EXPECT_EQ(m["historyCaption"].toString(), "CPU over the last 6 seconds.");
    EXPECT_EQ(m["connections"].toList().size(), 12);
    EXPECT_TRUE(m["connections"].toList()[0].toMap()["established"].toBool());
    EXPECT_FALSE(m["connections"].toList()[1].toMap()["established"].toBool());
    EXPECT_EQ(m["listening"].toList().size(), 8);
    EXPECT_EQ(m["openFiles"].toList().size(), 15);
    // The heading counts all the files, not the 15 listed.
    EXPECT_EQ(m["filesHeading"].toString(), "Open files (16)");
    EXPECT_EQ(m["moreFiles"].toString(), "…and 1 more");
    // Exactly 15 files fit, so the line about more files must be empty rather than announce 0
    // more.
    info.openFiles.removeLast();
    m = ProcessInspector::process(r, info, ctx);
    EXPECT_EQ(m["filesHeading"].toString(), "Open files (15)");
    EXPECT_EQ(m["moreFiles"].toString(), "");

    // Loading has finished with nothing found, and the row's user differs from the context's "me",
    // so the note gives the ownership as the reason for the empty panel.
    ProcessDetailInfo empty;
    empty.filesLoaded = true;
    r.user = "someone";
    EXPECT_TRUE(ProcessInspector::process(r, empty, ctx)["emptyNote"].toString().startsWith(
        "This process belongs to “someone”"));

    // A known name is shown with its pid. Without one, 0 reads as the kernel, -1 as unknown, and
    // any other pid stands by itself.
    struct Parent {
        std::optional<QString> name;
        qint32 pid;
        const char* text;
    } parents[] = {
        {"init", 1, "init (PID 1)"}, {{}, 0, "the system kernel"}, {{}, -1, "—"}, {{}, 87, "PID 87"}};
    for (const Parent& p : parents) {
        ProcessDetailInfo i;
        i.parentName = p.name;
        i.parentPid = p.pid;
        EXPECT_EQ(ProcessInspector::parentText(i), p.text);
    }
    // The maker's name is taken out of the signature text: the leading words and the team in
    // brackets do not reach the sentence.
    ProcessDetailInfo dev;
    dev.signatureKind = ProcessDetailInfo::SignatureKind::developer;
    dev.signature = "Signed by Example Ltd (team ABC123)";
    EXPECT_TRUE(
        ProcessInspector::unknownDetail(dev).startsWith("Made by Example Ltd. If you don't recognise"));
}

// The kind badge, the warning under the buttons and the what-it-is text agree: a process the
// list calls System is said to be part of the system, any other is not, known to the table or not.
TEST(ProcessInspector, BadgeWarningAndTextAgree) {
    const ProcessInspector::Context ctx{false, "me", QDateTime::currentDateTime(), 2};
    ProcessDetailInfo info;
    // Without this the panel would be in its first stage, where the text about the process can
    // still say that it is being checked.
    info.filesLoaded = true;
    for (const ProcessKind kind :
         {ProcessKind::app, ProcessKind::background, ProcessKind::system, ProcessKind::otherUser}) {
        // Name and path are the same for all four kinds, so a difference in the texts can come
        // only from the row's kind. A path under /usr/bin alone must not make a process part of
        // the system.
        ProcessRow r = row(4242, "stress-ng", 50, "me");
        r.path = "/usr/bin/stress-ng";
        r.kind = kind;
        const QVariantMap m = ProcessInspector::process(r, info, ctx);
        const bool system = kind == ProcessKind::system;
        EXPECT_EQ(m["whatTitle"].toString(),
                  system ? "Part of the system." : "Not a built-in system process.")
            << processKindText(kind).toStdString();
        EXPECT_EQ(m["systemNote"].toString().isEmpty(), !system) << processKindText(kind).toStdString();
        EXPECT_EQ(m["whatDetail"].toString().contains("came with the system"), system);
    }
}

TEST(ProcessInspector, CopyGroupAndQuitTexts) {
    // The name holds markup to show that the copied text is plain and leaves it exactly as it is.
    ProcessRow r = row(77, "<b>tool</b>", 1.5, "me");
    r.path = "/bin/tool";
    r.memory = 1024 * 1024;
    ProcessDetailInfo info;
    const QString text = ProcessInspector::copyText(r, info, QDateTime::currentDateTime());
    EXPECT_EQ(text.split('\n').size(), 7);
    EXPECT_EQ(text, "<b>tool</b> (PID 77)\nKind: Background · User: me\nPath: /bin/tool\nStarted: unknown\n"
                    "Running for: unknown\nCPU: 1.5% · Memory: 1 MB\nSignature: ");
    // The command line is added after a blank line only when arguments are known; the seven-line
    // text above had none.
    info.arguments = {"tool", "--flag"};
    EXPECT_TRUE(ProcessInspector::copyText(r, info, QDateTime::currentDateTime())
                    .endsWith("\n\nCommand: tool --flag"));

    AppGroup g;
    g.name = "Editor";
    g.processes = {row(1, "a")};
    EXPECT_EQ(ProcessInspector::group(g)["count"].toString(), "1 process");
    // Without an icon path there is nothing to reveal; the path set further down turns this on.
    EXPECT_FALSE(ProcessInspector::group(g)["canReveal"].toBool());
    EXPECT_EQ(ProcessInspector::group(g)["disk"].toString(), "—");
    g.processes << row(2, "b");
    g.iconPath = "/apps/editor.desktop";
    EXPECT_EQ(ProcessInspector::group(g)["count"].toString(), "2 processes");
    EXPECT_TRUE(ProcessInspector::group(g)["canReveal"].toBool());
    // Members of one name carry what tells them apart; a name of its own needs nothing.
    g.processes = {row(10, "Xvfb"), row(11, "Xvfb"), row(12, "tint2")};
    QStringList tells;
    for (const QVariant& v : ProcessInspector::group(g)["processes"].toList())
        tells << v.toMap()["tell"].toString();
    EXPECT_EQ(tells, QStringList({"PID 10", "PID 11", ""}));

    EXPECT_EQ(ProcessInspector::confirmTitle("Editor", false), "Quit Editor?");
    EXPECT_EQ(ProcessInspector::confirmTitle("Editor", true), "Force quit Editor?");
    EXPECT_EQ(ProcessInspector::confirmDetail(1), "Unsaved work may be lost.");
    // The number of processes is mentioned for several, while a single one gets just the warning
    // about unsaved work.
    EXPECT_EQ(ProcessInspector::confirmDetail(3), "3 processes will close. Unsaved work may be lost.");
    EXPECT_EQ(ProcessInspector::confirmButton(true), "Force Quit");
    using K = ProcessMonitor::KillResult;
    // Success gives an empty text, so there is no message to show.
    EXPECT_EQ(ProcessInspector::processOutcome(K::done, "x"), "");
    EXPECT_EQ(ProcessInspector::processOutcome(K::failed, "x"), "Couldn't quit “x”.");
    EXPECT_EQ(ProcessInspector::processOutcome(K::notPermitted, "x"),
              "“x” belongs to the system or another user, so it can't be quit from here.");
    // The wording says "Some of" because ProcessMonitor::quit signals each process of a group
    // without stopping at a refusal, so the rest may well have quit.
    EXPECT_TRUE(ProcessInspector::groupOutcome(K::notPermitted, "x").startsWith("Some of “x”"));
}
