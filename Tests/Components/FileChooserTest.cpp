// The chooser drawn inside the window, driven with real clicks and keys over a folder that holds
// a subfolder, files of two kinds and a file whose name is not UTF-8: what comes back is the
// file system's own path, whatever the row shows.
#include "Views/Components/FileChooser.h"
#include "Core/Base/FileName.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Components/Sheets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>

namespace {
const QByteArray kOddName = "caf\xe9.json"; // Latin-1, not UTF-8

struct Fixture {
    QTemporaryDir dir;
    QmlHarness h;
    QQuickWindow* w = nullptr;
    std::optional<QStringList> answer;

    Fixture() {
        QDir(dir.path()).mkdir("sub");
        for (const char* name : {"b.json", "a.json", "notes.txt", "sub/inner.json"})
            writeFixture(dir.filePath(name));
        const QByteArray odd = QFile::encodeName(dir.path()) + '/' + kOddName;
        ::close(::open(odd.constData(), O_CREAT | O_WRONLY, 0644));
        h.load("import QtQuick\nItem {}", {700, 560});
        w = h.window();
        Sheets::setHost(w);
        FileChooser::shared().setPortalAllowed(false);
    }
    ~Fixture() { Sheets::setHost(nullptr); }

    void ask(FileRequest::Kind kind) {
        FileRequest r;
        r.kind = kind;
        r.title = "Pick";
        r.folder = dir.path();
        r.patterns = {"*.json"};
        if (kind == FileRequest::Kind::save) r.name = "out.json";
        answer.reset();
        FileChooser::shared().choose(r, w, [this](const QStringList& paths) { answer = paths; });
        h.settle();
    }
    QList<QQuickItem*> rows() { return itemsNamed(w->contentItem(), "chooserRow"); }
    QQuickItem* row(const QString& shown) {
        for (QQuickItem* r : rows())
            if (r->property("modelData").toMap().value("name").toString() == shown) return r;
        return nullptr;
    }
    QString shownNames() {
        QStringList out;
        for (QQuickItem* r : rows())
            out << r->property("modelData").toMap().value("name").toString();
        return out.join(',');
    }
    void click(QQuickItem* item) { clickItem(h, item); }
    void doubleClick(QQuickItem* item) {
        QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier,
                           item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        h.settle();
    }
    bool sheetOpen() { return findItem(w->contentItem(), "fileChooserSheet") != nullptr; }
};
} // namespace

TEST(FileChooser, ListsTheFolderAndAnswersWithTheFilesOwnBytes) {
    Fixture f;
    f.ask(FileRequest::Kind::openFile);
    ASSERT_TRUE(f.sheetOpen()) << f.h.warnings().join('\n').toStdString();
    // Folders first; only the files the pattern lets through; a name that is not UTF-8 shows
    // its bad byte as its hex escape.
    EXPECT_EQ(f.shownNames(), QStringLiteral("sub,a.json,b.json,caf\\xE9.json"));

    f.click(f.row(QStringLiteral("caf\\xE9.json")));
    QTest::keyClick(f.w, Qt::Key_Return);
    ASSERT_TRUE(Wait::until([&] { return f.answer.has_value(); }));
    ASSERT_EQ(f.answer->size(), 1);
    EXPECT_EQ(FileName::toBytes(f.answer->first()), QFile::encodeName(f.dir.path()) + '/' + kOddName);
    EXPECT_TRUE(Wait::until([&] { return !f.sheetOpen(); }));
    EXPECT_TRUE(f.h.warnings().isEmpty()) << f.h.warnings().join('\n').toStdString();
}

TEST(FileChooser, ArrowsAndReturnOpenFoldersAndFiles) {
    struct Case {
        FileRequest::Kind kind;
        QList<int> keys;
        QString expected; // under the fixture's folder
    };
    const QList<Case> cases = {
        {FileRequest::Kind::openFile, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "a.json"},
        {FileRequest::Kind::openFile,
         {Qt::Key_Down, Qt::Key_Return, Qt::Key_Down, Qt::Key_Return},
         "sub/inner.json"},
        {FileRequest::Kind::openFile,
         {Qt::Key_Down, Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
          Qt::Key_Return},
         "b.json"},
        {FileRequest::Kind::openFiles,
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Space, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return},
         "a.json,b.json"},
        // Return or Right opens a folder, Left goes back up; choosing is the sheet's button,
        // reached by Tab from the rows (cancel, then choose).
        {FileRequest::Kind::folder,
         {Qt::Key_Down, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space},
         "sub"},
        {FileRequest::Kind::folder,
         {Qt::Key_Down, Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Tab,
          Qt::Key_Return},
         "sub"},
        {FileRequest::Kind::openFiles,
         {Qt::Key_Down, Qt::Key_Return, Qt::Key_Down, Qt::Key_Space, Qt::Key_Return},
         "sub/inner.json"},
        // Tab walks the whole sheet and comes back to the rows (cancel, open, up, rows).
        {FileRequest::Kind::openFile,
         {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
         "a.json"},
        // A save starts on its name; Shift+Tab reaches the rows to pick the folder it goes in,
        // and the typed name is what is saved there.
        {FileRequest::Kind::save,
         {Qt::Key_Backtab, Qt::Key_Down, Qt::Key_Return, Qt::Key_Return},
         "sub/out.json"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.ask(c.kind);
        for (int key : c.keys) {
            QTest::keyClick(f.w, Qt::Key(key));
            f.h.settle();
        }
        ASSERT_TRUE(Wait::until([&] { return f.answer.has_value(); })) << c.expected.toStdString();
        QStringList expected;
        for (const QString& name : c.expected.split(','))
            expected << f.dir.filePath(name);
        EXPECT_EQ(*f.answer, expected);
    }
}

TEST(FileChooser, SeveralFilesAreTickedOneClickEach) {
    Fixture f;
    f.ask(FileRequest::Kind::openFiles);
    f.click(f.row("a.json"));
    f.click(f.row("b.json"));
    f.click(f.row("sub"));    // a folder is no file to open: the ticks stay
    f.click(f.row("b.json")); // a second click unticks
    f.click(f.row("b.json"));
    clickItem(f.h, findItem(f.w->contentItem(), "sheetButton0"));
    ASSERT_TRUE(Wait::until([&] { return f.answer.has_value(); })) << f.h.warnings().join('\n').toStdString();
    EXPECT_EQ(*f.answer, (QStringList{f.dir.filePath("a.json"), f.dir.filePath("b.json")}));
}

TEST(FileChooser, FolderIsEnteredAndLeftAndChosen) {
    Fixture f;
    f.ask(FileRequest::Kind::folder);
    EXPECT_EQ(f.shownNames(), "sub") << "choosing a folder lists folders only";
    f.doubleClick(f.row("sub"));
    EXPECT_EQ(f.shownNames(), "");
    clickItem(f.h, findItem(f.w->contentItem(), "chooserUp"));
    EXPECT_EQ(f.shownNames(), "sub");
    f.doubleClick(f.row("sub"));
    QTest::keyClick(f.w, Qt::Key_Return);
    ASSERT_TRUE(Wait::until([&] { return f.answer.has_value(); }));
    EXPECT_EQ(*f.answer, QStringList{f.dir.filePath("sub")});
}

TEST(FileChooser, SaveTakesOneNameInTheFolderAndEscapeCancels) {
    struct Case {
        const char* typed;
        bool answers;
        int returns = 1; // a file that is there is replaced on the second Return only
    };
    for (const Case c : {Case{"out.json", true}, Case{"a.json", true, 2}, Case{"../escape.json", false},
                         Case{"sub", false}, Case{"", false}}) {
        Fixture f;
        f.ask(FileRequest::Kind::save);
        auto* name = findItem(f.w->contentItem(), "chooserName");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->property("text").toString(), "out.json") << "the suggested name";
        f.click(name);
        QTest::keyClick(f.w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.w, Qt::Key_Backspace);
        for (const char ch : QByteArray(c.typed))
            QTest::keyClick(f.w, ch);
        for (int i = 0; i < c.returns; ++i) {
            EXPECT_FALSE(f.answer.has_value()) << c.typed << ": answered before Return " << i + 1;
            QTest::keyClick(f.w, Qt::Key_Return);
            f.h.settle();
        }
        if (c.answers) {
            ASSERT_TRUE(Wait::until([&] { return f.answer.has_value(); }));
            EXPECT_EQ(*f.answer, QStringList{f.dir.filePath(c.typed)});
            continue;
        }
        EXPECT_FALSE(f.answer.has_value()) << c.typed << ": a name that leaves the folder is not taken";
        EXPECT_TRUE(f.sheetOpen());
        QTest::keyClick(f.w, Qt::Key_Escape);
        ASSERT_TRUE(Wait::until([&] { return f.answer.has_value(); }));
        EXPECT_TRUE(f.answer->isEmpty());
    }
}

// A save opens with the keyboard on its name: typing goes there at once, no click first.
TEST(FileChooser, SaveOpensOnItsName) {
    Fixture f;
    f.ask(FileRequest::Kind::save);
    auto* name = findItem(f.w->contentItem(), "chooserName");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->hasActiveFocus());
    QTest::keyClick(f.w, Qt::Key_A, Qt::ControlModifier);
    for (const char ch : QByteArray("typed.json"))
        QTest::keyClick(f.w, ch);
    QTest::keyClick(f.w, Qt::Key_Return);
    ASSERT_TRUE(Wait::until([&] { return f.answer.has_value(); }));
    EXPECT_EQ(*f.answer, QStringList{f.dir.filePath("typed.json")});
}
