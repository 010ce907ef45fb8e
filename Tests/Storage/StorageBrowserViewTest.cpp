// The browser screen offscreen: rows over a real folder, the keys of its window (a focused
// search field keeps Space and Ctrl+Backspace, another window gets nothing), the preview kinds,
// the breadcrumbs and the states in place of the list.
#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"
#include "Core/Storage/DuplicateFinder.h"
#include "StorageFixture.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Processes/IconCache.h"
#include "Views/Storage/BrowserDesk.h"
#include "Views/Storage/QuickLook.h"
#include "Views/Storage/StorageQmlTypes.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QQuickWindow>
#include <QWheelEvent>
#include <sys/stat.h>

namespace {
// Reads the `engine` property that kDocument declares on its root item. The QML document owns the
// browser, so the pointer is good only while the harness keeps that document, and it is null when
// the property holds something else.
StorageBrowser* browserOf(QQuickItem* root) {
    return qvariant_cast<StorageBrowser*>(root->property("engine"));
}

// The engine is a property of the root item, not hidden inside the view, so that a test can drive
// the browser from C++ while the view shows the same one.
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

// The browser screen over `folder`, once it is listed; null when it does not load.
QQuickItem* browse(QmlHarness& h, const QString& folder) {
    IconCache::install(h.engine());
    QQuickItem* root = h.load(kDocument, {1100, 600});
    if (!root) return nullptr;
    StorageBrowser* b = browserOf(root);
    b->show(BrowserLocation::ofFolder(folder));
    // loading() speaks for the engine alone. The harness then settles as well, so that the rows
    // exist before a test looks for them.
    if (!Wait::until([&] { return !b->loading(); }, 5000)) return nullptr;
    h.settle();
    return root;
}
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
    h.settle();
    EXPECT_TRUE(findItem(root, "browserRow:a.txt"));
    EXPECT_TRUE(findItem(root, "browserRow:sub"));
    auto* summary = findItem(root, "browserSummary");
    ASSERT_TRUE(summary);
    // The count includes the folder, while the size is the sum of the two files' blocks: the
    // folder adds nothing to it.
    EXPECT_EQ(summary->property("text").toString(),
              "3 items · " + Fmt::bytes(double(f.allocated("a.txt") + f.allocated("b.txt")), 1));
    EXPECT_TRUE(findItem(root, "backButton") && findItem(root, "backButton")->isVisible());

    b->setSelection({f.path("a.txt")});
    // The preview is one object for the whole process. Closing it first makes sure that a later
    // isOpen comes from this test's keys.
    QuickLook::shared().close();

    // In the search field Space is a character and Ctrl+Backspace edits the text.
    auto* field = findItem(root, "browserSearchField");
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    // A file is selected at this point, so a key that slipped past the field would have something
    // to act on and the checks below would notice.
    QTest::keyClick(h.window(), Qt::Key_Space);
    QTest::keyClick(h.window(), Qt::Key_Backspace, Qt::ControlModifier);
    h.settle();
    EXPECT_FALSE(QuickLook::shared().isOpen());
    EXPECT_FALSE(b->trashPromptOpen());

    // Elsewhere in the window they act on the selection.
    root->forceActiveFocus();
    b->setSelection({f.path("a.txt")});
    // Calls the action directly first, to show that the selection can be previewed. It is closed
    // again so that the key press alone accounts for the next opening.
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
    // Declining closes the prompt and keeps the file. The part with the second window needs both
    // the prompt and the preview closed at its start.
    b->answerTrash(false);
    EXPECT_TRUE(there(f.path("a.txt")));

    // Another window's keys never reach the browser.
    QQuickWindow other;
    other.resize(200, 100);
    other.show();
    // The second window has to be on screen before it is sent keys, or their having no effect
    // would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.requestActivate();
    QTest::keyClick(&other, Qt::Key_Space);
    QTest::keyClick(&other, Qt::Key_Delete, Qt::ControlModifier);
    h.settle();
    EXPECT_FALSE(QuickLook::shared().isOpen());
    EXPECT_FALSE(b->trashPromptOpen());
    // Errors in QML bindings appear as warnings and do not stop a test, so an empty list is a
    // check of its own.
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// Real clicks with the keys held: a tick adds its row, the eye previews without selecting,
// Ctrl-click toggles, Shift-click extends from the last plain click or tick, a plain click
// selects its row alone.
TEST(StorageBrowserView, TicksAndModifiedClicksBuildTheSelection) {
    StorageFixture f;
    const QStringList names = {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"};
    for (const QString& n : names)
        f.file(n, 100);
    QmlHarness h;
    IconCache::install(h.engine());
    QQuickItem* root = h.load(kDocument, {1100, 600});
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    StorageBrowser* b = browserOf(root);
    b->show(BrowserLocation::ofFolder(f.path()));
    ASSERT_TRUE(Wait::until([&] { return !b->loading(); }, 5000));
    h.settle();
    // Rows top to bottom, whatever the sort.
    QList<QQuickItem*> rows;
    for (const QString& n : names)
        rows << findItem(root, ("browserRow:" + n).toUtf8().constData());
    // Must come before the sort, which calls into every row without looking for null.
    ASSERT_FALSE(rows.contains(nullptr));
    std::sort(rows.begin(), rows.end(), [](QQuickItem* x, QQuickItem* y) {
        return x->mapToScene({0, 0}).y() < y->mapToScene({0, 0}).y();
    });
    auto pathOf = [&](int i) { return rows[i]->property("path").toString(); };
    // Gives the selected rows as indexes from top to bottom. The order of clicking is lost, so
    // expected lists are written in ascending order: row 0 added after row 3 reads {0, 3}.
    auto selected = [&] {
        QList<int> out;
        for (int i = 0; i < rows.size(); ++i)
            if (b->selection().contains(pathOf(i))) out << i;
        return out;
    };
    // The centre of the named control, or of the row when `part` is null, in the scene coordinates
    // that the mouse events take.
    auto at = [&](int i, const char* part) {
        QQuickItem* item = part ? findItem(rows[i], part) : rows[i];
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    };
    // The steps run on one browser without a reset, so each expected selection builds on the ones
    // before and the order of the table matters.
    struct Step {
        const char* what;
        int row;
        const char* part; // a control of the row, or the row itself
        Qt::KeyboardModifiers keys;
        QList<int> expected;
    };
    // The plain click on row 1 sets the anchor. Shift on 4 gives 1 to 4; Shift on 2 covers 1 to 2,
    // which are in already, so nothing changes; Shift on 0 covers 0 to 1 and adds row 0.
    const Step steps[] = {
        {"tick", 1, "browserRowBox", Qt::NoModifier, {1}},
        {"second tick adds", 3, "browserRowBox", Qt::NoModifier, {1, 3}},
        {"the eye previews only", 0, "browserRowEye", Qt::NoModifier, {1, 3}},
        {"ticking again removes", 1, "browserRowBox", Qt::NoModifier, {3}},
        {"Ctrl-click adds", 0, nullptr, Qt::ControlModifier, {0, 3}},
        {"Ctrl-click removes", 3, nullptr, Qt::ControlModifier, {0}},
        {"plain click selects alone", 1, nullptr, Qt::NoModifier, {1}},
        {"Shift-click extends from the anchor", 4, nullptr, Qt::ShiftModifier, {1, 2, 3, 4}},
        {"Shift-click never shrinks", 2, nullptr, Qt::ShiftModifier, {1, 2, 3, 4}},
        {"Shift-click above the anchor", 0, nullptr, Qt::ShiftModifier, {0, 1, 2, 3, 4}},
    };
    for (const Step& s : steps) {
        // The eye leaves the preview open, and it must not stay so into the next step.
        QuickLook::shared().close();
        // Brings the pointer over the row and lets the view react before the click, as a real
        // pointer would arrive.
        QTest::mouseMove(h.window(), at(s.row, nullptr));
        h.settle();
        QTest::mouseClick(h.window(), Qt::LeftButton, s.keys, at(s.row, s.part));
        h.settle();
        EXPECT_EQ(selected(), s.expected) << s.what;
        // Wrapped in a QByteArray so that the text is compared; two plain char pointers would
        // compare addresses.
        if (s.part && QByteArray(s.part) == "browserRowEye") {
            EXPECT_TRUE(QuickLook::shared().isOpen()) << s.what;
            EXPECT_EQ(QuickLook::shared().currentPath(), pathOf(s.row));
        }
    }
    QuickLook::shared().close();
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// The trash prompt over rows that fill the window: no row under a press gets it, the buttons
// answer, Return and Escape do; a row click takes the keys from the search field first.
TEST(StorageBrowserView, TrashPromptHoldsThePointerAndTheKeys) {
    StorageFixture f;
    // 28 rows in a window 900 high, files and folders mixed, so that a press that got through the
    // prompt could select a row or open a folder.
    for (int i = 0; i < 14; ++i) {
        // Pads the number to two digits, so 3 gives f03.txt, the file used below.
        f.file(QString("f%1.txt").arg(i, 2, 10, QChar('0')), 100 + i);
        f.folder(QString("d%1").arg(i, 2, 10, QChar('0')));
    }
    QmlHarness h;
    IconCache::install(h.engine());
    QQuickItem* root = h.load(kDocument, {1100, 900});
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    StorageBrowser* b = browserOf(root);
    b->show(BrowserLocation::ofFolder(f.path()));
    ASSERT_TRUE(Wait::until([&] { return !b->loading(); }, 5000));
    h.settle();
    // Kept to show later that no press opened a folder beneath the prompt.
    const QUrl folder = b->location().root;
    QQuickWindow* w = h.window();

    // The search field had the keys; a row click takes them, so the Trash keys reach the list.
    QQuickItem* field = findItem(root, "browserSearchField");
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    QQuickItem* row = findItem(root, "browserRow:f03.txt");
    ASSERT_TRUE(row);
    clickItem(h, row, QPointF(row->width() / 2, row->height() / 2));
    EXPECT_FALSE(field->hasActiveFocus());
    ASSERT_EQ(b->selectionList(), QStringList{f.path("f03.txt")});
    // Remembered before the prompt opens, because the keys have to return to this very item when
    // it closes.
    QQuickItem* focused = w->activeFocusItem();
    QTest::keyClick(w, Qt::Key_Delete, Qt::ControlModifier);
    h.settle();
    ASSERT_TRUE(b->trashPromptOpen());

    // Presses all over the window, the prompt's own buttons' rows included: nothing beneath moves.
    QQuickItem* cancel = findItem(w->contentItem(), "sheetButton1");
    QQuickItem* card = findItem(w->contentItem(), "sheetCard");
    ASSERT_TRUE(cancel && card);
    // 27 presses down the left side, from 80 to 860 in steps of 30, along where the rows lie.
    for (int y = 80; y < 880; y += 30)
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, {40, y});
    // The corner of the card holds no button, so it must swallow the double click, which on a
    // folder's row would open it.
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, card->mapToScene({4, 4}).toPoint());
    h.settle();
    EXPECT_TRUE(b->trashPromptOpen());
    EXPECT_EQ(b->location().root, folder);
    EXPECT_EQ(b->selectionList(), QStringList{f.path("f03.txt")});
    // Cancel lies over the rows as well. The click has to end at the button, so the folder and the
    // selection are compared again afterwards.
    clickItem(h, cancel);
    EXPECT_FALSE(b->trashPromptOpen());
    EXPECT_EQ(b->location().root, folder) << "the row under Cancel was opened";
    EXPECT_EQ(b->selectionList(), QStringList{f.path("f03.txt")}) << "the row under Cancel was selected";
    EXPECT_TRUE(there(f.path("f03.txt")));
    EXPECT_EQ(w->activeFocusItem(), focused) << "the keys go back to the list";

    // Escape cancels, Return moves.
    QTest::keyClick(w, Qt::Key_Delete, Qt::ControlModifier);
    h.settle();
    ASSERT_TRUE(b->trashPromptOpen());
    // The selection has to outlive this answer, since the next Ctrl+Delete asks about the same
    // file.
    QTest::keyClick(w, Qt::Key_Escape);
    h.settle();
    EXPECT_FALSE(b->trashPromptOpen());
    EXPECT_TRUE(there(f.path("f03.txt")));
    QTest::keyClick(w, Qt::Key_Delete, Qt::ControlModifier);
    h.settle();
    ASSERT_TRUE(b->trashPromptOpen());
    QTest::keyClick(w, Qt::Key_Return);
    // The file goes some time after Return, so its absence is waited for, not checked at once.
    EXPECT_TRUE(Wait::until([&] { return !there(f.path("f03.txt")); }, 5000));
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
    // The same item is used for both states; the second check reads its text again after the
    // filter is set.
    QQuickItem* emptyTitle = findItem(root, "browserEmptyTitle");
    ASSERT_TRUE(emptyTitle);
    EXPECT_EQ(emptyTitle->property("text").toString(), "This folder is empty");

    b->show(BrowserLocation::ofFolder(f.path()));
    ASSERT_TRUE(Wait::until([&] { return !b->loading(); }, 5000));
    // The folder has entries but none passes, which has to read differently from a folder with
    // nothing in it. The filter hides the subfolder too.
    b->setExtFilter({"zip"});
    h.settle();
    EXPECT_EQ(emptyTitle->property("text").toString(), "No files match these filters");
    b->clearFilters();

    // The crumbs come from the text of the path alone, so the folders need not exist. Three names
    // below the root and the root itself make four, each with the path up to that point.
    const QVariantList crumbs = BrowserDesk::crumbsFor("/Users/ann/Music", "Disk");
    ASSERT_EQ(crumbs.size(), 4);
    EXPECT_EQ(crumbs[0].toMap().value("name"), "Disk");
    EXPECT_EQ(crumbs[0].toMap().value("path"), "/");
    EXPECT_EQ(crumbs[3].toMap().value("path"), "/Users/ann/Music");
    // The root is one crumb; the slash must not yield a second, empty one.
    EXPECT_EQ(BrowserDesk::crumbsFor("/", "Disk").size(), 1);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// At the width the browser has in a 1120-point window: a search under a deep root shortens the
// root in its middle inside the header, and the action bar's hints keep one whole line.
TEST(StorageBrowserView, NarrowHeaderAndHintKeepTheirText) {
    StorageFixture f;
    // Six nested folders, long enough together that the path cannot fit in the header.
    const QString deep = "a very long folder name/that goes on and on/and further still/into the depths/"
                         "where the files are kept/for this search";
    f.file(deep + "/x.zip", 10);
    QmlHarness h;
    IconCache::install(h.engine());
    QQuickItem* root = h.load(kDocument, {880, 600});
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    StorageBrowser* b = browserOf(root);
    b->show(BrowserLocation::ofSearch(QUrl::fromLocalFile(f.path(deep)), StorageFilterSpec::ofExt("zip")));
    ASSERT_TRUE(Wait::until([&] { return !b->loading(); }, 5000));
    h.settle();
    QQuickItem* sub = findItem(root, "locationSubtitle");
    QQuickItem* header = findItem(root, "searchHeader");
    ASSERT_TRUE(sub && header && header->isVisible());
    EXPECT_TRUE(sub->property("truncated").toBool()) << "the root is shortened with an ellipsis";
    // The right edge is taken in the header's own coordinates. Half a pixel is allowed because
    // layouts may end on a fraction.
    EXPECT_LE(sub->mapToItem(header, QPointF(sub->width(), 0)).x(), header->width() + 0.5);
    // The window is 880 wide, plus the same half pixel.
    EXPECT_LE(header->mapToScene(QPointF(header->width(), 0)).x(), 880.5);
    // Both hints, on one line and whole; the action buttons give way to them.
    QQuickItem* hint = findItem(root, "browserHint");
    ASSERT_TRUE(hint && hint->isVisible());
    // The first round uses the search that is already open and the second shows a folder. The hint
    // speaks of Ctrl-click in the search alone, so its two texts differ in length and both must
    // fit.
    for (const bool search : {true, false}) {
        if (!search) {
            b->show(BrowserLocation::ofFolder(f.path()));
            ASSERT_TRUE(Wait::until([&] { return !b->loading(); }, 5000));
            h.settle();
        }
        const std::string text = hint->property("text").toString().toStdString();
        EXPECT_EQ(hint->property("text").toString().contains("Ctrl-click"), search) << text;
        EXPECT_FALSE(hint->property("truncated").toBool()) << text;
        EXPECT_EQ(hint->property("lineCount").toInt(), 1) << text;
        // Measures the text itself, not the item, whose width may differ from what is drawn. The
        // text has to end before the left edge of the first button.
        EXPECT_LE(hint->mapToScene(QPointF(hint->property("contentWidth").toReal(), 0)).x(),
                  findItem(root, "actionQuickLook")->mapToScene(QPointF(0, 0)).x())
            << "the hint does not run under the buttons: " << text;
    }
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// A result list's title and count read whole while the bar has the room for them.
TEST(StorageBrowserView, ResultsTitleTakesTheRoomTheBarHas) {
    StorageFixture f;
    f.file("movie.mkv", 2'000'000);
    f.file("movie-copy.mkv", 2'000'000);
    QmlHarness h;
    IconCache::install(h.engine());
    QQuickItem* root = h.load(kDocument, {880, 600});
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    StorageBrowser* b = browserOf(root);
    b->openResults({f.path("movie-copy.mkv"), f.path("movie.mkv")}, "Duplicates of movie-copy.mkv");
    // Waits for the two rows as well as for the end of loading, so that the title and count are
    // judged with the results in place.
    ASSERT_TRUE(Wait::until([&] { return !b->loading() && b->visibleCount() == 2; }, 5000));
    h.settle();
    for (const char* name : {"locationTitle", "locationSubtitle"}) {
        QQuickItem* text = findItem(root, name);
        // Checked first because the elision of a missing or hidden text would say nothing.
        ASSERT_TRUE(text && text->isVisible()) << name;
        EXPECT_FALSE(text->property("truncated").toBool())
            << name << ": " << text->property("text").toString().toStdString();
    }
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST(QuickLookPreview, KindsOfFile) {
    StorageFixture f;
    QImage png(40, 30, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    png.fill(Qt::red);
    ASSERT_TRUE(png.save(f.path("pic.png")));
    {
        // Each file is written in a block of its own, so that it is closed and complete before the
        // previews read it.
        QFile t(f.path("bad.txt"));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        // The first two escaped bytes are a valid é. 0xFF and 0xFE never occur in UTF-8, so they
        // have to come out as U+FFFD while the text around them stays.
        t.write("caf\xc3\xa9 \xff\xfe end\n");
    }
    {
        QPdfWriter pdf(f.path("doc.pdf"));
        // The painter is declared after the writer and so destroyed first, which finishes the page
        // before the document closes.
        QPainter p(&pdf);
        p.drawText(100, 100, "page");
    }
    {
        QFile t(f.path("blob.qqq"));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        // The length is given because the data begins with a zero byte, at which a plain C string
        // would end. Repeated 50 times it makes 300 bytes.
        t.write(QByteArray("\x00\x01\x02\x03\xff\x00", 6).repeated(50));
    }
    {
        QFile t(f.path("long.txt"));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        // Ten bytes over the limit, in a letter of one byte, so bytes and characters count alike
        // and the text shown is exactly kTextLimit long.
        t.write(QByteArray(QuickLook::kTextLimit + 10, 'a'));
    }

    EXPECT_EQ(QuickLook::preview(f.path("pic.png")).mode, "image");
    const QuickLook::Preview bad = QuickLook::preview(f.path("bad.txt"));
    EXPECT_EQ(bad.mode, "text");
    EXPECT_TRUE(bad.text.startsWith("café "));
    EXPECT_TRUE(bad.text.contains(QChar(0xFFFD)));
    // Replacing bytes that cannot be decoded is not cutting; the flag is for length alone.
    EXPECT_FALSE(bad.cut);
    const QuickLook::Preview cut = QuickLook::preview(f.path("long.txt"));
    EXPECT_EQ(cut.text.size(), QuickLook::kTextLimit);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(QuickLook::preview(f.path("doc.pdf")).mode, "facts");
    EXPECT_EQ(QuickLook::preview(f.path("blob.qqq")).mode, "facts");
    const QVariantMap facts = QuickLook::factsOf(f.path("blob.qqq"));
    EXPECT_EQ(facts.value("name"), "blob.qqq");
    // No type is known for this extension, so the kind is made from it in capitals.
    EXPECT_EQ(facts.value("kind"), "QQQ file");

    // No window: nothing shows and the panel is not ready.
    QuickLook q;
    EXPECT_FALSE(q.show({f.path("pic.png")}));
    EXPECT_FALSE(q.panelReady());
    q.setWindowPresent(true);
    // An index outside the list is brought to its nearest end: 7 of two files becomes 1, and -3
    // becomes 0.
    EXPECT_TRUE(q.show({f.path("pic.png"), f.path("bad.txt")}, 7));
    EXPECT_EQ(q.index(), 1);
    EXPECT_TRUE(q.show({f.path("pic.png"), f.path("bad.txt")}, -3));
    EXPECT_EQ(q.index(), 0);
    // An empty list is refused even with a window present, and the panel that was ready before is
    // ready no longer.
    EXPECT_FALSE(q.show({}));
    EXPECT_FALSE(q.panelReady());
}

// A file whose contents cannot be read shows its card with the reason, not a card alone.
TEST(QuickLookPreview, SaysWhyAFileCannotBeShown) {
    StorageFixture f;
    // The name says text, but opening a FIFO to read would block until a writer came. The reason
    // expected below is about the type of file, not about a failed read.
    ASSERT_EQ(::mkfifo(f.bytes("pipe.txt").c_str(), 0600), 0);
    f.file("closed.txt", 10);
    ASSERT_EQ(::chmod(f.bytes("closed.txt").c_str(), 0), 0);
    // Permission bits do not stop root from reading. Run as root, the closed file is expected as
    // ordinary text with no reason.
    const bool owner = ::getuid() == 0; // root reads it all the same
    QmlHarness h;
    QQuickItem* root =
        h.load("import QtQuick\nimport Rurodida\nItem { property var win: QuickLookWindow {} }");
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    auto* win = qvariant_cast<QQuickWindow*>(root->property("win"));
    ASSERT_TRUE(win);
    // An empty reason means that the contents are shown, and the loop derives the expected mode
    // from it: "text" without a reason, "facts" with one.
    const std::pair<const char*, QString> cases[] = {
        {"pipe.txt", "Its contents cannot be shown: it is not a regular file."},
        {"closed.txt",
         owner ? QString() : QStringLiteral("Its contents cannot be shown: Permission denied.")},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        // show succeeds for a file that cannot be read, because the card with its facts is still
        // shown.
        ASSERT_TRUE(QuickLook::shared().show({f.path(name)}));
        ASSERT_TRUE(
            Wait::until([&] { return QuickLook::shared().mode() == (reason.isEmpty() ? "text" : "facts"); }));
        // Waited for apart from the mode: after the FIFO the mode is "facts" already, so for the
        // closed file it is the reason that tells the new result from the old.
        ASSERT_TRUE(Wait::until([&] { return QuickLook::shared().unreadable() == reason; }));
        h.settle();
        // The preview is a window of its own, so the line is looked up in that window's content
        // and not in the harness's.
        QQuickItem* line = findItem(win->contentItem(), "quickLookUnreadable");
        ASSERT_TRUE(line);
        EXPECT_EQ(line->property("text").toString(), reason);
        EXPECT_EQ(line->isVisible(), !reason.isEmpty());
    }
    QuickLook::shared().close();
}

TEST(StorageBrowserView, AwkwardNamesKeepOneLineRows) {
    StorageFixture f;
    // Names as raw bytes: a line break, a tab, the right-to-left override U+202E, a byte that is
    // not UTF-8, and 251 letters with ".bin", 255 bytes in all, the usual longest name on Linux.
    // The literal is split after \xff because the c and a that follow would be read as more hex
    // digits.
    const QByteArray names[] = {"new\nline.txt", "tab\there.txt", "rtl\xe2\x80\xaetxt.exe",
                                "bad\xff"
                                "cache.bin",
                                QByteArray(251, 'n') + ".bin"};
    for (const QByteArray& n : names) {
        // Opened by its bytes and not through a QString, so that the invalid one reaches the disk
        // as written.
        const int fd = ::open((f.bytes() + "/" + n.toStdString()).c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    QmlHarness h;
    QQuickItem* root = browse(h, f.path());
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    StorageBrowser* b = browserOf(root);
    for (const QByteArray& n : names) {
        // Traces the name in hex, since printing it could break the line or reverse the message.
        SCOPED_TRACE(n.toHex().constData());
        const QString name = FileName::fromBytes(n);
        QQuickItem* row = nullptr;
        QQuickItem* label = nullptr;
        // Walks the item tree to the row by its full name, then looks within it for the text in
        // its display form. `inRow` is passed by value, so a match marks the items below it and
        // not its neighbours.
        std::function<void(QQuickItem*, bool)> look = [&](QQuickItem* i, bool inRow) {
            if (!inRow && i->objectName() == "browserRow:" + name) row = i, inRow = true;
            if (inRow && i->property("text").toString() == FileName::display(name)) label = i;
            for (QQuickItem* c : i->childItems())
                look(c, inRow);
        };
        look(root, false);
        ASSERT_TRUE(row);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->property("lineCount").toInt(), 1);
        // A name drawn over several lines would stand higher than its row, and an unshortened long
        // one would run out of its side.
        EXPECT_LE(label->height(), row->height());
        EXPECT_LE(label->width(), row->width());
    }
    // The confirmation names the file the way the row does.
    b->trash({FileName::fromBytes(f.bytes().c_str() + QByteArray("/rtl\xe2\x80\xaetxt.exe"))});
    // The override character is spelt out as an escape. Left as it is, it would turn the letters
    // after it round, and the ending would read as another one.
    EXPECT_EQ(b->trashPromptTitle(), QStringLiteral("Move “rtl\\u202Etxt.exe” to the Trash?"));
    // The prompt is answered so that it is not left open when the document goes.
    b->answerTrash(false);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// Folders of hostile names: the last crumb of each shows its name through the helper on one line,
// so a byte that is not UTF-8 and a real U+FFFD read apart; a file whose extension ends in a
// space says so in its Kind column.
TEST(StorageBrowserView, CrumbsAndKindsShowNamesByTheirBytes) {
    StorageFixture f;
    // The second name has a byte that is not UTF-8, the third a real U+FFFD. Plain decoding would
    // make both look the same.
    const QByteArray folders[] = {"rtl\xe2\x80\xae"
                                  "rid",
                                  "bad\xff"
                                  "dir",
                                  "bad\xef\xbf\xbd"
                                  "dir",
                                  "evil\nname"};
    for (const QByteArray& n : folders)
        ASSERT_EQ(::mkdir((f.bytes() + "/" + n.toStdString()).c_str(), 0755), 0);
    // The trailing space belongs to the extension, which is why the kind below spells it out as
    // \x20.
    f.file("trail.txt ", 10);
    QmlHarness h;
    QQuickItem* root = browse(h, f.path());
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    StorageBrowser* b = browserOf(root);
    QQuickItem* row = findItem(root, "browserRow:trail.txt ");
    ASSERT_TRUE(row);
    QQuickItem* kind = findItem(row, "browserRowKind");
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->property("text").toString(), "TXT\\x20 file");

    QStringList lastTitles;
    for (const QByteArray& n : folders) {
        SCOPED_TRACE(n.toHex().constData());
        // Joins folder and name as bytes before the conversion, so that the path leads to the same
        // entry on disk.
        const QString path = FileName::fromBytes(QByteArray::fromStdString(f.bytes()) + '/' + n);
        b->show(BrowserLocation::ofFolder(path));
        ASSERT_TRUE(Wait::until([&] { return !b->loading(); }, 5000));
        h.settle();
        QList<QQuickItem*> buttons, todo{findItem(root, "crumbTrail")};
        ASSERT_TRUE(todo[0]);
        // Goes through the tree level by level and keeps the order of siblings, so among crumbs on
        // one level the last button found is the folder shown.
        while (!todo.isEmpty()) {
            QQuickItem* i = todo.takeFirst();
            // The class name of a QML type carries a generated ending, so just its beginning is
            // compared.
            if (QString(i->metaObject()->className()).startsWith("StorageButton")) buttons << i;
            todo << i->childItems();
        }
        ASSERT_FALSE(buttons.isEmpty());
        const QString title = buttons.last()->property("title").toString();
        EXPECT_EQ(title, FileName::display(FileName::fromBytes(n)));
        // Checked apart from the helper's result, so this holds even if the helper itself let such
        // a character through.
        EXPECT_FALSE(title.contains('\n') || title.contains(QChar(0x202E))) << title.toStdString();
        // The tooltip has the whole path, with the same spelling applied to it.
        EXPECT_EQ(buttons.last()->property("tooltip").toString(), FileName::displayPath(path));
        lastTitles << title;
    }
    // All four titles together show that the bad byte and the real U+FFFD stay apart: one is spelt
    // \xFF, the other kept as a character.
    EXPECT_EQ(lastTitles, QStringList({"rtl\\u202Erid", "bad\\xFFdir",
                                       QString::fromUtf8("bad\xef\xbf\xbd"
                                                         "dir"),
                                       "evil\\nname"}));
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// In a narrow window the trail of folders starts at a whole folder after an ellipsis, never
// partway into a name; the filter chips that do not fit show a scroll bar and follow an up and
// down wheel.
TEST(StorageBrowserView, NarrowBarsShowWholeNamesAndScrollTheirChips) {
    StorageFixture f;
    f.folder("alpha/bravo/charlie/delta/echo/data");
    // Seven different extensions, so that the strip has many chips to offer.
    for (const char* name : {"a.txt", "b.jpg", "c.mp3", "d.zip", "e.pdf", "f.mov", "g.cpp"})
        f.file(QString("alpha/bravo/charlie/delta/echo/data/") + name, 100);
    QmlHarness h;
    IconCache::install(h.engine());
    QQuickItem* root = h.load(kDocument, {640, 480});
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    StorageBrowser* b = browserOf(root);
    b->show(BrowserLocation::ofFolder(f.path("alpha/bravo/charlie/delta/echo/data")));
    ASSERT_TRUE(Wait::until([&] { return !b->loading(); }, 5000));
    h.settle();

    QQuickItem* trail = findItem(root, "crumbTrail");
    ASSERT_TRUE(trail);
    // The test rests on this: if the whole trail fitted, nothing would be left out and the checks
    // below would pass without meaning.
    ASSERT_GT(trail->property("contentWidth").toDouble(), trail->width())
        << "the trail is longer than its bar";
    QQuickItem* before = findItem(root, "crumbsBefore");
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->isVisible()) << "an ellipsis stands for the folders left out";
    // The visible part of the trail in scene coordinates, so that the crumbs can be compared with
    // it whatever they are nested in.
    const QRectF shown = trail->mapRectToScene(QRectF(0, 0, trail->width(), trail->height()));
    QStringList whole;
    QList<QQuickItem*> buttons, todo{trail};
    while (!todo.isEmpty()) {
        QQuickItem* i = todo.takeFirst();
        if (QString(i->metaObject()->className()).startsWith("StorageButton")) buttons << i;
        todo << i->childItems();
    }
    for (QQuickItem* button : buttons) {
        const QRectF r = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        // Crumbs scrolled out altogether are expected. One that shows in part is the fault looked
        // for, and the next check finds it by its left edge.
        if (!r.intersects(shown)) continue;
        EXPECT_GE(r.left(), shown.left() - 0.5)
            << button->property("title").toString().toStdString() << " is cut at the trail's start";
        EXPECT_LE(r.right(), shown.right() + 0.5);
        whole << button->property("title").toString();
    }
    // last() needs at least one element, so the list must not be empty here.
    ASSERT_FALSE(whole.isEmpty());
    // The folder being shown is the one that has to stay in view, so the trail gives up its
    // beginning and not its end.
    EXPECT_EQ(whole.last(), "data");

    QQuickItem* strip = findItem(root, "filterStrip");
    ASSERT_TRUE(strip);
    ASSERT_TRUE(strip->property("scrolls").toBool()) << "the chips are wider than the window";
    // The attached scroll bar may not be readable under this name. The cast then gives null and
    // the bar is sought among the strip's children.
    QObject* bar = qvariant_cast<QObject*>(strip->property("ScrollBar.horizontal"));
    if (!bar)
        for (QQuickItem* child : strip->childItems())
            if (child->inherits("QQuickScrollBar")) bar = child;
    ASSERT_TRUE(bar);
    EXPECT_TRUE(qobject_cast<QQuickItem*>(bar)->isVisible());
    const QPointF over = strip->mapToScene(QPointF(strip->width() / 2, strip->height() / 2));
    // One notch of an ordinary wheel: 120 is the unit for 15 degrees, and a negative y turns it
    // towards the user. There is no sideways part, so contentX moves only if the strip turns up
    // and down into left and right.
    QWheelEvent down(over, h.window()->mapToGlobal(over.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(h.window(), &down);
    h.settle();
    EXPECT_GT(strip->property("contentX").toDouble(), 0) << "a turn of the wheel scrolls the chips";
}

// What a move to the Trash frees, asked with the browser's own clicks and keys: nothing while a
// file's other name stays, its blocks once that other name is in the Trash, and what ten folders
// hold. Each move is followed by the scan: its header's files and bytes, its kinds, and the
// same-size candidates, where the name that stays takes the place of the one that went.
TEST(StorageBrowserView, TrashPromptsCountTheTrashAndTheScanFollows) {
    StorageFixture f;
    f.file("a/x.bin", 2'000'000);
    f.folder("b");
    ASSERT_EQ(::link(f.bytes("a/x.bin").c_str(), f.bytes("b/y.bin").c_str()), 0);
    f.file("c/copy.bin", 2'000'000);
    qint64 tenBytes = 0;
    for (int i = 0; i < 10; ++i) {
        // Each file is 4096 bytes longer than the last, so no two are equally long and they add no
        // group of same-size files.
        f.file(QString("ten/f%1/doc.txt").arg(i), 30'000 + i * 4096);
        tenBytes += f.allocated(QString("ten/f%1/doc.txt").arg(i));
    }
    f.file("small/one.txt", 10'000);
    f.file("small/two.txt", 14'000);
    const qint64 big = f.allocated("a/x.bin");
    const qint64 smallBytes = f.allocated("small/one.txt") + f.allocated("small/two.txt");
    ScannerRun s;
    s.run(f.path());
    // Three names have this size but the group has two entries, because the hard-linked pair is
    // one file.
    ASSERT_EQ(s.scanner.stats().sizeGroups.value(big).size(), 2);

    QmlHarness h;
    QQuickItem* root = h.load(kDocument, {1100, 700});
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    StorageBrowser* b = browserOf(root);
    // Opens the folder, ticks each of `names`, then asks with Ctrl+Delete.
    const auto ask = [&](const QString& folder, const QStringList& names) -> QString {
        b->show(BrowserLocation::ofFolder(f.path(folder)));
        EXPECT_TRUE(Wait::until([&] { return !b->loading(); }));
        h.settle();
        for (const QString& n : names) {
            QQuickItem* row = findItem(root, ("browserRow:" + n).toUtf8().constData());
            EXPECT_TRUE(row) << n.toStdString();
            // Returns an empty text when a row is missing, so the caller's check fails without a
            // null row being clicked. ASSERT_ cannot be used in a lambda that returns a value.
            if (!row) return {};
            clickItem(h, findItem(row, "browserRowBox"));
        }
        // A tick that missed would make the prompt count other files, so the number is checked
        // before asking.
        EXPECT_EQ(b->selectionCount(), names.size());
        // The keys go to the list, wherever the last answer left the focus.
        root->forceActiveFocus();
        QTest::keyClick(h.window(), Qt::Key_Delete, Qt::ControlModifier);
        h.settle();
        // An empty text means that no prompt opened, and no startsWith below can match it.
        return b->trashPromptOpen() ? b->trashPromptText() : QString();
    };
    // Button 0 confirms the move and button 1 cancels it.
    const auto answer = [&](int button) {
        QQuickItem* choice =
            findItem(h.window()->contentItem(), ("sheetButton" + QByteArray::number(button)).constData());
        ASSERT_TRUE(choice);
        clickItem(h, choice);
    };
    const auto frees = [](qint64 bytes) {
        return "This frees about " + Fmt::bytes(double(bytes), 1) + " once";
    };

    // b/y.bin still holds the blocks, so emptying the Trash would give nothing back.
    EXPECT_TRUE(ask("a", {"x.bin"}).startsWith(frees(0)));
    answer(0);
    ASSERT_TRUE(Wait::until([&] { return !there(f.path("a/x.bin")); }));
    // The pair that is left is still a pair to compare: the name that stays and the copy.
    ASSERT_TRUE(
        Wait::until([&] { return !s.scanner.stats().sizeGroups.value(big).contains(f.path("a/x.bin")); }));
    QStringList pair = s.scanner.stats().sizeGroups.value(big);
    pair.sort();
    EXPECT_EQ(pair, QStringList({f.path("b/y.bin"), f.path("c/copy.bin")}));
    // The candidates share just a size; this run decides whether they are duplicates. The one
    // group of two shows that the name that stayed can stand in for the one that went.
    const QList<DuplicateGroup> found = DuplicateSearch::run(s.scanner.stats().sizeGroups, {});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].paths.size(), 2);

    // Its first name is in the Trash now: emptying it after this move frees the file.
    const QString second = ask("b", {"y.bin"});
    EXPECT_TRUE(second.startsWith(frees(big))) << second.toStdString() << b->selectionCount();
    // Cancelled, so y.bin stays, and the scan's numbers are not changed by this question.
    answer(1);
    EXPECT_TRUE(there(f.path("b/y.bin")));

    QStringList folders;
    for (int i = 0; i < 10; ++i)
        folders << QString("f%1").arg(i);
    // The rows of the ten folders show no size of their own, so the sum has to come from the files
    // inside them.
    const QString ten = ask("ten", folders);
    EXPECT_TRUE(ten.startsWith(frees(tenBytes))) << ten.toStdString() << b->selectionCount();
    answer(1);

    // Two small files: the header and the documents' row lose them.
    const qint64 files = s.scanner.stats().fileCount, bytes = s.scanner.root().size();
    // A copy taken before the move, like the totals above it, so that it keeps the old values once
    // the scan is updated.
    const ScanStats::Sum docs = s.scanner.stats().categories.value(FileCategory::document);
    EXPECT_TRUE(ask("small", {"one.txt", "two.txt"}).startsWith(frees(smallBytes)));
    answer(0);
    // The scan learns of the move after the files have gone, so its count is waited for. The sizes
    // that follow are read once it is right.
    ASSERT_TRUE(Wait::until([&] { return s.scanner.stats().fileCount == files - 2; }));
    // The header's size and the statistics' total are kept in two places, so both are compared
    // with the same expected number.
    EXPECT_EQ(s.scanner.root().size(), bytes - smallBytes);
    EXPECT_EQ(s.scanner.stats().totalSize, bytes - smallBytes);
    const ScanStats::Sum after = s.scanner.stats().categories.value(FileCategory::document);
    EXPECT_EQ(after.count, docs.count - 2);
    EXPECT_EQ(after.size, docs.size - smallBytes);
    // The folder itself was not moved, but the scan must not list its two files any more.
    EXPECT_FALSE(childNamed(s.scanner.root(), "small").childCount() > 0);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// A search's title is whole whenever the bar has room for it: "All Documents" and every other
// kind, whatever fraction of a pixel its text is wide.
TEST(StorageBrowserView, SearchTitlesAreWholeWithRoomToSpare) {
    StorageFixture f;
    f.file("report.pdf", 1000);
    QmlHarness h;
    QQuickItem* root = h.load(kDocument, {1100, 600});
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    StorageBrowser* b = browserOf(root);
    // One document is all there is, so searches for other kinds can come up empty; their titles
    // have to read whole just the same.
    for (FileCategory c : FileCategories::allCases()) {
        SCOPED_TRACE(FileCategories::rawValue(c).toStdString());
        b->show(BrowserLocation::ofSearch(QUrl::fromLocalFile(f.path()), StorageFilterSpec::ofCategory(c)));
        ASSERT_TRUE(Wait::until([&] { return !b->loading(); }));
        h.settle();
        // Looked up again in each round, so a title item that the view replaced is not used.
        QQuickItem* title = findItem(root, "locationTitle");
        ASSERT_TRUE(title);
        // Once the bar has laid out the new title.
        const QString expected = "All " + FileCategories::rawValue(c);
        // Text and elision are tested together, since for a moment after the change the new text
        // may still be laid out in the old width.
        EXPECT_TRUE(Wait::until([&] {
            return title->property("text").toString() == expected && !title->property("truncated").toBool();
        })) << title->property("text").toString().toStdString()
            << " " << title->width();
    }
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}
