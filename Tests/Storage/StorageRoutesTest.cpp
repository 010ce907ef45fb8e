// The routes from a chart or a list into the in-app browser.
#include "Core/Storage/StorageRoutes.h"
#include "Core/Storage/StorageBrowser.h"
#include "TreeFixture.h"

#include <gtest/gtest.h>

namespace {
// The tree is built from the leaves up, because kids() takes the numbers of nodes that already
// exist. Sizes add up by hand: 30 for report.pdf and 10 for the small-files bucket make the 40 of
// Documents, and so of the root.
struct Routes : ::testing::Test {
    TreeFixture f;
    uint32_t root = 0, docs = 0, small = 0, report = 0;
    StorageBrowser browser;
    void SetUp() override {
        report = f.file("report.pdf", 30);
        small = f.smallFiles(10);
        docs = f.folder("Documents", 40);
        f.kids(docs, {report, small});
        root = f.folder("/home/ann", 40);
        f.kids(root, {docs});
        f.setRoot(root);
    }
};
} // namespace

TEST_F(Routes, OpenByKindOfNode) {
    struct Case {
        uint32_t Routes::*node;
        QString folder, highlight, title;
    };
    // A bucket has no path of its own, so it opens the folder that holds it; a file opens its
    // folder too, but highlighted and with an origin label.
    const Case cases[] = {
        {&Routes::docs, "/home/ann/Documents", "", ""},
        {&Routes::small, "/home/ann/Documents", "", ""},
        {&Routes::report, "/home/ann/Documents", "/home/ann/Documents/report.pdf", "Largest files"},
    };
    for (const Case& c : cases) {
        StorageBrowser b;
        // The last argument names an unrelated place, so the root checked below shows that the
        // node's own path decides here.
        StorageRoutes::open(f.node(this->*c.node), b, QUrl::fromLocalFile("/elsewhere"));
        EXPECT_TRUE(b.isActive());
        EXPECT_EQ(b.historyCount(), 1);
        EXPECT_EQ(b.location().kind, BrowserLocation::folder);
        EXPECT_EQ(b.location().root, QUrl::fromLocalFile(c.folder));
        EXPECT_EQ(b.location().highlight, c.highlight);
        EXPECT_TRUE(b.location().paths.isEmpty());
        EXPECT_EQ(b.originLabel(), c.title);
    }
}

TEST_F(Routes, BucketOfARemovedFolderDoesNothing) {
    // The bucket's number stays usable after its folder is gone, yet there is no folder left to
    // show, so no history entry may appear.
    f.tree->remove(docs);
    StorageRoutes::open(f.node(small), browser);
    EXPECT_FALSE(browser.isActive());
    EXPECT_EQ(browser.historyCount(), 0);
}

TEST_F(Routes, Search) {
    const StorageFilterSpec query = StorageFilterSpec::ofExt("mov");
    StorageRoutes::search(query, std::nullopt, browser);
    EXPECT_FALSE(browser.isActive());
    EXPECT_EQ(browser.historyCount(), 0);

    const QUrl scanned = QUrl::fromLocalFile("/home/ann");
    StorageRoutes::search(query, scanned, browser);
    // The same search again is a second entry: history does not merge equal neighbours.
    StorageRoutes::search(query, scanned, browser);
    EXPECT_EQ(browser.historyCount(), 2);
    EXPECT_EQ(browser.location().kind, BrowserLocation::search);
    EXPECT_EQ(browser.location().root, scanned);
    EXPECT_EQ(browser.location().spec, query);
    EXPECT_TRUE(browser.location().paths.isEmpty());
    EXPECT_TRUE(browser.location().highlight.isEmpty());
    EXPECT_TRUE(browser.originLabel().isEmpty());
}
