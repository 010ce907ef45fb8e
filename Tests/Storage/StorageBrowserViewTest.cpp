// The browser screen offscreen: rows over a real folder, the keys of its window (a focused
// search field keeps Space and Ctrl+Backspace, another window gets nothing), the preview kinds,
// the breadcrumbs and the states in place of the list.
#include "Core/Base/Fmt.h"
#include "StorageFixture.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Processes/IconCache.h"
#include "Views/Storage/BrowserDesk.h"
#include "Views/Storage/QuickLook.h"
#include "Views/Storage/StorageTypes.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

namespace {
StorageBrowser* browserOf(QQuickItem* root) {
    return qvariant_cast<StorageBrowser*>(root->property("engine"));
}

const QByteArray kDocument = R"(
import QtQuick
import Rurodida
Item {
    property StorageBrowser engine: StorageBrowser {}
    StorageBrowserView {
        anchors.fill: parent
        browser: parent.engine
        backLabel: "Treemap"
    }
})";
} // namespace

TEST(StorageBrowserView, RowsKeysAndWindows) {
    StorageFixture f;
    f.file("a.txt", 100);
    f.file("b.txt", 200);
    f.folder("sub");
    QmlHarness h;
    IconCache::install(h.engine());
    QQuickItem* root = h.load(kDocument, {1100, 600});
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    StorageBrowser* b = browserOf(root);
    ASSERT_TRUE(b);
    b->show(BrowserLocation::ofFolder(f.path()));
    ASSERT_TRUE(Wait::until([&] { return !b->loading(); }, 5000));
    h.settle(200);
    EXPECT_TRUE(findItem(root, "browserRow:a.txt"));
    EXPECT_TRUE(findItem(root, "browserRow:sub"));
    auto* summary = findItem(root, "browserSummary");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->property("text").toString(),
              "3 items · " + Fmt::bytes(double(f.allocated("a.txt") + f.allocated("b.txt")), 1));
    EXPECT_TRUE(findItem(root, "backButton") && findItem(root, "backButton")->isVisible());

    b->setSelection({f.path("a.txt")});
    QuickLook::shared().close();

    // In the search field Space is a character and Ctrl+Backspace edits the text.
    auto* field = findItem(root, "browserSearchField");
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    QTest::keyClick(h.window(), Qt::Key_Space);
    QTest::keyClick(h.window(), Qt::Key_Backspace, Qt::ControlModifier);
    h.settle();
    EXPECT_FALSE(QuickLook::shared().isOpen());
    EXPECT_FALSE(b->trashPromptOpen());

    // Elsewhere in the window they act on the selection.
    root->forceActiveFocus();
    b->setSelection({f.path("a.txt")});
    EXPECT_TRUE(b->quickLookSelected());
    QuickLook::shared().close();
    QTest::keyClick(h.window(), Qt::Key_Space);
    h.settle();
    EXPECT_TRUE(QuickLook::shared().isOpen());
    EXPECT_TRUE(QuickLook::shared().panelReady());
    EXPECT_EQ(QuickLook::shared().currentPath(), f.path("a.txt"));
    QuickLook::shared().close();
    QTest::keyClick(h.window(), Qt::Key_Delete, Qt::ControlModifier);
    h.settle();
    EXPECT_TRUE(b->trashPromptOpen());
    b->answerTrash(false);
    EXPECT_TRUE(there(f.path("a.txt")));

    // Another window's keys never reach the browser.
    QQuickWindow other;
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.requestActivate();
    QTest::keyClick(&other, Qt::Key_Space);
    QTest::keyClick(&other, Qt::Key_Delete, Qt::ControlModifier);
    h.settle();
    EXPECT_FALSE(QuickLook::shared().isOpen());
    EXPECT_FALSE(b->trashPromptOpen());
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST(StorageBrowserView, StatesAndCrumbs) {
    StorageFixture f;
    f.folder("empty");
    f.file("x.txt", 10);
    QmlHarness h;
    IconCache::install(h.engine());
    QQuickItem* root = h.load(kDocument, {1100, 600});
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    StorageBrowser* b = browserOf(root);
    b->show(BrowserLocation::ofFolder(f.path("empty")));
    ASSERT_TRUE(Wait::until([&] { return !b->loading(); }, 5000));
    h.settle();
    QQuickItem* emptyTitle = findItem(root, "browserEmptyTitle");
    ASSERT_TRUE(emptyTitle);
    EXPECT_EQ(emptyTitle->property("text").toString(), "This folder is empty");

    b->show(BrowserLocation::ofFolder(f.path()));
    ASSERT_TRUE(Wait::until([&] { return !b->loading(); }, 5000));
    b->setExtFilter({"zip"});
    h.settle();
    EXPECT_EQ(emptyTitle->property("text").toString(), "No files match these filters");
    b->clearFilters();

    const QVariantList crumbs = BrowserDesk::crumbsFor("/Users/ann/Music", "Disk");
    ASSERT_EQ(crumbs.size(), 4);
    EXPECT_EQ(crumbs[0].toMap().value("name"), "Disk");
    EXPECT_EQ(crumbs[0].toMap().value("path"), "/");
    EXPECT_EQ(crumbs[3].toMap().value("path"), "/Users/ann/Music");
    EXPECT_EQ(BrowserDesk::crumbsFor("/", "Disk").size(), 1);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST(QuickLookPreview, KindsOfFile) {
    StorageFixture f;
    QImage png(40, 30, QImage::Format_RGB32);
    png.fill(Qt::red);
    ASSERT_TRUE(png.save(f.path("pic.png")));
    {
        QFile t(f.path("bad.txt"));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("caf\xc3\xa9 \xff\xfe end\n");
    }
    {
        QPdfWriter pdf(f.path("doc.pdf"));
        QPainter p(&pdf);
        p.drawText(100, 100, "page");
    }
    {
        QFile t(f.path("blob.qqq"));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write(QByteArray("\x00\x01\x02\x03\xff\x00", 6).repeated(50));
    }
    {
        QFile t(f.path("long.txt"));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write(QByteArray(QuickLook::kTextLimit + 10, 'a'));
    }

    EXPECT_EQ(QuickLook::preview(f.path("pic.png")).mode, "image");
    const QuickLook::Preview bad = QuickLook::preview(f.path("bad.txt"));
    EXPECT_EQ(bad.mode, "text");
    EXPECT_TRUE(bad.text.startsWith("café "));
    EXPECT_TRUE(bad.text.contains(QChar(0xFFFD)));
    EXPECT_FALSE(bad.cut);
    const QuickLook::Preview cut = QuickLook::preview(f.path("long.txt"));
    EXPECT_EQ(cut.text.size(), QuickLook::kTextLimit);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(QuickLook::preview(f.path("doc.pdf")).mode, "facts");
    EXPECT_EQ(QuickLook::preview(f.path("blob.qqq")).mode, "facts");
    const QVariantMap facts = QuickLook::factsOf(f.path("blob.qqq"));
    EXPECT_EQ(facts.value("name"), "blob.qqq");
    EXPECT_EQ(facts.value("kind"), "QQQ file");

    // No window: nothing shows and the panel is not ready.
    QuickLook q;
    EXPECT_FALSE(q.show({f.path("pic.png")}));
    EXPECT_FALSE(q.panelReady());
    q.setWindowPresent(true);
    EXPECT_TRUE(q.show({f.path("pic.png"), f.path("bad.txt")}, 7));
    EXPECT_EQ(q.index(), 1);
    EXPECT_TRUE(q.show({f.path("pic.png"), f.path("bad.txt")}, -3));
    EXPECT_EQ(q.index(), 0);
    EXPECT_FALSE(q.show({}));
    EXPECT_FALSE(q.panelReady());
}
