// The two screens as a person sees them: the prompt before a scan and the groups after it; the
// grid of tools and each tool's page; and what an extraction reports.
#include "Tests/FileTools/ArchiveFixtures.h"
#include "Tests/FileTools/PhotoFixtures.h"
#include "Views/FileTools/FileToolActions.h"
#include "Views/FileTools/SimilarPhotoFinder.h"

#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileToolsViews, SimilarPhotosPromptsThenShowsTheGroups) {
    QTemporaryDir dir;
    const QImage base = drawnPhoto(7);
    ASSERT_TRUE(base.save(dir.filePath("IMG_0001.jpg"), "jpeg", 92));
    ASSERT_TRUE(base.save(dir.filePath("IMG_0001 copy.jpg"), "jpeg", 40));
    ASSERT_TRUE(drawnPhoto(99).save(dir.filePath("IMG_0002.jpg"), "jpeg", 90));
    QmlHarness qml;
    QQuickItem* root = qml.loadUrl(ModuleFiles::url("FileTools/SimilarPhotosView"), {900, 700});
    ASSERT_NE(root, nullptr) << qml.warnings().join('\n').toStdString();
    EXPECT_TRUE(qml.find("scanPrompt")->isVisible());
    EXPECT_TRUE(root->property("selected").toList().isEmpty());
    auto* finder = root->property("finder").value<SimilarPhotoFinder*>();
    ASSERT_NE(finder, nullptr);
    finder->setFolder(dir.path());
    clickItem(qml, qml.find("scanButton"));
    ASSERT_TRUE(Wait::until([&] { return finder->scanned(); }, 20000));
    qml.settle();
    EXPECT_FALSE(qml.find("scanPrompt")->isVisible());
    EXPECT_EQ(itemsNamed(root, "photoGroup").size(), 1);
    const QList<QQuickItem*> checks = itemsNamed(root, "photoCheck");
    ASSERT_EQ(checks.size(), 2);
    for (QQuickItem* c : checks)
        EXPECT_FALSE(c->property("checked").toBool());
    clickItem(qml, checks[0]);
    EXPECT_EQ(root->property("selected").toList().size(), 1);
    EXPECT_TRUE(qml.find("trashButton")->isEnabled());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

TEST(FileToolsViews, TheGridOpensEachToolAndAllToolsGoesBack) {
    QmlHarness qml;
    QQuickItem* root = qml.loadUrl(ModuleFiles::url("FileTools/FileToolsView"), {900, 700});
    ASSERT_NE(root, nullptr) << qml.warnings().join('\n').toStdString();
    EXPECT_EQ(root->property("active").toString(), "");
    for (const char* key : {"convert", "imagesPdf", "documentPdf", "archive", "qr"}) {
        QQuickItem* card = findItem(root, (std::string("toolCard_") + key).c_str());
        ASSERT_NE(card, nullptr) << key;
        ASSERT_TRUE(card->isVisible()) << key;
        clickItem(qml, card);
        EXPECT_EQ(root->property("active").toString(), key);
        EXPECT_TRUE(qml.find("toolPage")->isVisible());
        EXPECT_FALSE(qml.find("toolTitle")->property("text").toString().isEmpty());
        EXPECT_FALSE(qml.grab().isNull());
        clickItem(qml, qml.find("allToolsButton"));
        EXPECT_EQ(root->property("active").toString(), "");
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join('\n').toStdString();
}

// An extraction that left entries out says which, beside where it put the rest.
TEST(FileToolsViews, ExtractionNamesTheEntriesItRefused) {
    QTemporaryDir dir;
    const QString tar = dir.filePath("mixed.tar");
    ASSERT_TRUE(writeArchive(QFile::encodeName(tar), false, {"../escape.txt", "fine.txt"}));
    FileToolActions actions;
    actions.extract(tar);
    EXPECT_FALSE(actions.failed());
    EXPECT_EQ(actions.message(), "Extracted into “mixed”. 1 entry was left out, as it would land outside the "
                                 "folder or is no plain file, folder or link: ../escape.txt.");
}
