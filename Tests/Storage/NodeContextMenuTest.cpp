// The node menu built offscreen on a real scan: the items each kind of node shows, zooming, and
// the chart colour.
#include "Core/Storage/NodeColor.h"
#include "StorageFixture.h"
#include "Tests/Support/QmlHarness.h"

#include <QQmlContext>
#include <QQuickItem>

namespace {
QStringList shownItems(QObject* menu) {
    QStringList out;
    const int count = menu->property("count").toInt();
    for (int i = 0; i < count; ++i) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        if (!item || !item->isVisible()) continue;
        const QString text = item->property("text").toString();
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
    for (const FileNode& c : folder.children())
        if (c.isSmallFilesBucket()) small = c;
    ASSERT_TRUE(folder.isValid() && file.isValid() && small.isValid());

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
        if (c.node == folder) {
            // Zoom In sets the scanner's focus to the node.
            QObject* zoom = root->findChild<QObject*>("zoomItem");
            ASSERT_TRUE(zoom);
            QMetaObject::invokeMethod(zoom, "triggered");
            EXPECT_EQ(s.scanner.focus(), folder);
        }
        EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
    }
}

TEST(NodeContextMenu, NodeColourFadesWithDepth) {
    const Rgb two = Palette::series()[2];
    const Rgb c = NodeColor::color(12, 2);
    EXPECT_EQ((Rgb{c.r, c.g, c.b, 1}), two);
    EXPECT_NEAR(c.a, 0.68, 1e-9);
    EXPECT_NEAR(NodeColor::color(12, 9).a, 0.35, 1e-9);
    EXPECT_NEAR(NodeColor::color(0, 0).a, 1, 1e-9);
    // A negative position still names a palette colour.
    EXPECT_EQ((Rgb{NodeColor::color(-1, 0)}), Palette::series()[9]);
}
