// One table of hostile names through every screen and hand-off that shows or passes a name:
// the text each draws, the URIs and clipboard bytes handed to the desktop, the members of an
// archive, the photos found and moved, and no file read (its access time kept) to draw its icon.
#include "Tests/Support/HostileNames.h"
#include "Core/Base/FileName.h"
#include "Core/FileTools/ArchiveTool.h"
#include "Core/Storage/BrowserRecords.h"
#include "Core/Storage/StorageActions.h"
#include "Core/Storage/StorageBrowser.h"
#include "Core/Storage/TrashPaths.h"
#include "Platform/Kernel/FolderReader.h"
#include "StorageFixture.h"
#include "Tests/FileTools/ArchiveFixtures.h"
#include "Tests/FileTools/PhotoFixtures.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Components/Sheets.h"
#include "Views/FileTools/FileToolActions.h"
#include "Views/FileTools/SimilarPhotoFinder.h"
#include "Views/Processes/IconCache.h"
#include "Views/Storage/BrowserDesk.h"
#include "Views/Storage/NodeActions.h"
#include "Views/Storage/QuickLook.h"
#include "Views/Style/FileImages.h"
#include "Views/Style/FileNames.h"

#include <QBuffer>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <archive.h>
#include <archive_entry.h>
#include <ftw.h>
#include <set>
#include <sys/stat.h>

namespace {
// What a person could be misled by in a line of text: line breaks, controls, reordering marks.
bool misleads(const QString& shown) {
    for (const char32_t u : shown.toUcs4()) {
        const QChar::Category k = QChar::category(u);
        if (k == QChar::Other_Control || k == QChar::Other_Format || k == QChar::Separator_Line ||
            k == QChar::Separator_Paragraph || k == QChar::Other_Surrogate || u == 0xFFFD)
            return true;
    }
    return shown.trimmed() != shown || shown.isEmpty();
}

// Qt cannot remove what it cannot name: the fixtures' names that are not UTF-8 go by their bytes.
void removeTree(const QByteArray& top) {
    ::nftw(
        top.constData(), [](const char* p, const struct stat*, int, FTW*) { return ::remove(p), 0; }, 16,
        FTW_DEPTH | FTW_PHYS);
}

QByteArray uriOf(const QByteArray& path) {
    return "file://" + path.toPercentEncoding("/");
}

class HostileTree : public ::testing::Test {
protected:
    void SetUp() override {
        top = FileName::toBytes(f.path("tree"));
        ::mkdir(top.constData(), 0755);
        const QByteArray jpeg = jpegBytes(7, {320, 240});
        for (const HostileName& n : hostileNames()) {
            ASSERT_TRUE(writeHostile(top, n.rel, jpeg)) << n.label;
            paths << FileName::fromBytes(top + '/' + n.rel);
        }
    }
    void TearDown() override {
        StorageActions::shared().setConfirmer({});
        removeTree(FileName::toBytes(f.path()));
        removeTree(FileName::toBytes(TrashPaths::homeTrashFiles().section(QLatin1Char('/'), 0, -2)));
    }
    StorageFixture f;
    QByteArray top;
    QStringList paths; // in the table's order
};
} // namespace

TEST_F(HostileTree, SimilarPhotosListsEveryPhotoByItsBytesShowsItHonestlyAndTrashesIt) {
    SimilarPhotoFinder finder;
    finder.setFolder(FileName::fromBytes(top));
    finder.scan();
    ASSERT_TRUE(Wait::until([&] { return finder.scanned(); }, 30000));
    ASSERT_EQ(finder.groups().size(), 1);
    std::set<QByteArray> listed;
    for (const QVariant& v : finder.groups()[0].toList()) {
        const QVariantMap m = v.toMap();
        const QString path = m["path"].toString();
        listed.insert(FileName::toBytes(path));
        EXPECT_EQ(m["name"].toString(), FileName::displayLast(path));
        EXPECT_FALSE(misleads(m["name"].toString())) << m["name"].toString().toStdString();
        EXPECT_GT(m["size"].toDouble(), 0);
    }
    std::set<QByteArray> expected;
    for (const QString& p : paths)
        expected.insert(FileName::toBytes(p));
    EXPECT_EQ(listed, expected);

    // The screen draws each name as the helper gives it, one line each.
    QmlHarness qml;
    QQuickItem* root = qml.loadUrl(ModuleFiles::url("FileTools/SimilarPhotosView"), {1400, 900});
    ASSERT_TRUE(root) << qml.warnings().join('\n').toStdString();
    auto* screen = root->property("finder").value<SimilarPhotoFinder*>();
    ASSERT_TRUE(screen);
    screen->setFolder(FileName::fromBytes(top));
    screen->scan();
    ASSERT_TRUE(Wait::until([&] { return screen->scanned(); }, 30000));
    qml.settle();
    QStringList drawn, wanted;
    for (QQuickItem* t : itemsNamed(root, "photoName"))
        drawn << t->property("text").toString();
    for (const QString& p : paths)
        wanted << FileName::displayLast(p);
    drawn.sort();
    wanted.sort();
    EXPECT_EQ(drawn, wanted);

    QList<StorageActions::Alert> asked;
    StorageActions::shared().setConfirmer(StorageActions::answering([&asked](const StorageActions::Alert& a) {
        asked << a;
        return 0;
    }));
    const QList<HostileName> names = hostileNames();
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].label);
        asked.clear();
        // The last two go together: the prompt counts them.
        const QStringList batch = i == names.size() - 2 ? paths.mid(i) : QStringList{paths[i]};
        finder.trash(batch);
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked[0].title, batch.size() == 1
                                      ? "Move “" + FileName::displayLast(batch[0]) + "” to the Trash?"
                                      : QStringLiteral("Move 2 items to the Trash?"));
        EXPECT_FALSE(misleads(asked[0].title));
        struct stat st {};
        for (const QString& p : batch)
            EXPECT_NE(::lstat(FileName::toBytes(p).constData(), &st), 0) << "still in place";
        if (batch.size() > 1) break;
    }
    int inTrash = 0;
    Platform::FolderReader trash;
    ASSERT_TRUE(trash.open(FileName::toStd(TrashPaths::homeTrashFiles())));
    const char* name = nullptr;
    Platform::EntryStatus st;
    for (bool known = false; trash.next(name, st, known);)
        ++inTrash;
    EXPECT_EQ(inTrash, names.size());
}

TEST_F(HostileTree, QuickLookTitlesAndPlacesThroughTheHelperAndKeepsEveryPreview) {
    QmlHarness h;
    FileImages::install(h.engine());
    QQuickItem* root =
        h.load("import QtQuick\nimport Rurodida\nItem { property var win: QuickLookWindow {} }");
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    auto* win = qvariant_cast<QQuickWindow*>(root->property("win"));
    ASSERT_TRUE(win);
    const QList<HostileName> names = hostileNames();
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].label);
        ASSERT_TRUE(QuickLook::shared().show({paths[i]}));
        ASSERT_TRUE(Wait::until([&] { return QuickLook::shared().mode() == "image"; }, 5000))
            << "the picture keeps its preview";
        h.settle();
        EXPECT_EQ(win->title(), FileName::display(FileName::fromBytes(lastName(names[i].rel))));
        EXPECT_FALSE(misleads(win->title()));
        // The picture is asked for by its bytes and found.
        const QString source = FileNames().imageSource(paths[i]);
        ASSERT_TRUE(source.startsWith("image://file/"));
        EXPECT_FALSE(
            FileImages::read(FileName::fromBytes(QByteArray::fromPercentEncoding(source.mid(13).toLatin1())),
                             {64, 64})
                .isNull());
        QuickLook::shared().imageFailed(); // the card, to read its lines
        h.settle();
        QQuickItem* where = findItem(win->contentItem(), "quickLookFact_path");
        ASSERT_TRUE(where);
        EXPECT_EQ(where->property("text").toString(), "Where: " + FileName::displayPath(paths[i]));
        EXPECT_FALSE(misleads(where->property("text").toString()));
    }
    QuickLook::shared().close();
}

TEST_F(HostileTree, CompressKeepsEveryMemberByItsBytesAndExtractReportsHonestly) {
    const QString zip = f.path("tree.zip");
    const ArchiveTool::Result made = ArchiveTool::compress({FileName::fromBytes(top)}, zip);
    ASSERT_TRUE(made.error.isEmpty()) << made.error.toStdString();
    std::set<QByteArray> members;
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    ASSERT_EQ(archive_read_open_filename(a, FileName::toBytes(zip).constData(), 65536), ARCHIVE_OK);
    archive_entry* e = nullptr;
    while (archive_read_next_header(a, &e) == ARCHIVE_OK)
        if (archive_entry_filetype(e) == AE_IFREG) members.insert(archive_entry_pathname(e));
    archive_read_free(a);
    std::set<QByteArray> expected;
    for (const HostileName& n : hostileNames())
        expected.insert("tree/" + n.rel);
    EXPECT_EQ(members, expected);
    // Each entry says for itself whether its name is UTF-8: the one that is not takes the mark
    // from none of the others. A name not composed goes unmarked, or a reader would compose it
    // into its twin's.
    const std::optional<QByteArray> bytes = bytesAt(FileName::toBytes(zip));
    ASSERT_TRUE(bytes);
    QHash<QByteArray, bool> markedUtf8;
    for (qsizetype at = 0;
         (at = bytes->indexOf(QByteArray("PK\x01\x02", 4), at)) >= 0 && at + 46 <= bytes->size(); ++at) {
        const auto u16 = [&](qsizetype off) {
            return uint(uchar(bytes->at(at + off))) | uint(uchar(bytes->at(at + off + 1))) << 8;
        };
        markedUtf8.insert(bytes->mid(at + 46, qsizetype(u16(28))), (u16(8) & 0x800) != 0);
    }
    for (const HostileName& n : hostileNames()) {
        SCOPED_TRACE(n.label);
        const QByteArray member = "tree/" + n.rel;
        ASSERT_TRUE(markedUtf8.contains(member));
        const bool ascii = std::all_of(member.begin(), member.end(), [](char c) { return uchar(c) < 0x80; });
        const QString text = QString::fromUtf8(member);
        if (!ascii)
            EXPECT_EQ(markedUtf8.value(member), FileName::isValidUtf8(member.toStdString()) &&
                                                    text.normalized(QString::NormalizationForm_C) == text);
    }

    // Back out of the archive: every file there again, byte for byte.
    FileToolActions actions;
    QDir().mkpath(f.path("out"));
    const ArchiveTool::Result back = ArchiveTool::extract(zip, f.path("out"));
    ASSERT_TRUE(back.error.isEmpty()) << back.error.toStdString();
    for (const HostileName& n : hostileNames()) {
        struct stat st {};
        EXPECT_EQ(::lstat((FileName::toBytes(back.path) + "/tree/" + n.rel).constData(), &st), 0) << n.label;
    }

    // An archive of hostile entries, one of them refused: the report shows each name honestly.
    const QString tar = FileName::fromBytes(top + "/odd\xe2\x80\xae"
                                                  "rat.tar");
    ASSERT_TRUE(writeArchive(FileName::toBytes(tar), false,
                             {"../evil\xe2\x80\xaetxt.exe", "../two\nlines", "../bad\xff", "fine.txt"}));
    actions.extract(tar);
    EXPECT_FALSE(actions.failed()) << actions.message().toStdString();
    const QString message = actions.message();
    EXPECT_FALSE(misleads(message)) << message.toStdString();
    for (const char* shown : {"../evil\\u202Etxt.exe", "../two\\nlines", "../bad\\xFF"})
        EXPECT_TRUE(message.contains(QString::fromUtf8(shown))) << message.toStdString();
    EXPECT_TRUE(message.startsWith("Extracted into “" + FileName::displayLast(actions.output()) + "”."))
        << message.toStdString();
}

TEST_F(HostileTree, CopyPathHandsOutTheExactBytesAsURIsAndText) {
    BrowserDesk desk;
    QClipboard* c = QGuiApplication::clipboard();
    for (const QString& p : paths) {
        desk.copyPaths({p});
        const QMimeData* d = c->mimeData();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->data("text/uri-list"), uriOf(FileName::toBytes(p)) + "\r\n");
        EXPECT_EQ(d->data("text/plain"), FileName::toBytes(p));
    }
    EXPECT_TRUE(uriOf(FileName::toBytes(paths[4])).endsWith("/bad%FFname.jpg"));

    desk.copyPaths(paths);
    const QMimeData* d = c->mimeData();
    ASSERT_TRUE(d);
    QList<QByteArray> uris = d->data("text/uri-list").split('\n');
    ASSERT_EQ(uris.takeLast(), "");
    ASSERT_EQ(uris.size(), paths.size());
    for (int i = 0; i < paths.size(); ++i)
        EXPECT_EQ(uris[i], uriOf(FileName::toBytes(paths[i])) + "\r");
    // As text: one line a path, a newline inside a name written so it cannot read as two.
    const QList<QByteArray> lines = d->data("text/plain").split('\n');
    ASSERT_EQ(lines.size(), paths.size());
    EXPECT_EQ(lines[1], "$'" + top + "/two\\nlines.jpg'");
    EXPECT_EQ(lines[4], "$'" + top + "/bad\\xFFname.jpg'");
    EXPECT_EQ(lines[7], top + "/-rf.jpg");
    EXPECT_EQ(lines[8], "$'" + top + "/   '");
    EXPECT_EQ(lines[9], "$'" + top + "/nel\\xC2\\x85.jpg'");
    EXPECT_EQ(lines[10], "$'" + top + "/ls\\xE2\\x80\\xA8.jpg'");
    EXPECT_EQ(lines[13], "$'" + top + "/space.jpg '");
    // Nor does a reader that also breaks lines at U+0085, U+2028 or U+2029.
    static const QRegularExpression anyBreak(
        QString::fromUtf8("\r\n|[\n\r\x0b\x0c\x1c-\x1e\u0085\u2028\u2029]"));
    EXPECT_EQ(QString::fromUtf8(d->data("text/plain")).split(anyBreak).size(), paths.size());
    EXPECT_FALSE(d->data("text/plain").contains("\xe2\x80\xae")) << "no reordering mark raw";
    // A shell reads each quoted line back as the path's bytes, in a locale that is not UTF-8 too.
    for (int i = 0; i < paths.size(); ++i) {
        if (!lines[i].startsWith("$'")) continue;
        SCOPED_TRACE(hostileNames()[i].label);
        QProcess sh;
        QProcessEnvironment env;
        env.insert("LC_ALL", "C");
        sh.setProcessEnvironment(env);
        sh.start("/bin/bash", {"-c", "printf %s " + QString::fromUtf8(lines[i])});
        ASSERT_TRUE(sh.waitForFinished(10000));
        EXPECT_EQ(sh.readAllStandardOutput(), FileName::toBytes(paths[i]));
    }
}

// A stand-in file manager on a private session bus, logging what it is asked to show.
class FileManagerStandIn : public QDBusVirtualObject {
public:
    QStringList shown;
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
        if (m.interface() != "org.freedesktop.FileManager1" || m.member() != "ShowItems") return false;
        shown << m.arguments().value(0).toStringList();
        c.send(m.createReply());
        return true;
    }
};

TEST_F(HostileTree, RevealHandsTheFileManagerURIsOfTheBytes) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no private bus: dbus-daemon did not start";
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    QDBusConnection fm = QDBusConnection::connectToBus(bus.address, "hostile-file-manager");
    ASSERT_TRUE(fm.isConnected());
    FileManagerStandIn standIn;
    ASSERT_TRUE(fm.registerVirtualObject("/org/freedesktop/FileManager1", &standIn));
    ASSERT_TRUE(fm.registerService("org.freedesktop.FileManager1"));

    QStringList expected;
    for (const QString& p : paths)
        expected << QString::fromLatin1(uriOf(FileName::toBytes(p)));
    NodeActions node;
    for (const QString& p : paths)
        node.reveal(p);
    ASSERT_TRUE(Wait::until([&] { return standIn.shown.size() >= paths.size(); }));
    EXPECT_EQ(standIn.shown, expected);
    standIn.shown.clear();
    StorageBrowser browser;
    browser.reveal(paths);
    ASSERT_TRUE(Wait::until([&] { return standIn.shown.size() >= paths.size(); }));
    EXPECT_EQ(standIn.shown, expected);
    EXPECT_TRUE(standIn.shown[4].endsWith("/bad%FFname.jpg"));
    QDBusConnection::disconnectFromBus("hostile-file-manager");
}

// On a desktop with nothing to open a file and no file manager: Open says which file nothing
// opened and where it is, and Reveal names every file it was asked to show, all through the helper.
TEST_F(HostileTree, OpenAndRevealWithNothingToHandToSayWhatWasAsked) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no private bus: dbus-daemon did not start";
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8()); // no file manager answers on it
    QmlHarness h;
    ASSERT_TRUE(h.load("import QtQuick\nItem {}", {900, 700}));
    Sheets::setHost(h.window());
    // The alert shown next: its title and message, then it is answered with Escape.
    const auto alert = [&h]() -> std::pair<QString, QString> {
        QQuickItem* sheet = nullptr;
        if (!Wait::until(
                [&] { return (sheet = findItem(h.window()->contentItem(), "alertSheet")) != nullptr; }, 8000))
            return {};
        h.settle();
        const std::pair<QString, QString> out{findItem(sheet, "sheetTitle")->property("text").toString(),
                                              findItem(sheet, "sheetMessage")->property("text").toString()};
        QTest::keyClick(h.window(), Qt::Key_Escape);
        Wait::until([&] { return findItem(h.window()->contentItem(), "alertSheet") == nullptr; }, 8000);
        return out;
    };
    BrowserDesk desk;
    NodeActions node; // Largest Files' and the charts' menus
    const QList<HostileName> names = hostileNames();
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].label);
        for (const bool fromNode : {false, true}) {
            if (fromNode)
                node.open(paths[i]);
            else
                desk.open({paths[i]});
            const auto [title, message] = alert();
            EXPECT_EQ(title, "No application here opens “" + FileName::displayLast(paths[i]) + "”.")
                << fromNode;
            EXPECT_EQ(message, "Nothing on this desktop is set to open this kind of file. It is at " +
                                   FileName::displayPath(paths[i]) + ".");
            EXPECT_FALSE(misleads(title) || misleads(message))
                << title.toStdString() << message.toStdString();
        }
    }
    // Two files of one folder: one alert, naming both.
    StorageBrowser browser;
    browser.reveal({paths[1], paths[3]});
    const auto [title, message] = alert();
    EXPECT_EQ(title, "No file manager could show “" + FileName::displayLast(paths[1]) + "” and “" +
                         FileName::displayLast(paths[3]) + "”.");
    EXPECT_EQ(message, "Nothing on this desktop answers for showing files or opening folders. They are in " +
                           FileName::displayPath(FileName::fromBytes(top)) + ".");
    Sheets::setHost(nullptr);
}

// Listing, measuring and drawing icons for a tree leaves every access time as it was. The
// access times are set older than the modification times, which the kernel's relatime rule
// would update on any read.
TEST(AccessTimes, ListingsAndIconsReadNoFile) {
    StorageFixture f;
    const QByteArray top = FileName::toBytes(f.path());
    const QByteArray jpeg = jpegBytes(7, {320, 240});
    const QByteArray text = "plain words\n";
    QList<QByteArray> files;
    for (const HostileName& n : hostileNames()) {
        files << top + '/' + n.rel;
        ASSERT_TRUE(writeHostile(top, n.rel, n.rel.endsWith(".jpg") ? jpeg : text));
    }
    files << top + "/old-backup.bin" << top + "/notes";
    ASSERT_TRUE(writeHostile(top, "old-backup.bin", QByteArray(300000, 'b')));
    ASSERT_TRUE(writeHostile(top, "notes", text));
    const timespec times[2] = {{1700000000, 0}, {1710000000, 0}}; // accessed before modified
    for (const QByteArray& p : files)
        ASSERT_EQ(::utimensat(AT_FDCWD, p.constData(), times, AT_SYMLINK_NOFOLLOW), 0);

    const SizeTreeBuilder::Result scan = f.walk(0);
    EXPECT_TRUE(scan.tree);
    StorageBrowser browser;
    browser.show(BrowserLocation::ofFolder(f.path()));
    ASSERT_TRUE(Wait::until([&] { return !browser.loading(); }, 5000));
    IconCache icons;
    int resolved = 0;
    QObject::connect(&icons, &IconCache::resolved, [&] { ++resolved; });
    for (const QByteArray& p : files) {
        icons.request(FileName::fromBytes(p));
        BrowserEntry::stat(FileName::fromBytes(p));
        QuickLook::factsOf(FileName::fromBytes(p));
    }
    ASSERT_TRUE(Wait::until([&] { return resolved >= int(files.size()); }, 10000));
    for (const QByteArray& p : files) {
        struct stat st {};
        ASSERT_EQ(::lstat(p.constData(), &st), 0);
        EXPECT_EQ(st.st_atim.tv_sec, 1700000000) << p.right(40).toStdString();
    }
    removeTree(top);
}

// A folder inside the input that cannot be read fails the archive, and says where; nothing is
// left behind. Run as root, the child gives up root first, so the folder is closed to it too.
TEST(HostileArchive, AFolderThatCannotBeReadFailsTheArchive) {
    StorageFixture f;
    const QByteArray top = FileName::toBytes(f.path("input"));
    ::mkdir(top.constData(), 0755);
    ASSERT_TRUE(writeHostile(top, "bad\xff/kept.txt", "x"));
    ASSERT_TRUE(writeHostile(top, "closed/secret.txt", "x"));
    ASSERT_EQ(::chmod((top + "/closed").constData(), 0700), 0);
    ::chmod(FileName::toBytes(f.path()).constData(), 0777);
    ::chmod(top.constData(), 0755);
    ::chmod((top + "/bad\xff").constData(), 0755);
    ::chmod((top + "/bad\xff/kept.txt").constData(), 0644);
    const bool owner = ::getuid() == 0;
    const std::string result = inChild([&]() -> std::string {
        if (owner) {
            // Root: become nobody, for whom root's closed folder is closed.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) return "skip: cannot become nobody";
        } else {
            ::chmod((top + "/closed").constData(), 0);
        }
        if (::access((top + "/closed").constData(), R_OK | X_OK) == 0)
            return "skip: the folder stays readable";
        const QString zip = FileName::fromBytes(FileName::toBytes(f.path("out.zip")));
        const ArchiveTool::Result r = ArchiveTool::compress({FileName::fromBytes(top)}, zip);
        if (r.error != "A folder in “" + FileName::display(FileName::fromBytes(top)) + "” could not be read.")
            return "error: " + r.error.toStdString();
        struct stat st {};
        if (::lstat(FileName::toBytes(zip).constData(), &st) == 0) return "an archive was left";
        return "ok";
    });
    removeTree(FileName::toBytes(f.path()));
    if (result.rfind("skip:", 0) == 0) GTEST_SKIP() << result;
    EXPECT_EQ(result, "ok");
}
