// The two screens as a person sees them: the prompt before a scan and the groups after it; the
// grid of tools and each tool's page; and what an extraction reports.
#include "Tests/FileTools/ArchiveFixtures.h"
#include "Tests/FileTools/PhotoFixtures.h"
#include "Views/FileTools/FileToolActions.h"
#include "Views/FileTools/SimilarPhotoFinder.h"

#include "Tests/Support/Fixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileToolsViews, SimilarPhotosPromptsThenShowsTheGroups) {
    QTemporaryDir dir;
    const QImage base = drawnPhoto(7);
    // Two saves of one picture at quality 92 and 40 differ in their bytes but look alike, so they
    // must form a group. The picture from seed 99 must stay out of it.
    ASSERT_TRUE(base.save(dir.filePath("IMG_0001.jpg"), "jpeg", 92));
    ASSERT_TRUE(base.save(dir.filePath("IMG_0001 copy.jpg"), "jpeg", 40));
    ASSERT_TRUE(drawnPhoto(99).save(dir.filePath("IMG_0002.jpg"), "jpeg", 90));
    QmlHarness qml;
    QQuickItem* root = qml.loadUrl(ModuleFiles::url("FileTools/SimilarPhotosView"), {900, 700});
    // A view that does not load gives null, and the warnings printed here then say why.
    ASSERT_NE(root, nullptr) << qml.warnings().join('\n').toStdString();
    EXPECT_TRUE(qml.find("scanPrompt")->isVisible());
    EXPECT_TRUE(root->property("selected").toList().isEmpty());
    auto* finder = root->property("finder").value<SimilarPhotoFinder*>();
    ASSERT_NE(finder, nullptr);
    // The folder is set on the view's own finder, in place of a folder chooser. It has to be set
    // before the click, as the scan reads that folder.
    finder->setFolder(dir.path());
    clickItem(qml, qml.find("scanButton"));
    // The scan finishes some time after the click, so the test waits for the finder first and then
    // lets the view settle before it looks at the items.
    ASSERT_TRUE(Wait::until([&] { return finder->scanned(); }, 20000));
    qml.settle();
    EXPECT_FALSE(qml.find("scanPrompt")->isVisible());
    EXPECT_EQ(itemsNamed(root, "photoGroup").size(), 1);
    const QList<QQuickItem*> checks = itemsNamed(root, "photoCheck");
    // One check box for each photo of the group; the unlike photo gets none.
    ASSERT_EQ(checks.size(), 2);
    // Nothing is ticked beforehand: which copies go is left to the person.
    for (QQuickItem* c : checks)
        EXPECT_FALSE(c->property("checked").toBool());
    // A single tick has to reach both the view's `selected` list and the button. The button is not
    // pressed, so no file moves.
    clickItem(qml, checks[0]);
    EXPECT_EQ(root->property("selected").toList().size(), 1);
    EXPECT_TRUE(qml.find("trashButton")->isEnabled());
    // A broken binding in QML only warns and does not fail by itself. Checking at the end takes in
    // the warnings of all steps above.
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

TEST(FileToolsViews, TheGridOpensEachToolAndAllToolsGoesBack) {
    QmlHarness qml;
    QQuickItem* root = qml.loadUrl(ModuleFiles::url("FileTools/FileToolsView"), {900, 700});
    ASSERT_NE(root, nullptr) << qml.warnings().join('\n').toStdString();
    EXPECT_EQ(root->property("active").toString(), "");
    // Each key serves twice: it is the end of the card's object name, as in "toolCard_qr", and the
    // value `active` must take once that card is clicked.
    for (const char* key : {"convert", "imagesPdf", "documentPdf", "archive", "qr"}) {
        QQuickItem* card = findItem(root, (std::string("toolCard_") + key).c_str());
        ASSERT_NE(card, nullptr) << key;
        ASSERT_TRUE(card->isVisible()) << key;
        clickItem(qml, card);
        EXPECT_EQ(root->property("active").toString(), key);
        EXPECT_TRUE(qml.find("toolPage")->isVisible());
        EXPECT_FALSE(qml.find("toolTitle")->property("text").toString().isEmpty());
        EXPECT_FALSE(qml.grab().isNull());
        // Going back is part of every round, since the next card can only be clicked when the grid
        // is shown again.
        clickItem(qml, qml.find("allToolsButton"));
        EXPECT_EQ(root->property("active").toString(), "");
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

// An extraction that left entries out says which, beside where it put the rest.
TEST(FileToolsViews, ExtractionNamesTheEntriesItRefused) {
    QTemporaryDir dir;
    const QString tar = dir.filePath("mixed.tar");
    // `false` asks for a tar. One entry climbs out of the target folder and one is plain, so the
    // extraction has something to refuse and something to keep.
    ASSERT_TRUE(writeArchive(QFile::encodeName(tar), false, {"../escape.txt", "fine.txt"}));
    FileToolActions actions;
    actions.extract(tar);
    // A partly refused archive still counts as a success; the refusal is told in the message only.
    EXPECT_FALSE(actions.failed());
    EXPECT_EQ(actions.message(), "Extracted into “mixed”. 1 entry was left out, as it would land outside the "
                                 "folder or is no plain file, folder or link: ../escape.txt.");
}

// A batch with an image that cannot be read converts the rest, and ends saying how many it wrote,
// which of them it named apart from a file already there, and what it could not convert and why.
TEST(FileToolsViews, ConvertGoesOnPastAnUnreadableImageAndSaysWhatItWrote) {
    QTemporaryDir dir;
    ASSERT_TRUE(drawnPhoto(7).save(dir.filePath("a.jpg"), "jpeg", 90));
    // This one is a PNG already, so converting it to PNG runs into its own name and must give "-rf
    // 2.png". The leading dash makes the name look like a command line option.
    ASSERT_TRUE(drawnPhoto(8).save(dir.filePath("-rf.png"), "png"));
    ASSERT_TRUE(writeFixture(dir.filePath("broken.jpg"), "not a picture"));
    // This photo comes after the broken one in the list, so its PNG shows that the batch went on
    // past the failure.
    ASSERT_TRUE(drawnPhoto(9).save(dir.filePath("c.jpg"), "jpeg", 90));
    QmlHarness qml;
    QQuickItem* root = qml.loadUrl(ModuleFiles::url("FileTools/FileToolsView"), {900, 700});
    ASSERT_NE(root, nullptr) << qml.warnings().join('\n').toStdString();
    clickItem(qml, findItem(root, "toolCard_convert"));
    ASSERT_EQ(root->property("active").toString(), "convert");
    // What the chooser hands back.
    root->setProperty("inputs", QStringList{dir.filePath("a.jpg"), dir.filePath("-rf.png"),
                                            dir.filePath("broken.jpg"), dir.filePath("c.jpg")});
    qml.settle();
    clickItem(qml, qml.find("runButton"));
    QQuickItem* message = qml.find("toolMessage");
    ASSERT_TRUE(message);
    // The text of the message is the sign that the run is over, so the files are looked at only
    // after it appears.
    ASSERT_TRUE(Wait::until([&] { return !message->property("text").toString().isEmpty(); }));
    // Three written of four given. "a.png" and "c.png" were free and are not named; only the file
    // that had to take another name is.
    EXPECT_EQ(message->property("text").toString(),
              "Converted 3 of 4 images. Named apart from files already there: “-rf 2.png”. Not converted: "
              "“broken.jpg” could not be read: it holds no picture this program can read.");
    for (const char* made : {"a.png", "-rf 2.png", "c.png"})
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(made))) << made;
    // The failed image must not leave an empty or partial file under the name it would have had.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("broken.png")));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}
