// The Processes screen under real input while its list changes: the shared sampler reads a copy of
// the processes fixture whose processor times the test moves, so samples re-sort the list between
// a press and its release, and a filter or search typed or clicked hides the selected process.
#include "Core/Base/Settings.h"
#include "Core/Processes/KeyedListModel.h"
#include "Core/Processes/ProcessesPage.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/MonitorFixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
// A copy of the fixture the sampler lists, and the processor time of its processes.
struct MovingFixture {
    QTemporaryDir dir;
    std::unique_ptr<ScopedRoots> roots;
    MovingFixture() {
        EXPECT_TRUE(copyFixtureTree(fixture("processes/proc"), dir.filePath("proc")));
        roots = std::make_unique<ScopedRoots>(dir.path());
    }
    // Adds clock ticks to the user time of `pid`; the file is replaced whole, so that a listing
    // never reads half of it.
    void work(int pid, int ticks) {
        const QString path = dir.filePath("proc/" + QString::number(pid) + "/stat");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray line = f.readAll();
        f.close();
        const int close = line.lastIndexOf(')');
        QList<QByteArray> fields = line.mid(close + 2).trimmed().split(' ');
        fields[11] = QByteArray::number(fields[11].toLongLong() + ticks); // field 14, utime
        ASSERT_TRUE(writeFixture(path + ".new", line.left(close + 2) + fields.join(' ') + "\n"));
        ASSERT_EQ(
            std::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()),
            0);
    }
    QList<int> pids() const {
        QList<int> out;
        for (const QString& name : QDir(dir.filePath("proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (bool ok = false; name.toInt(&ok), ok) out << name.toInt();
        return out;
    }
};

// Key presses for each letter, as a keyboard gives them to the window's focused item.
void typeInto(QWindow* w, const char* text) {
    for (const char* c = text; *c; ++c)
        QTest::keyClick(w, *c);
}

QList<int> shownPids(KeyedListModel* rows) {
    QList<int> out;
    for (int i = 0; i < rows->rowCount(); ++i)
        out << rows->data(rows->index(i), KeyedListModel::KeyRole).toInt();
    return out;
}

// The screen on the All processes tab over the moving fixture.
struct Screen {
    MovingFixture procs;
    QmlHarness h;
    QQuickItem* root = nullptr;
    ProcessesPage* page = nullptr;
    KeyedListModel* rows = nullptr;
    QQuickItem* list = nullptr;
    Screen() {
        Settings::shared().set("processes.tab", "All processes");
        root = h.loadUrl(ModuleFiles::url("Processes/ProcessesView"), QSize(1000, 420));
        if (!root) return;
        page = root->findChild<ProcessesPage*>("processesPage");
        if (!page) return;
        rows = static_cast<KeyedListModel*>(page->rowsModel());
        EXPECT_TRUE(Wait::until([&] { return rows->rowCount() == procs.pids().size(); }));
        list = itemsNamed(root, "processList").value(0);
    }
    // The centre of the row now at `index`, in the window.
    QPoint rowPoint(int index) const {
        return list->mapToScene(QPointF(list->width() / 3, 28 * index + 14)).toPoint();
    }
    std::optional<int> selection() const {
        const QVariant v = page->selectionValue();
        return v.isValid() ? std::optional(v.toInt()) : std::nullopt;
    }
    bool inspectorShown() const { return page->processPanel().contains("name"); }
};
} // namespace

// A press acts on the row under the pointer when it is pressed: the sample that re-sorts the
// list before the release (the pressed process falls from the top out of view) changes nothing.
TEST(ProcessListInput, APressSelectsTheRowUnderItWhateverTheListDoesBeforeTheRelease) {
    Screen s;
    ASSERT_TRUE(s.root && s.page && s.list) << s.h.warnings().join('\n').toStdString();
    const int chat = 420;
    s.procs.work(chat, 500);
    ASSERT_TRUE(Wait::until([&] { return shownPids(s.rows).value(0) == chat; }));
    QTest::mousePress(s.h.window(), Qt::LeftButton, {}, s.rowPoint(0));
    // Every other process works, the pressed one sleeps: it falls to the bottom, out of view.
    for (int pid : s.procs.pids())
        if (pid != chat) s.procs.work(pid, 100);
    ASSERT_TRUE(Wait::until([&] { return shownPids(s.rows).value(0) != chat; }));
    EXPECT_EQ(shownPids(s.rows).indexOf(chat), s.rows->rowCount() - 1);
    QTest::mouseRelease(s.h.window(), Qt::LeftButton, {}, s.rowPoint(0));
    EXPECT_EQ(s.selection(), std::optional(chat));
    ASSERT_TRUE(Wait::until([&] { return s.inspectorShown(); }));
    EXPECT_EQ(s.page->processPanel().value("pidText").toString(), "PID 420");

    // The pressed process ends before the release, and the row the sample brings in takes its
    // place under the pointer: the release selects nobody else.
    const int head = 400;
    s.procs.work(head, 500);
    ASSERT_TRUE(Wait::until([&] { return shownPids(s.rows).value(0) == head; }));
    QTest::mousePress(s.h.window(), Qt::LeftButton, {}, s.rowPoint(0));
    ASSERT_EQ(s.selection(), std::optional(head));
    ASSERT_TRUE(QDir(s.procs.dir.filePath("proc/400")).removeRecursively());
    ASSERT_TRUE(Wait::until([&] { return !shownPids(s.rows).contains(head); }));
    QTest::mouseRelease(s.h.window(), Qt::LeftButton, {}, s.rowPoint(0));
    EXPECT_EQ(s.selection(), std::optional(head));
    EXPECT_FALSE(s.inspectorShown()) << "the process ended: its inspector closes";
}

// A search typed into the field, and a filter chosen with a click, that hide the selected process
// close its inspector, while samples keep moving the list; one that keeps it shown keeps it.
TEST(ProcessListInput, AFilterThatHidesTheSelectionClosesTheInspector) {
    Screen s;
    ASSERT_TRUE(s.root && s.page && s.list) << s.h.warnings().join('\n').toStdString();
    QQuickItem* field = itemsNamed(s.root, "searchField").value(0);
    ASSERT_TRUE(field);
    const int chat = 420;
    for (const bool bySearch : {true, false}) {
        SCOPED_TRACE(bySearch ? "search" : "filter");
        s.procs.work(chat, 500);
        ASSERT_TRUE(Wait::until([&] { return shownPids(s.rows).value(0) == chat; }));
        QTest::mouseClick(s.h.window(), Qt::LeftButton, {}, s.rowPoint(0));
        ASSERT_EQ(s.selection(), std::optional(chat));
        ASSERT_TRUE(Wait::until([&] { return s.inspectorShown(); }));
        if (bySearch) {
            QTest::mouseClick(s.h.window(), Qt::LeftButton, {},
                              field->mapToScene(QPointF(20, field->height() / 2)).toPoint());
            typeInto(s.h.window(), "ch");
            // A sample comes while the search is half typed: the process still shows, and so does
            // its inspector.
            ASSERT_TRUE(Wait::until([&] {
                const int at = shownPids(s.rows).indexOf(chat);
                return at >= 0 &&
                       s.rows->data(s.rows->index(at), KeyedListModel::ItemRole).toMap()["cpu"] == "0.0";
            }));
            EXPECT_EQ(s.page->search(), "ch");
            EXPECT_EQ(s.selection(), std::optional(chat));
            EXPECT_TRUE(s.inspectorShown());
            typeInto(s.h.window(), "z");
            EXPECT_EQ(s.page->search(), "chz");
        } else {
            // The chat program is another user's here, never the system's.
            QQuickItem* system = itemsNamed(s.root, "segment System").value(0);
            ASSERT_TRUE(system);
            QTest::mouseClick(
                s.h.window(), Qt::LeftButton, {},
                system->mapToScene(QPointF(system->width() / 2, system->height() / 2)).toPoint());
            EXPECT_EQ(s.page->filter(), "System");
        }
        EXPECT_FALSE(shownPids(s.rows).contains(chat));
        EXPECT_FALSE(s.selection());
        EXPECT_FALSE(s.inspectorShown());
        // Shown again, it is not selected again: the inspector stays closed.
        s.page->setSearch({});
        s.page->setFilter("All");
        ASSERT_TRUE(Wait::until([&] { return shownPids(s.rows).contains(chat); }));
        EXPECT_FALSE(s.inspectorShown());
    }
}

// Two programs of one name, neither of them an app of its own (the fixture's two runs of "yes"):
// each Apps row says what tells it apart, as the app panel says it of its members; a row whose
// name is its own says nothing more.
TEST(ProcessListInput, AppsRowsOfOneNameSayWhatTellsThemApart) {
    Settings::shared().set("processes.tab", "Apps");
    MovingFixture procs;
    QmlHarness h;
    QQuickItem* root = h.loadUrl(ModuleFiles::url("Processes/ProcessesView"), QSize(1000, 700));
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    auto* page = root->findChild<ProcessesPage*>("processesPage");
    ASSERT_TRUE(page);
    auto* apps = static_cast<KeyedList<AppGroup, QString>*>(page->appsModel());
    const auto twins = [&] {
        int n = 0;
        for (const AppGroup& g : apps->items())
            n += g.name == "yes";
        return n;
    };
    ASSERT_TRUE(Wait::until([&] { return twins() == 2; }));
    h.settle();
    QHash<QString, int> named;
    for (const AppGroup& g : apps->items())
        ++named[g.name];
    QStringList drawn;
    for (QQuickItem* t : itemsNamed(root, "appTell"))
        if (t->isVisible()) drawn << t->property("text").toString();
    QStringList wanted;
    for (int i = 0; i < apps->rowCount(); ++i) {
        const AppGroup& g = apps->items()[i];
        const QString tell = apps->data(apps->index(i), apps->roleOf("tell")).toString();
        SCOPED_TRACE(g.name.toStdString());
        EXPECT_EQ(tell, named.value(g.name) > 1 ? "PID " + QString::number(g.mainPid) : QString());
        if (!tell.isEmpty()) wanted << tell;
    }
    drawn.sort();
    wanted.sort();
    EXPECT_EQ(drawn, (QStringList{"PID 430", "PID 431"}));
    EXPECT_EQ(wanted, drawn);

    // One of them ends: the other's name is its own again, and it says nothing more.
    ASSERT_TRUE(QDir(procs.dir.filePath("proc/431")).removeRecursively());
    ASSERT_TRUE(Wait::until([&] { return twins() == 1; }));
    for (int i = 0; i < apps->rowCount(); ++i)
        if (apps->items()[i].name == "yes")
            EXPECT_EQ(apps->data(apps->index(i), apps->roleOf("tell")).toString(), "");
}
