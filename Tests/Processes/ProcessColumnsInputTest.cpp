// The All processes tab's columns as the Columns menu switches them, clicked through the window:
// each header stays over its own cells in every order of switching, the menu's labels are whole,
// and a search that leaves the list empty says so.
#include "Core/Base/Settings.h"
#include "Core/Processes/KeyedListModel.h"
#include "Core/Processes/ProcessesPage.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/MonitorFixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QQuickItem* shown(QQuickItem* root, const QString& name) {
    for (QQuickItem* item : itemsNamed(root, name))
        if (item->isVisible()) return item;
    return nullptr;
}

QPoint centre(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

struct Screen {
    ScopedRoots roots{fixture("processes")};
    QmlHarness h;
    QQuickItem* root = nullptr;
    ProcessesPage* page = nullptr;
    QQuickItem* list = nullptr;
    Screen() {
        Settings::shared().set("processes.tab", "All processes");
        Settings::shared().remove("processes.columns");
        // Narrower than the table with most of its columns: it scrolls sideways, header and all.
        root = h.loadUrl(ModuleFiles::url("Processes/ProcessesView"), QSize(900, 420));
        if (!root) return;
        page = root->findChild<ProcessesPage*>("processesPage");
        if (!page) return;
        EXPECT_TRUE(Wait::until([&] { return page->rowsModel()->rowCount() > 3; }));
        list = itemsNamed(root, "processList").value(0);
    }
    ~Screen() { Settings::shared().remove("processes.columns"); }
    QQuickItem* overlay() const { return h.window()->contentItem(); }
    bool shows(const QString& key) const {
        for (const QVariant& c : page->listColumns())
            if (c.toMap().value("key") == key) return true;
        return false;
    }
    // Opens the Columns menu with a click and clicks the item of `key` in it.
    void toggle(const QString& key) {
        const bool was = shows(key);
        QQuickItem* button = shown(root, "columnsButton");
        ASSERT_TRUE(button);
        QTest::mouseClick(h.window(), Qt::LeftButton, {}, centre(button));
        QQuickItem* item = nullptr;
        ASSERT_TRUE(Wait::until([&] {
            item = shown(overlay(), "column:" + key);
            return item && item->height() > 0;
        }));
        ASSERT_TRUE(Wait::until([&] { return !shown(overlay(), "columnMenu") || item->opacity() == 1; }));
        QTest::mouseClick(h.window(), Qt::LeftButton, {}, centre(item));
        ASSERT_TRUE(Wait::until([&] { return shows(key) != was; })) << key.toStdString();
        ASSERT_TRUE(Wait::until([&] { return !shown(overlay(), "columnMenu"); })) << "the menu closes";
    }
    // The row drawn at the top of the list, not one of those the list keeps aside.
    QQuickItem* firstRow() const {
        QQuickItem* row = nullptr;
        QMetaObject::invokeMethod(list, "itemAt", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(qreal, 20),
                                  Q_ARG(qreal, 14));
        return row;
    }
};

// Where each column's header stands and where the first row draws that column's cell, in the
// window, for every column the page lists: they must be the same places.
void expectHeadersOverCells(Screen& s, const std::string& step) {
    SCOPED_TRACE(step);
    const QVariantList columns = s.page->listColumns();
    // The header and the row have taken the new list once both show its last column.
    const QString last = columns.last().toMap().value("key").toString();
    ASSERT_TRUE(Wait::until([&] {
        s.h.settle();
        QQuickItem* row = s.firstRow();
        QQuickItem* figures = row ? shown(row, "figures") : nullptr;
        return shown(s.root, "header:" + last) && figures &&
               figures->property("starts").toList().size() == columns.size() - (s.shows("kind") ? 1 : 0);
    }));
    QQuickItem* row = s.firstRow();
    QQuickItem* figures = shown(row, "figures");
    const QVariantList starts = figures->property("starts").toList();
    QQuickItem* name = shown(s.root, "header:name");
    ASSERT_TRUE(name);
    double right = name->mapToScene(QPointF(name->width(), 0)).x();
    int figure = 0;
    for (const QVariant& c : columns) {
        const QString key = c.toMap().value("key").toString();
        const double width = c.toMap().value("width").toDouble();
        QQuickItem* header = shown(s.root, "header:" + key);
        ASSERT_TRUE(header) << key.toStdString();
        const double x = header->mapToScene(QPointF(0, 0)).x();
        double cellX = 0;
        if (key == "kind") {
            QQuickItem* kind = shown(row, "kindCell");
            ASSERT_TRUE(kind);
            cellX = kind->mapToScene(QPointF(0, 0)).x();
        } else {
            cellX = figures->mapToScene(QPointF(starts.value(figure++).toDouble(), 0)).x();
        }
        EXPECT_NEAR(x, cellX, 0.5) << key.toStdString() << "'s header and its cells";
        EXPECT_NEAR(header->width(), width, 0.5) << key.toStdString();
        EXPECT_GE(x, right + 7.5) << key.toStdString() << " stands clear of the header before it";
        right = x + header->width();
    }
}
} // namespace

TEST(ProcessColumnsInput, EachHeaderStaysOverItsCellsInEveryOrderOfSwitching) {
    Screen s;
    ASSERT_TRUE(s.root && s.page && s.list) << s.h.warnings().join('\n').toStdString();
    expectHeadersOverCells(s, "as first shown");
    const QStringList optional = {"kind", "threads", "disk", "network", "started", "pid", "user"};
    // Each on its own, switched and switched back.
    for (const QString& key : optional) {
        s.toggle(key);
        expectHeadersOverCells(s, key.toStdString() + " switched");
        s.toggle(key);
        expectHeadersOverCells(s, key.toStdString() + " switched back");
    }
    // All of them on, one after the other, then off in the same order: every mix on the way.
    for (const bool on : {true, false})
        for (const QString& key : optional) {
            if (s.shows(key) == on) continue;
            s.toggle(key);
            expectHeadersOverCells(s, key.toStdString() + (on ? " on" : " off"));
        }
    EXPECT_TRUE(s.h.warnings().isEmpty()) << s.h.warnings().join('\n').toStdString();
}

TEST(ProcessColumnsInput, TheMenuShowsEachLabelWhole) {
    Screen s;
    ASSERT_TRUE(s.root && s.page) << s.h.warnings().join('\n').toStdString();
    QQuickItem* button = shown(s.root, "columnsButton");
    ASSERT_TRUE(button);
    QTest::mouseClick(s.h.window(), Qt::LeftButton, {}, centre(button));
    QList<QQuickItem*> texts;
    ASSERT_TRUE(Wait::until([&] {
        s.h.settle();
        QQuickItem* menu = shown(s.overlay(), "column:network");
        return menu && menu->opacity() == 1;
    }));
    for (const QString key : {"kind", "network", "disk"}) {
        QQuickItem* item = shown(s.overlay(), "column:" + key);
        ASSERT_TRUE(item);
        bool found = false;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
            if (i->property("truncated").isValid() &&
                i->property("text").toString().startsWith(key.left(1).toUpper())) {
                found = true;
                EXPECT_FALSE(i->property("truncated").toBool())
                    << i->property("text").toString().toStdString();
            }
            for (QQuickItem* c : i->childItems())
                walk(c);
        };
        walk(item);
        EXPECT_TRUE(found) << key.toStdString();
    }
    QTest::keyClick(s.h.window(), Qt::Key_Escape);
}

TEST(ProcessColumnsInput, ASearchWithNoMatchSaysSo) {
    Screen s;
    ASSERT_TRUE(s.root && s.page) << s.h.warnings().join('\n').toStdString();
    QQuickItem* field = shown(s.root, "searchField");
    ASSERT_TRUE(field);
    for (const char* tab : {"All processes", "Apps", "Tree"}) {
        SCOPED_TRACE(tab);
        s.page->setTab(tab);
        s.page->setSearch({});
        ASSERT_TRUE(Wait::until([&] { return !shown(s.root, "noMatch"); }));
        QTest::mouseClick(s.h.window(), Qt::LeftButton, {},
                          field->mapToScene(QPointF(20, field->height() / 2)).toPoint());
        for (const char c : std::string("zqxv"))
            QTest::keyClick(s.h.window(), c);
        ASSERT_EQ(s.page->search(), "zqxv");
        ASSERT_TRUE(Wait::until([&] { return shown(s.root, "noMatch") != nullptr; }));
    }
}
