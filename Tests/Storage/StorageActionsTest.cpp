// The confirm-and-trash with a scripted confirmer and the Trash in the test's own data folder:
// its texts, cancelling, partial failure, refused paths and links.
#include "Core/Storage/StorageActions.h"
#include "Core/Base/Settings.h"
#include "Core/Storage/TrashPaths.h"
#include "StorageFixture.h"

namespace {
// Stands in for the user: it records each alert and gives a fixed answer, the index of the button
// pressed. The confirmer keeps a pointer to this object, so a Script has to stay where it was made
// while its actions are in use.
struct Script {
    QList<StorageActions::Alert> shown;
    int answer = 0;
    StorageActions actions{StorageActions::answering([this](const StorageActions::Alert& a) {
        shown << a;
        // An alert without buttons is only a report, so the scripted answer is for the question
        // alone.
        return a.buttons.isEmpty() ? 0 : answer;
    })};
};

// The result as it arrives; a scripted confirmer answers at once.
template <class Paths>
StorageActions::Result trashed(StorageActions& actions, const Paths& paths, qint64 size) {
    StorageActions::Result result;
    bool done = false;
    // The callback writes to locals of this function, so it must run before trash returns, which
    // the check of done confirms. The template lets the tests pass plain paths or items with their
    // flag.
    actions.trash(paths, size, [&](const StorageActions::Result& r) { result = r, done = true; });
    EXPECT_TRUE(done);
    return result;
}
} // namespace

TEST(StorageActions, ConfirmationTexts) {
    // A stored choice of units would change the sizes in the texts. Without it the default is
    // used, with decimal units: 1500000000 bytes read "1.5 GB".
    Settings::shared().remove("units.storage");
    struct Case {
        QStringList paths;
        qint64 total;
        QString title;
        QString size;
    } cases[] = {
        {{"/Users/x/Clip.mov"}, 1500000000, "Move “Clip.mov” to the Trash?", "1.5 GB"},
        {{"/a", "/b", "/c"}, 150000000000, "Move 3 items to the Trash?", "150 GB"},
        {{}, 999, "Move 0 items to the Trash?", "999 B"},
    };
    for (const Case& c : cases) {
        const StorageActions::Alert a = StorageActions::confirmation(c.paths, c.total);
        EXPECT_EQ(a.title, c.title);
        EXPECT_EQ(a.text, "This frees about " + c.size +
                              " once you empty the Trash. You can restore items from the Trash until then.");
        // The order matters: the answer is an index into this list, so 0 moves the items and 1
        // cancels.
        EXPECT_EQ(a.buttons, (QStringList{"Move to Trash", "Cancel"}));
        EXPECT_EQ(a.style, StorageActions::Alert::warning);
    }
    // Nothing to move: one question, then true with nothing touched.
    Script s;
    EXPECT_TRUE(trashed(s.actions, QStringList{}, 0).ok());
    EXPECT_EQ(s.shown.size(), 1);
}

TEST(StorageActions, CancelTouchesNothing) {
    StorageFixture f;
    f.file("keep.bin", 1000);
    // 1 is the Cancel button and -1 is no button at all. Anything but 0 must count as a refusal.
    for (int answer : {1, -1}) {
        Script s;
        s.answer = answer;
        const StorageActions::Result r = trashed(s.actions, QStringList{f.path("keep.bin")}, 1000);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.moved.isEmpty());
        // Only the question was shown: cancelling is no failure and brings no report.
        EXPECT_EQ(s.shown.size(), 1);
        EXPECT_TRUE(there(f.path("keep.bin")));
    }
    // Without a confirmer nothing is ever confirmed.
    StorageActions none;
    EXPECT_FALSE(trashed(none, QStringList{f.path("keep.bin")}, 1000).ok());
    EXPECT_TRUE(there(f.path("keep.bin")));
}

TEST(StorageActions, SomeFailOneReportAndTheMovedAreListed) {
    StorageFixture f;
    for (const char* n : {"a", "b", "c"})
        f.file(n, 1000);
    // The missing paths stand between the real ones, so a run that stopped at the first failure
    // would leave b and c behind. The real ones are at 0, 2 and 4, hence the i * 2 below.
    const QStringList paths{f.path("a"), f.path("missing1"), f.path("b"), f.path("missing2"), f.path("c")};
    Script s;
    const StorageActions::Result r = trashed(s.actions, paths, 3000);
    // The user's consent and the success of the move are separate: here the first holds and the
    // second does not.
    EXPECT_TRUE(r.confirmed);
    EXPECT_FALSE(r.ok());
    // One question and one report, however many items failed.
    ASSERT_EQ(s.shown.size(), 2);
    EXPECT_EQ(s.shown[1].title, "Some items couldn't be moved to the Trash.");
    EXPECT_EQ(s.shown[1].text, "They may be in use or protected by the system.");
    EXPECT_TRUE(s.shown[1].buttons.isEmpty());
    EXPECT_EQ(r.failed, (QStringList{f.path("missing1"), f.path("missing2")}));
    ASSERT_EQ(r.moved.size(), 3);
    const QString trash = TrashPaths::homeTrashFiles();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.moved[i].path, paths[i * 2]);
        EXPECT_TRUE(r.moved[i].pathInTrash.startsWith(trash + "/")) << r.moved[i].pathInTrash.toStdString();
        EXPECT_TRUE(there(r.moved[i].pathInTrash));
        // Each trashed item has an info file of its own, which records where it came from and is
        // needed to restore it.
        EXPECT_TRUE(there(TrashPaths::infoFileFor(r.moved[i].pathInTrash)));
        EXPECT_FALSE(there(paths[i * 2]));
    }
}

TEST(StorageActions, RefusedPathsAndLinks) {
    StorageFixture f;
    f.file("target.bin", 1000);
    f.file("dir/x.bin", 1000);
    const QString before = QDir::currentPath();
    // With the fixture as the current folder, the relative "target.bin" names a real file, so it
    // is refused for its form and not because it is missing.
    QDir::setCurrent(f.path());
    Script s;
    // In order: a relative path, one with "..", one with ".", a doubled slash, a slash at the end
    // and a missing file. The last is a plain path to a real file and is refused for its false
    // flag alone.
    const QList<StorageActions::Item> refused{
        {"target.bin", true},          {f.path("dir/../target.bin"), true},
        {f.path("dir/./x.bin"), true}, {f.path("dir//x.bin"), true},
        {f.path("dir/"), true},        {f.path("nothing"), true},
        {f.path("target.bin"), false}};
    const StorageActions::Result r = trashed(s.actions, refused, 0);
    // Put back before any ASSERT can leave the test, so that later tests start in the usual
    // folder.
    QDir::setCurrent(before);
    EXPECT_TRUE(r.moved.isEmpty());
    EXPECT_EQ(r.failed.size(), refused.size());
    EXPECT_EQ(s.shown.size(), 2);
    EXPECT_TRUE(there(f.path("target.bin")));
    EXPECT_TRUE(there(f.path("dir/x.bin")));

    // A link goes as the link; what it points at stays.
    const QString link = f.path("link");
    ::symlink(QFile::encodeName(f.path("target.bin")).constData(), QFile::encodeName(link).constData());
    const StorageActions::Result l = trashed(s.actions, QStringList{link}, 0);
    EXPECT_TRUE(l.ok());
    ASSERT_EQ(l.moved.size(), 1);
    EXPECT_FALSE(there(link));
    // isSymLink looks at the entry itself, which shows that the link was moved and not replaced by
    // a copy of its target.
    EXPECT_TRUE(QFileInfo(l.moved[0].pathInTrash).isSymLink());
    EXPECT_TRUE(there(f.path("target.bin")));
}

// The reason a volume kept its items speaks of one item or of several.
TEST(StorageActionsText, NoTrashReasonFollowsTheCount) {
    EXPECT_EQ(StorageActions::noTrashText(1),
              "The volume it is on keeps no Trash (a temporary or system volume), "
              "so it was left where it is.");
    // Every count above one gives the same text, which does not name the number.
    for (int n : {2, 5})
        EXPECT_EQ(StorageActions::noTrashText(n),
                  "The volume they are on keeps no Trash (a temporary or system "
                  "volume), so they were left where they are.");
}
