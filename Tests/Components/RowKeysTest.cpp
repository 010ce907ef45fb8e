// The lists of the real window driven by keys alone, no pointer event: Tab reaches a list as one
// stop, the arrows walk its rows, Space ticks, Return opens, the Menu key opens a row's menu and
// Delete moves to the Trash, and each screen's main job is done that way.
#include "App/AppDelegate.h"
#include "App/MainWindowController.h"
#include "Core/Base/Settings.h"
#include "Core/Navigation/Section.h"
#include "Core/Storage/StorageBrowser.h"
#include "Core/Storage/StorageScanner.h"
#include "Tests/FileTools/PhotoFixtures.h"
#include "Tests/Storage/StorageFixture.h"
#include "Tests/Support/LaunchedShell.h"
#include "Tests/Support/Wait.h"
#include "Views/Storage/QuickLook.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <functional>
#include <string>

namespace {
AppDelegate& shell() {
    return launchedShell();
}

QQuickWindow* window() {
    return shell().windows().window();
}

void settle() {
    EXPECT_TRUE(Wait::settle(window()));
}

void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(window(), Qt::Key(k), mods);
    settle();
}

QQuickItem* focusItem() {
    return window()->activeFocusItem();
}

// Tab (at most `limit` times) until the focus is on an item the test wants.
bool tabUntil(const std::function<bool(QQuickItem*)>& wanted, int limit = 80) {
    for (int i = 0; i < limit; ++i) {
        if (focusItem() && wanted(focusItem())) return true;
        if (qEnvironmentVariableIsSet("ROWKEYS_DEBUG"))
            qWarning() << "tab" << i << focusItem() << (focusItem() ? focusItem()->objectName() : QString());
        key(Qt::Key_Tab);
    }
    return focusItem() && wanted(focusItem());
}
// A ListView hands its focus on to its current delegate: the list has it all the same.
bool tabTo(const char* objectName) {
    return tabUntil([&](QQuickItem* i) {
        for (QQuickItem* up = i; up; up = up->parentItem())
            if (up->objectName() == QLatin1String(objectName)) return true;
        return false;
    });
}
bool tabToText(const QString& text) {
    return tabUntil([&](QQuickItem* i) {
        return (i->property("text").toString() == text || i->property("title").toString() == text) &&
               i->isVisible();
    });
}

QQuickItem* inTree(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* c : item->childItems())
        if (QQuickItem* found = inTree(c, name)) return found;
    return nullptr;
}
QQuickItem* named(const QString& name) {
    return inTree(window()->contentItem(), name);
}

// The keyboard of a list, the row it is on, and whether its ring is drawn.
QObject* rowKeysOf(QQuickItem* list) {
    QObject* keys = nullptr;
    for (QObject* c : list->children())
        if (c->inherits("RowKeys")) keys = c;
    return keys;
}
QQuickItem* keyRow(QQuickItem* list) {
    QObject* keys = rowKeysOf(list);
    return keys ? keys->property("focusedRow").value<QQuickItem*>() : nullptr;
}
bool ringShown(QQuickItem* row) {
    if (!row) return false;
    for (QQuickItem* c : row->childItems())
        if (c->objectName() == QLatin1String("rowFocus")) return c->isVisible();
    return false;
}
// Down until the keyboard's row is the named one.
bool downTo(QQuickItem* list, const QString& rowName, int limit = 30) {
    key(Qt::Key_Home);
    for (int i = 0; i < limit; ++i) {
        if (QQuickItem* r = keyRow(list); r && r->objectName() == rowName) return true;
        key(Qt::Key_Down);
    }
    QQuickItem* r = keyRow(list);
    return r && r->objectName() == rowName;
}

// A menu popped up over the window, by one of its items' texts.
bool menuOpenWith(const QString& text) {
    std::function<bool(QQuickItem*)> walk = [&](QQuickItem* i) {
        if (i->isVisible() && i->inherits("QQuickMenuItem") && i->property("text").toString() == text)
            return true;
        for (QQuickItem* c : i->childItems())
            if (walk(c)) return true;
        return false;
    };
    return walk(window()->contentItem()->parentItem() ? window()->contentItem()->parentItem()
                                                      : window()->contentItem());
}

class RowKeysTest : public ::testing::Test {
protected:
    void TearDown() override { QuickLook::shared().close(); }
    void scanFixture() {
        StorageScanner& s = StorageScanner::shared();
        s.scan(f.path());
        ASSERT_TRUE(Wait::until([&] { return s.state() == StorageScanner::done; }, 20000));
    }
    void openStorage(const QString& mode) {
        Settings::shared().set("storageMode", mode);
        // The screen reads its mode when it is built: leave it first.
        shell().showMain(Section::overview);
        settle();
        shell().showMain(Section::storage);
        settle();
        window()->contentItem()->forceActiveFocus();
    }
    StorageFixture f;
};
} // namespace

// My disk is full: tick the large file, then move it to the Trash, by keys only.
TEST_F(RowKeysTest, BrowserTicksALargeFileAndTrashesIt) {
    f.file("big.bin", 6'000'000);
    f.file("small.txt", 300);
    f.folder("sub");
    scanFixture();
    openStorage("Explorer");
    ASSERT_TRUE(Wait::until([&] { return named("browserRow:big.bin") != nullptr; }, 10000));
    QQuickItem* list = named("browserRows");
    ASSERT_TRUE(list);
    auto* browser = qvariant_cast<StorageBrowser*>(named("storageBrowserView")->property("browser"));
    ASSERT_TRUE(browser);

    ASSERT_TRUE(tabTo("browserRows")) << "the rows are a Tab stop";
    ASSERT_TRUE(downTo(list, "browserRow:big.bin"));
    EXPECT_TRUE(ringShown(keyRow(list)));
    key(Qt::Key_Space);
    EXPECT_EQ(browser->selectionList(), QStringList{f.path("big.bin")});
    // Ctrl+Space ticks more while Space itself previews what is ticked.
    ASSERT_TRUE(downTo(list, "browserRow:small.txt"));
    key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(browser->selectionCount(), 2);
    key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(browser->selectionList(), QStringList{f.path("big.bin")});
    EXPECT_FALSE(QuickLook::shared().isOpen());
    ASSERT_TRUE(downTo(list, "browserRow:big.bin"));

    // The Menu key and Shift+F10 open the row's menu; Escape closes it again.
    key(Qt::Key_Menu);
    EXPECT_TRUE(menuOpenWith("Copy Path"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(menuOpenWith("Copy Path"));
    key(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(menuOpenWith("Copy Path"));
    key(Qt::Key_Escape);

    // A focused button takes Space itself: the prompt opens, not the preview.
    ASSERT_TRUE(tabToText("Move to Trash…"));
    key(Qt::Key_Space);
    EXPECT_TRUE(browser->trashPromptOpen());
    EXPECT_FALSE(QuickLook::shared().isOpen());
    key(Qt::Key_Escape);
    EXPECT_FALSE(browser->trashPromptOpen());
    EXPECT_TRUE(QFile::exists(f.path("big.bin")));

    // Back on the list Space previews the selection, and Delete asks to trash it.
    ASSERT_TRUE(tabTo("browserRows"));
    key(Qt::Key_Space);
    EXPECT_TRUE(QuickLook::shared().isOpen());
    QuickLook::shared().close();
    settle();
    window()->requestActivate();
    ASSERT_TRUE(tabTo("browserRows"));
    key(Qt::Key_Delete);
    ASSERT_TRUE(browser->trashPromptOpen());
    key(Qt::Key_Return);
    EXPECT_TRUE(Wait::until([&] { return !QFile::exists(f.path("big.bin")); }, 5000));
    EXPECT_TRUE(QFile::exists(f.path("small.txt")));

    // Return on a folder opens it.
    ASSERT_TRUE(tabTo("browserRows"));
    ASSERT_TRUE(downTo(list, "browserRow:sub"));
    key(Qt::Key_Return);
    EXPECT_TRUE(Wait::until([&] { return browser->location().root.path().endsWith("/sub"); }, 5000));
}

TEST_F(RowKeysTest, LargestFilesOpenAndTrashByKeys) {
    f.file("a/big.bin", 5'000'000);
    f.file("a/keep.bin", 2'000'000);
    scanFixture();
    openStorage("Largest Files");
    ASSERT_TRUE(Wait::until([&] { return named("fileRow:big.bin") != nullptr; }, 10000));
    QQuickItem* list = named("fileList");
    ASSERT_TRUE(tabTo("fileList"));
    ASSERT_TRUE(downTo(list, "fileRow:big.bin"));
    key(Qt::Key_Menu);
    EXPECT_TRUE(menuOpenWith("Reveal in the file manager"));
    key(Qt::Key_Escape);
    EXPECT_TRUE(list->hasActiveFocus()) << "the closed menu gives the keyboard back to the list";
    // Delete asks first, in the window's own sheet, whose default Return takes.
    key(Qt::Key_Delete);
    EXPECT_TRUE(QFile::exists(f.path("a/big.bin")));
    key(Qt::Key_Return);
    EXPECT_TRUE(Wait::until([&] { return !QFile::exists(f.path("a/big.bin")); }, 5000));

    // Return opens the list in the browser with the file marked.
    ASSERT_TRUE(tabTo("fileList"));
    ASSERT_TRUE(downTo(list, "fileRow:keep.bin"));
    key(Qt::Key_Return);
    EXPECT_TRUE(Wait::until([&] { return named("storageBrowserView") != nullptr; }, 5000));
}

// Search, Down to the list, Return selects as a click does, and Quit is within reach.
TEST_F(RowKeysTest, ProcessesSearchDownReturnAndQuit) {
    QTemporaryDir dir;
    const QString sleeper = dir.filePath("rowkeyssleeper");
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable("sleep"), sleeper));
    QProcess child;
    child.start(sleeper, {"600"});
    ASSERT_TRUE(child.waitForStarted());
    const qint64 pid = child.processId();

    Settings::shared().set("processes.tab", "All processes");
    shell().showMain(Section::processes);
    settle();
    window()->contentItem()->forceActiveFocus();
    ASSERT_TRUE(tabTo("searchField"));
    for (const char c : std::string("rowkeyssleeper"))
        QTest::keyClick(window(), c);
    settle();
    QQuickItem* list = named("processList");
    ASSERT_TRUE(list);
    ASSERT_TRUE(Wait::until([&] { return list->property("count").toInt() == 1; }, 15000));
    key(Qt::Key_Down);
    EXPECT_TRUE(list->hasActiveFocus()) << "Down goes from the search to its list";
    key(Qt::Key_Return);
    QObject* page = nullptr;
    for (QQuickItem* up = list; up && !page; up = up->parentItem())
        page = up->property("page").value<QObject*>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->property("selection").toLongLong(), pid);
    ASSERT_TRUE(tabTo("quitButton")) << "Quit is reachable once the row is selected";
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    EXPECT_TRUE(Wait::until([&] { return child.state() == QProcess::NotRunning; }, 10000));
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished(5000);
    }
}

// A row selected by Return shows its panel, whose buttons the next Tabs reach.
TEST_F(RowKeysTest, AppsRowSelectedByKeys) {
    const QString apps =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications";
    QDir().mkpath(apps);
    QFile entry(apps + "/rowkeys-demo.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Rowkeys Demo\nExec=/bin/true\n");
    entry.close();
    shell().showMain(Section::apps);
    settle();
    QQuickItem* list = named("appsList");
    ASSERT_TRUE(list);
    ASSERT_TRUE(Wait::until([&] { return list->property("count").toInt() > 0; }, 30000));
    window()->contentItem()->forceActiveFocus();
    ASSERT_TRUE(tabTo("appsList"));
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    EXPECT_TRUE(tabTo("revealButton")) << "the selected app's buttons follow the list";
}

// Every other list: a Tab stop whose arrows walk its rows and mark them.
int rowsIn(QQuickItem* item) {
    int n = 0;
    for (QQuickItem* c : item->childItems())
        n += c->objectName() == QLatin1String("rowFocus") ? 1 : rowsIn(c);
    return n;
}

int ringsIn(QQuickItem* item) {
    int n = 0;
    for (QQuickItem* c : item->childItems())
        n += c->objectName() == QLatin1String("rowFocus") ? int(c->isVisible()) : ringsIn(c);
    return n;
}

TEST_F(RowKeysTest, OtherListsAreWalkedByKeys) {
    // Startup items of the user's own, two listening servers of this process's, files the
    // cleanup finds, copies of one file and folders of a scan.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(config + "/autostart");
    for (const char* name : {"one", "two"}) {
        QFile e(config + "/autostart/rowkeys-" + name + ".desktop");
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
        e.write(QByteArray("[Desktop Entry]\nType=Application\nName=Rowkeys ") + name + "\nExec=/bin/true\n");
    }
    QTcpServer one, two;
    ASSERT_TRUE(one.listen(QHostAddress::LocalHost) && two.listen(QHostAddress::LocalHost));
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    QDir().mkpath(cache + "/rowkeys");
    QFile blob(cache + "/rowkeys/blob.bin");
    ASSERT_TRUE(blob.open(QIODevice::WriteOnly));
    blob.write(QByteArray(300'000, 'x'));
    blob.close();
    // Three copies of one photo.
    QTemporaryDir photos;
    const QImage photo = drawnPhoto(3, {400, 300});
    ASSERT_TRUE(photo.save(photos.filePath("a.png")) && photo.save(photos.filePath("b.png")) &&
                photo.save(photos.filePath("c.jpg"), "jpeg", 90));
    Settings::shared().set("photosFolder", photos.path());
    f.file("d/one.bin", 1'200'000);
    f.file("d/copy.bin", 1'200'000);
    f.file("e/other.bin", 9'000);
    scanFixture();

    struct Case {
        Section section;
        const char* list;
        QString storageMode;
        const char* start; // a button the keys press first, if the list needs it
        // What Space on the first row changes, where the list ticks; null where it does not.
        std::function<QVariant()> ticks{};
        bool grid = false; // tiles in lines: Left and Right step too
    };
    const Case cases[] = {
        {Section::storage, "folderBarsList", "Folder Bars", nullptr},
        {Section::storage, "duplicatesList", "Duplicates", "findButton"},
        {Section::startup, "startupList", {}, nullptr},
        {Section::ports, "listeningCard", {}, nullptr},
        {Section::cleanup,
         "cleanupList",
         {},
         nullptr,
         [] { return named("selectedText")->property("text"); }},
        {Section::photos,
         "photoList",
         {},
         "scanButton",
         [] { return QVariant(named("trashButton")->isEnabled()); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        if (!c.storageMode.isEmpty())
            openStorage(c.storageMode);
        else {
            shell().showMain(c.section);
            settle();
            window()->contentItem()->forceActiveFocus();
        }
        if (c.start) {
            ASSERT_TRUE(tabTo(c.start));
            key(Qt::Key_Space);
        }
        ASSERT_TRUE(Wait::until([&] { return named(c.list) && rowsIn(named(c.list)) >= 1; }, 30000));
        QQuickItem* list = named(c.list);
        window()->contentItem()->forceActiveFocus();
        ASSERT_TRUE(tabTo(c.list));
        // A tick may build the rows afresh: the test holds them weakly.
        QPointer<QQuickItem> first = keyRow(list);
        ASSERT_TRUE(first);
        EXPECT_TRUE(ringShown(first));
        if (rowsIn(list) >= 2) {
            key(Qt::Key_Down);
            QPointer<QQuickItem> second = keyRow(list);
            ASSERT_TRUE(second);
            EXPECT_NE(first, second);
            EXPECT_TRUE(ringShown(second));
            EXPECT_FALSE(ringShown(first));
            key(Qt::Key_Up);
            EXPECT_EQ(keyRow(list), first);
            if (c.grid) {
                key(Qt::Key_Right);
                EXPECT_EQ(keyRow(list), second);
                key(Qt::Key_Left);
                EXPECT_EQ(keyRow(list), first);
            }
        }
        if (c.ticks) {
            const QVariant before = c.ticks();
            key(Qt::Key_Space);
            EXPECT_NE(c.ticks(), before);
        }
        EXPECT_EQ(ringsIn(list), 1);
        key(Qt::Key_Tab);
        EXPECT_EQ(ringsIn(list), 0) << "the ring goes with the focus";
    }
}

// The tree charts take the keyboard: Tab enters, the arrows walk the segments, the Menu key
// opens the node menu and Return opens the marked segment in the browser.
TEST_F(RowKeysTest, TreeChartsWalkedByKeys) {
    f.file("a/one.bin", 300'000);
    f.file("b/two.bin", 200'000);
    f.file("c/three.bin", 100'000);
    scanFixture();
    for (const QString mode : {"Sunburst", "Treemap", "Icicle"}) {
        SCOPED_TRACE(mode.toStdString());
        openStorage(mode);
        ASSERT_TRUE(Wait::until([&] { return named("treeChart") != nullptr; }, 10000));
        QQuickItem* chart = named("treeChart");
        ASSERT_TRUE(tabTo("treeChart"));
        auto marked = [&] { return chart->property("hovered").value<FileNode>(); };
        ASSERT_TRUE(marked().isValid()) << "entering marks the first segment";
        const FileNode first = marked();
        key(Qt::Key_Right);
        EXPECT_TRUE(marked().isValid());
        EXPECT_FALSE(marked() == first);
        key(Qt::Key_Left);
        EXPECT_TRUE(marked() == first);
        key(Qt::Key_Menu);
        EXPECT_TRUE(menuOpenWith("Browse in Rurodida") || menuOpenWith("Show in Rurodida browser"));
        key(Qt::Key_Escape);
        EXPECT_TRUE(chart->hasActiveFocus()) << "the menu gives the keys back";
        key(Qt::Key_Return);
        EXPECT_TRUE(Wait::until([&] { return named("storageBrowserView") != nullptr; }, 5000));
    }
    // Space zooms the chart into the marked folder, as a double click does.
    openStorage("Sunburst");
    ASSERT_TRUE(tabTo("treeChart"));
    const FileNode folder = named("treeChart")->property("hovered").value<FileNode>();
    ASSERT_TRUE(folder.isDirectory());
    key(Qt::Key_Space);
    EXPECT_TRUE(StorageScanner::shared().focus() == folder);
    StorageScanner::shared().setFocus(FileNode());
}

// After an action whose results fill a list, the keyboard is on that list's first row with its
// ring, not left behind for the next Tab to fall into the sidebar.
bool keysOnFirstRow(const char* listName) {
    QQuickItem* list = named(listName);
    QObject* keys = list ? rowKeysOf(list) : nullptr;
    return keys && keys->property("focusedIndex").toInt() == 0 && ringShown(keyRow(list));
}
std::string focusText() {
    return focusItem() ? focusItem()->objectName().toStdString() : "nothing";
}

TEST_F(RowKeysTest, DuplicatesCopyOpensItsSetWithTheKeyboardOnIt) {
    f.file("d/one.bin", 1'200'000);
    f.file("e/copy.bin", 1'200'000);
    scanFixture();
    openStorage("Duplicates");
    ASSERT_TRUE(tabTo("findButton"));
    key(Qt::Key_Space);
    ASSERT_TRUE(Wait::until([&] { return named("duplicatesList") && rowsIn(named("duplicatesList")) >= 2; }));
    window()->contentItem()->forceActiveFocus();
    ASSERT_TRUE(tabTo("duplicatesList"));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(Wait::until([&] { return named("browserRows") && rowsIn(named("browserRows")) == 2; }));
    EXPECT_TRUE(Wait::until([&] { return keysOnFirstRow("browserRows"); }))
        << "the keys are on " << focusText();
    // Back again, the sets found are still there, not to be looked for once more.
    ASSERT_TRUE(tabTo("backButton"));
    key(Qt::Key_Return);
    ASSERT_TRUE(Wait::until([&] { return named("duplicatesList") != nullptr; }));
    EXPECT_GE(rowsIn(named("duplicatesList")), 2);
}

TEST_F(RowKeysTest, HomeFolderScanEndsWithTheKeyboardOnItsResults) {
    // The start screen, after a scan that was cancelled.
    StorageScanner& s = StorageScanner::shared();
    s.scan(f.path());
    s.cancel();
    ASSERT_TRUE(Wait::until([&] { return s.state() == StorageScanner::cancelled; }));
    writeFixture(qEnvironmentVariable("HOME") + "/rowkeys-home/big.bin", QByteArray(300'000, 'x'));
    openStorage("Folder Bars");
    ASSERT_TRUE(tabTo("target:Home Folder"));
    key(Qt::Key_Space);
    ASSERT_TRUE(Wait::until([&] { return s.state() == StorageScanner::done; }, 30000));
    ASSERT_TRUE(Wait::until([&] { return named("folderBarsList") && rowsIn(named("folderBarsList")) >= 1; }));
    EXPECT_TRUE(Wait::until([&] { return keysOnFirstRow("folderBarsList"); }))
        << "the keys are on " << focusText();
}

TEST_F(RowKeysTest, BulkTrashLeavesTheKeyboardOnTheList) {
    f.file("a.bin", 3'000);
    f.file("b.bin", 2'000);
    f.file("c.bin", 1'000);
    scanFixture();
    openStorage("Explorer");
    ASSERT_TRUE(Wait::until([&] { return named("browserRow:c.bin") != nullptr; }));
    QQuickItem* list = named("browserRows");
    ASSERT_TRUE(tabTo("browserRows"));
    ASSERT_TRUE(downTo(list, "browserRow:a.bin"));
    key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(downTo(list, "browserRow:b.bin"));
    key(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(tabToText("Move to Trash…"));
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    ASSERT_TRUE(
        Wait::until([&] { return !QFile::exists(f.path("a.bin")) && !QFile::exists(f.path("b.bin")); }));
    EXPECT_TRUE(Wait::until([&] { return keysOnFirstRow("browserRows"); }))
        << "the keys are on " << focusText();
}

TEST_F(RowKeysTest, LargestFilesLastRowTrashedLeavesTheRingOnTheNewLast) {
    f.file("a/big.bin", 5'000'000);
    f.file("a/mid.bin", 3'000'000);
    f.file("a/small.bin", 2'000'000);
    scanFixture();
    openStorage("Largest Files");
    ASSERT_TRUE(Wait::until([&] { return named("fileRow:small.bin") != nullptr; }));
    QQuickItem* list = named("fileList");
    ASSERT_TRUE(tabTo("fileList"));
    key(Qt::Key_End);
    ASSERT_EQ(keyRow(list)->objectName(), "fileRow:small.bin");
    key(Qt::Key_Delete);
    key(Qt::Key_Return);
    ASSERT_TRUE(Wait::until([&] { return !QFile::exists(f.path("a/small.bin")); }));
    EXPECT_TRUE(Wait::until([&] {
        QQuickItem* row = keyRow(list);
        return row && row->objectName() == "fileRow:mid.bin" && ringShown(row);
    })) << "the keys are on "
        << focusText();
}

// A prompt asked from a chart's node menu gives the keys back to the chart when it is answered.
TEST_F(RowKeysTest, ChartMenuPromptGivesTheKeysBackToTheChart) {
    f.file("a/one.bin", 300'000);
    f.file("b/two.bin", 200'000);
    scanFixture();
    openStorage("Treemap");
    ASSERT_TRUE(Wait::until([&] { return named("treeChart") != nullptr; }));
    QQuickItem* chart = named("treeChart");
    for (const Qt::Key answer : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(tabTo("treeChart"));
        key(Qt::Key_Menu);
        ASSERT_TRUE(menuOpenWith("Move to Trash…"));
        QQuickItem* trash = named("trashItem");
        ASSERT_TRUE(trash);
        for (int i = 0; i < 8 && !trash->property("highlighted").toBool(); ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Return);
        ASSERT_TRUE(Wait::until([&] { return named("alertSheet") && named("alertSheet")->isVisible(); }));
        key(answer);
        EXPECT_TRUE(Wait::until([&] { return chart->hasActiveFocus(); }))
            << "the keys are on " << focusText();
    }
    EXPECT_TRUE(Wait::until([&] { return !QFile::exists(f.path("a")); }));
}

// In the browser Ctrl+A ticks every row; the column titles are one stop before the rows, walked
// with Left and Right and sorted with Space or Return.
TEST_F(RowKeysTest, BrowserSelectsAllAndSortsByKeys) {
    f.file("a.bin", 3'000);
    f.file("b.bin", 2'000);
    f.folder("sub");
    scanFixture();
    openStorage("Explorer");
    ASSERT_TRUE(Wait::until([&] { return named("browserRow:b.bin") != nullptr; }));
    auto* browser = qvariant_cast<StorageBrowser*>(named("storageBrowserView")->property("browser"));
    ASSERT_TRUE(tabTo("browserRows"));
    for (int twice = 0; twice < 2; ++twice) {
        key(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(browser->selectionCount(), 3) << "a second Ctrl+A keeps them all";
    }
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    QQuickItem* header = named("browserHeader");
    ASSERT_TRUE(header && header->hasActiveFocus())
        << "the titles are the stop before the rows: " << focusText();
    ASSERT_TRUE(keyRow(header));
    EXPECT_EQ(keyRow(header)->objectName(), "sortHeader:Name");
    EXPECT_TRUE(ringShown(keyRow(header)));
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(keyRow(header)->objectName(), "sortHeader:Size");
    key(Qt::Key_Space);
    EXPECT_EQ(browser->property("sort").toString(), "Size");
    const bool ascending = browser->property("ascending").toBool();
    key(Qt::Key_Return);
    EXPECT_NE(browser->property("ascending").toBool(), ascending) << "a second press flips the direction";
    key(Qt::Key_Tab);
    EXPECT_TRUE(named("browserRows")->hasActiveFocus()) << "one stop for all the titles: " << focusText();
}

// The fifteen view chips are one stop: the arrows walk them, Return chooses.
TEST_F(RowKeysTest, ModeChipsAreOneStopWalkedByArrows) {
    f.file("a/one.bin", 300'000);
    scanFixture();
    openStorage("Folder Bars");
    ASSERT_TRUE(tabTo("modeChips"));
    QQuickItem* chips = named("modeChips");
    ASSERT_TRUE(keyRow(chips));
    const QString first = keyRow(chips)->objectName();
    EXPECT_TRUE(ringShown(keyRow(chips)));
    key(Qt::Key_Right);
    const QString second = keyRow(chips)->objectName();
    EXPECT_NE(second, first);
    key(Qt::Key_Return);
    EXPECT_EQ(named("storageView")->property("mode").toString(), second.mid(5));
    key(Qt::Key_Tab);
    EXPECT_FALSE(focusItem() && focusItem()->objectName().startsWith("chip:")) << focusText();
    EXPECT_FALSE(chips->hasActiveFocus());
}

// The process list's titles are one stop: Right walks them, Space sorts by the one marked.
TEST_F(RowKeysTest, ProcessColumnsSortByKeys) {
    Settings::shared().set("processes.tab", "All processes");
    shell().showMain(Section::processes);
    settle();
    window()->contentItem()->forceActiveFocus();
    ASSERT_TRUE(tabTo("processHeader"));
    QQuickItem* header = named("processHeader");
    QObject* page = nullptr;
    for (QQuickItem* up = header; up && !page; up = up->parentItem())
        page = up->property("page").value<QObject*>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(keyRow(header));
    EXPECT_TRUE(ringShown(keyRow(header)));
    key(Qt::Key_Space);
    EXPECT_EQ(page->property("sortKey").toString(), "name");
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    EXPECT_NE(page->property("sortKey").toString(), "name");
    // In a window too narrow for the table, the title walked to is scrolled into sight.
    QQuickItem* table = header;
    while (table && !table->inherits("QQuickFlickable"))
        table = table->parentItem();
    ASSERT_TRUE(table);
    const QSize was = window()->size();
    window()->resize(640, was.height());
    ASSERT_TRUE(Wait::until([&] { return table->width() + 1 < table->property("contentWidth").toReal(); }));
    settle();
    key(Qt::Key_End);
    QQuickItem* last = keyRow(header);
    ASSERT_TRUE(last);
    const QRectF seen = table->mapRectToScene(QRectF(0, 0, table->width(), table->height()));
    EXPECT_LE(last->mapRectToScene(QRectF(0, 0, last->width(), last->height())).right(), seen.right() + 0.5)
        << last->property("title").toString().toStdString() << " in a table " << table->width() << " wide of "
        << table->property("contentWidth").toReal();
    window()->resize(was);
    settle();
}

// Backspace and Alt+Up go up a folder, back on the folder left; a folder opened starts at its top.
TEST_F(RowKeysTest, BrowserGoesUpByKeysAndOpensAFolderAtItsTop) {
    f.file("big.bin", 900'000);
    f.file("sub/one.bin", 300'000);
    f.file("sub/two.bin", 200'000);
    f.file("sub/three.bin", 100'000);
    scanFixture();
    openStorage("Explorer");
    ASSERT_TRUE(Wait::until([&] { return named("browserRow:sub") != nullptr; }));
    auto* browser = qvariant_cast<StorageBrowser*>(named("storageBrowserView")->property("browser"));
    QQuickItem* list = named("browserRows");
    ASSERT_TRUE(tabTo("browserRows"));
    for (const auto& [up, mods] :
         {std::pair{Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Up, Qt::AltModifier}}) {
        SCOPED_TRACE(up);
        ASSERT_TRUE(downTo(list, "browserRow:sub"));
        key(Qt::Key_Return);
        ASSERT_TRUE(Wait::until([&] { return named("browserRow:three.bin") != nullptr; }));
        EXPECT_TRUE(Wait::until([&] { return keysOnFirstRow("browserRows"); }))
            << "on " << (keyRow(list) ? keyRow(list)->objectName().toStdString() : "no row");
        key(up, mods);
        ASSERT_TRUE(Wait::until([&] { return browser->location().root.path() == f.path(); }));
        EXPECT_TRUE(Wait::until([&] {
            return keyRow(list) && keyRow(list)->objectName() == "browserRow:sub";
        })) << "on "
            << (keyRow(list) ? keyRow(list)->objectName().toStdString() : "no row");
    }
}
// The ring of a row in a card lies around the row, clear of the text at its edges.
TEST_F(RowKeysTest, ACardRowsRingLiesAroundIt) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    shell().showMain(Section::ports);
    settle();
    window()->contentItem()->forceActiveFocus();
    ASSERT_TRUE(Wait::until([&] { return named("listeningCard") && rowsIn(named("listeningCard")) >= 1; }));
    ASSERT_TRUE(tabTo("listeningCard"));
    QQuickItem* row = keyRow(named("listeningCard"));
    ASSERT_TRUE(row && ringShown(row));
    QQuickItem* ring = inTree(row, "rowFocus");
    const QRectF around = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
    const QRectF inner = around.adjusted(2, 2, -2, -2); // inside the ring's two-point line
    EXPECT_TRUE(inner.contains(row->mapRectToScene(QRectF(0, 0, row->width(), row->height()))));
}

// The chart's arrows pass over what draws nothing (an empty folder), and Backspace or Alt+Up
// zoom back out to the folder around, marking the folder left.
TEST_F(RowKeysTest, ChartKeysSkipEmptySegmentsAndZoomOut) {
    f.file("a/one.bin", 300'000);
    f.file("a/inner/two.bin", 100'000);
    f.file("b/two.bin", 200'000);
    f.folder("empty");
    scanFixture();
    openStorage("Sunburst");
    ASSERT_TRUE(Wait::until([&] { return named("treeChart") != nullptr; }));
    QQuickItem* chart = named("treeChart");
    auto marked = [&] { return chart->property("hovered").value<FileNode>(); };
    ASSERT_TRUE(tabTo("treeChart"));
    key(Qt::Key_End);
    EXPECT_EQ(marked().name(), "b") << "the empty folder is no stop";
    key(Qt::Key_Home);
    ASSERT_EQ(marked().name(), "a");
    for (const auto& [out, mods] :
         {std::pair{Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Up, Qt::AltModifier}}) {
        SCOPED_TRACE(out);
        key(Qt::Key_Space);
        ASSERT_EQ(StorageScanner::shared().focus().name(), "a");
        key(out, mods);
        EXPECT_FALSE(StorageScanner::shared().focus().isValid()) << "back out at the scan's top";
        EXPECT_EQ(marked().name(), "a");
    }
}
