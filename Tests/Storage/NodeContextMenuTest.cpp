// The node menu built offscreen on a real scan: the items each kind of node shows, zooming, and
// the chart colour.
#include "Core/Storage/NodeColor.h"
#include "Core/Storage/StorageActions.h"
#include "StorageFixture.h"
#include "Tests/Support/QmlHarness.h"
#include "Views/Components/Sheets.h"
#include "Views/Storage/TrashAlert.h"

#include <QQmlContext>
#include <QQuickItem>

namespace {
// Lists the texts of the visible items in menu order, which is what a user would read. The menu
// has to be open first: an item's isVisible() is also false while its popup is hidden, so a closed
// menu would give an empty list.
QStringList shownItems(QObject* menu) {
    QStringList out;
    const int count = menu->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        if (!item || !item->isVisible()) continue;
        const QString text = item->property("text").toString();
        // A separator has no text, so it is written as a dash and the expected lists can check
        // where it stands.
        out << (text.isEmpty() ? QStringLiteral("—") : text);
    }
    return out;
}
} // namespace

TEST(NodeContextMenu, ItemsForEachKindOfNode) {
    StorageFixture f;
    f.file("folder/big.bin", 300000);
    f.file("folder/tiny.txt", 100);
    ScannerRun s;
    s.run(f.path());
    ASSERT_EQ(s.scanner.state(), StorageScanner::done);
    const FileNode folder = childNamed(s.scanner.root(), "folder");
    const FileNode file = childNamed(folder, "big.bin");
    FileNode small;
    // The bucket is found by its flag, not by a name. Here the 100-byte file ends up in it;
    // without a bucket, small stays invalid and the assertion below stops the test.
    for (const FileNode& c : folder.children())
        if (c.isSmallFilesBucket()) small = c;
    ASSERT_TRUE(folder.isValid() && file.isValid() && small.isValid());

    // The folder's case drops the first entry with mid(1) and puts two of its own before the rest,
    // giving seven entries with the separators.
    const QStringList fileItems{
        "Show in Rurodida browser", "—", "Reveal in the file manager", "Open", "—", "Move to Trash…"};
    struct Case {
        const char* name;
        FileNode node;
        QStringList items;
    } cases[] = {
        {"folder", folder, QStringList{"Browse in Rurodida", "Zoom In"} + fileItems.mid(1)},
        {"file", file, fileItems},
        {"small files", small, {"Show in Rurodida browser", "Reveal Folder in the file manager"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QmlHarness h;
        // Context properties are set before load(), because the QML text binds to these names as
        // soon as it is created.
        h.engine().rootContext()->setContextProperty("testScanner", &s.scanner);
        h.engine().rootContext()->setContextProperty("testNode", QVariant::fromValue(c.node));
        QQuickItem* root = h.load("import QtQuick\nimport Rurodida\nItem {\n property alias menu: m\n"
                                  " NodeContextMenu { id: m; scanner: testScanner; node: testNode }\n}");
        ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
        QObject* menu = root->property("menu").value<QObject*>();
        ASSERT_TRUE(menu);
        QMetaObject::invokeMethod(menu, "open");
        h.settle();
        EXPECT_EQ(shownItems(menu), c.items);
        // The signal is invoked directly, with no click. All cases share one scanner, so this
        // focus stays set for the cases that follow.
        if (c.node == folder) {
            // Zoom In sets the scanner's focus to the node.
            QObject* zoom = root->findChild<QObject*>("zoomItem");
            ASSERT_TRUE(zoom);
            QMetaObject::invokeMethod(zoom, "triggered");
            EXPECT_EQ(s.scanner.focus(), folder);
        }
        // A failed QML binding only prints a warning, so the test has to look for warnings itself.
        EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
    }
}

// The menu opened by a right click on the node, driven as a user would: the arrow keys pass over
// what a file's menu hides, and the Trash question it asks takes its first click.
TEST(NodeContextMenu, KeysSkipHiddenItemsAndTheSheetTakesItsFirstClick) {
    StorageFixture f;
    f.file("folder/big.bin", 300000);
    f.file("folder/other.bin", 200000);
    ScannerRun s;
    s.run(f.path());
    ASSERT_EQ(s.scanner.state(), StorageScanner::done);
    const FileNode folder = childNamed(s.scanner.root(), "folder");
    const FileNode file = childNamed(folder, "big.bin");
    ASSERT_TRUE(file.isValid());
    QmlHarness h;
    h.engine().rootContext()->setContextProperty("testScanner", &s.scanner);
    h.engine().rootContext()->setContextProperty("testNode", QVariant::fromValue(file));
    QQuickItem* root = h.load("import QtQuick\nimport Rurodida\nItem {\n property alias menu: m\n"
                              " TapHandler { acceptedButtons: Qt.RightButton; onTapped: p => "
                              "m.popup(p.position.x, p.position.y) }\n"
                              " NodeContextMenu { id: m; scanner: testScanner; node: testNode }\n}",
                              {640, 480});
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    QObject* menu = root->property("menu").value<QObject*>();
    QQuickWindow* w = h.window();
    // The sheet host and the confirmer are shared beyond this test, so both are cleared again at
    // the end, before the window goes away with its harness.
    Sheets::setHost(w);
    StorageActions::shared().setConfirmer(&TrashAlert::show);
    const auto openMenu = [&] {
        QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, {100, 100});
        h.settle();
        return menu->property("opened").toBool();
    };

    // Down, Down, Return on a file: the second item shown is "Reveal…", never the hidden "Zoom In".
    const FileNode before = s.scanner.focus();
    ASSERT_TRUE(openMenu());
    // In the folder's list Zoom In stands between the first item and the separator. The first Down
    // lands on the first item, and the second must pass both to reach Reveal.
    QTest::keyClick(w, Qt::Key_Down);
    QTest::keyClick(w, Qt::Key_Down);
    // currentIndex counts hidden items too, so the item is looked up and compared by object name,
    // not by a position.
    QQuickItem* current = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, current),
                              Q_ARG(int, menu->property("currentIndex").toInt()));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->objectName(), "revealItem");
    // Escape closes the menu without choosing anything, so the focus must still be what it was.
    QTest::keyClick(w, Qt::Key_Escape);
    h.settle();
    EXPECT_EQ(s.scanner.focus(), before);

    // "Move to Trash…", then one click on the question's button answers it.
    struct Case {
        const char* button;
        bool moved;
    } cases[] = {{"sheetButton1", false}, {"sheetButton0", true}};
    // The order matters: the first answer leaves big.bin in place, so the second round still has a
    // file to move.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(openMenu());
        QQuickItem* trash = root->findChild<QQuickItem*>("trashItem");
        ASSERT_TRUE(trash);
        clickItem(h, trash);
        h.settle();
        // The question is searched for from the window's content item, since it is shown in the
        // host window and not inside the loaded root.
        QQuickItem* button = findItem(w->contentItem(), c.button);
        ASSERT_TRUE(button) << "the question is shown";
        clickItem(h, button);
        h.settle();
        EXPECT_EQ(findItem(w->contentItem(), "alertSheet"), nullptr) << "one click answers";
        // This looks at the disk, while the check after the loop looks at the scan tree.
        EXPECT_EQ(there(f.path("folder/big.bin")), !c.moved);
    }
    // The lookup starts again from the root, because a node removed from the scan keeps its own
    // fields and file could still look valid.
    EXPECT_FALSE(childNamed(childNamed(s.scanner.root(), "folder"), "big.bin").isValid())
        << "the node left the scan";
    StorageActions::shared().setConfirmer({});
    Sheets::setHost(nullptr);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// Position 12 gives colour 2 and -1 gives colour 9, so positions wrap round the palette. Only the
// alpha depends on depth: 1 at depth 0 and 0.68 at depth 2. A straight fall at that rate would be
// below zero by depth 9, where 0.35 is expected as the floor.
TEST(NodeContextMenu, NodeColourFadesWithDepth) {
    const Rgb two = Palette::series()[2];
    const Rgb c = NodeColor::color(12, 2);
    // The alpha is replaced by 1 so that only red, green and blue are compared with the palette.
    EXPECT_EQ((Rgb{c.r, c.g, c.b, 1}), two);
    EXPECT_NEAR(c.a, 0.68, 1e-9);
    EXPECT_NEAR(NodeColor::color(12, 9).a, 0.35, 1e-9);
    EXPECT_NEAR(NodeColor::color(0, 0).a, 1, 1e-9);
    // A negative position still names a palette colour.
    EXPECT_EQ((Rgb{NodeColor::color(-1, 0)}), Palette::series()[9]);
}
