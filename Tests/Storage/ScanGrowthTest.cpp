// What grew since the last scan of a folder, from trees fed to the builder.
#include "Core/Storage/ScanGrowth.h"
#include "Core/Storage/SizeTreeBuilder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {
// A root whose children are folders (holding one file of the size) and files of the given sizes,
// in bytes of whole 512-byte blocks.
using Items = std::vector<std::tuple<std::string, bool, int64_t>>;

FileNode buildTree(const std::string& path, const Items& items) {
    SizeTreeBuilder b({16384, 0, true});
    auto* root = b.root(path, true);
    for (const auto& [name, folder, size] : items) {
        Platform::EntryStatus st;
        st.kind = Platform::EntryStatus::folder;
        Platform::EntryStatus file;
        file.kind = Platform::EntryStatus::file;
        // The division drops any part block: 100 * MB is 195312.5 blocks, so it counts as 99999744
        // bytes.
        file.blocks = size / 512;
        if (!folder)
            b.addFile(*root, name, file, b.tally());
        else if (size > 0)
            b.addFile(*b.addFolder(*root, name, st, b.tally()), "content", file, b.tally());
        else
            b.addFolder(*root, name, st, b.tally());
    }
    const SizeTreeBuilder::Result r = b.finish();
    return FileNode(r.tree, r.tree->root());
}

struct Growth {
    QTemporaryDir dir;
    QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    // The clock reads now at each call, so a test moves time by changing that field. dir must stay
    // declared above growth, whose initializer uses its path.
    ScanGrowth growth{{dir.path() + "/scan-sizes.json", [this] { return now; }}};
    void scan(const std::string& path, const Items& items) {
        growth.update(buildTree(path, items), QString::fromStdString(path));
        // The clock moves on after the update, so the latest scan's date is an hour before now.
        now = now.addSecs(3600);
    }
    // Reads what was really written to disk; a missing or unreadable file gives an empty object.
    QJsonObject file() const {
        QFile f(growth.file());
        f.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(f.readAll()).object();
    }
};

const int64_t MB = 1000000;

TEST(ScanGrowth, FirstScanRecordsAndReportsNothing) {
    Growth g;
    // The two files lie one block either side of 100 MB, and only the larger is recorded. The
    // folder is recorded even when empty.
    g.scan("/data", {{"docs", true, 0}, {"big.iso", false, 100000256}, {"edge.iso", false, 99999744}});
    EXPECT_FALSE(g.growth.previousDate());
    EXPECT_TRUE(g.growth.changes().isEmpty());
    const QJsonObject sizes = g.file().value("/data").toObject().value("sizes").toObject();
    EXPECT_EQ(sizes.keys(), (QStringList{"big.iso", "docs"}));
}

TEST(ScanGrowth, LargeChangesSinceTheLastScanOfThatPath) {
    Growth g;
    // Sizes are whole 512-byte blocks.
    g.scan("/data", {{"grow", true, 102400000}, {"edge", true, 102400000}, {"shrink", true, 409600000}});
    const QDateTime first = g.now.addSecs(-3600);
    // A scan of another path in between must not become the baseline for /data, which is still
    // compared with its own first scan.
    g.scan("/", {{"data", true, 0}});
    // grow gains exactly 200 MB and is reported, while edge gains one block less and is not. A new
    // file counts from zero, so new.bin is reported and small-new.bin falls short.
    g.scan("/data", {{"grow", true, 102400000 + 200 * MB},
                     {"edge", true, 102400000 + 199999488},
                     {"shrink", true, 109599744},
                     {"new.bin", false, 250000384},
                     {"small-new.bin", false, 150 * MB}});
    ASSERT_TRUE(g.growth.previousDate());
    EXPECT_EQ(*g.growth.previousDate(), first);
    // The order is by signed change, largest growth first, so the shrunken folder comes last
    // although its change is the biggest.
    const QList<ScanGrowth::Change> expected = {{"new.bin", "/data/new.bin", 250000384},
                                                {"grow", "/data/grow", 200 * MB},
                                                {"shrink", "/data/shrink", -300000256}};
    EXPECT_EQ(g.growth.changes(), expected);
    EXPECT_EQ(g.file().keys(), (QStringList{"/", "/data"}));
    g.scan("/", {{"data", true, 300 * MB}});
    ASSERT_EQ(g.growth.changes().size(), 1);
    // Joining a name to the root "/" must not double the slash.
    EXPECT_EQ(g.growth.changes()[0].path, "/data");
}

TEST(ScanGrowth, EmptyRootThenGrownFolders) {
    Growth g;
    g.scan("/x", {});
    // An empty scan still leaves an entry, so the next scan has a baseline and everything in it
    // counts as growth from zero.
    EXPECT_TRUE(g.file().value("/x").toObject().value("sizes").toObject().isEmpty());
    g.scan("/x", {{"a", true, 200 * MB}, {"b", true, 100 * MB}});
    ASSERT_EQ(g.growth.changes().size(), 1);
    EXPECT_EQ(g.growth.changes()[0].name, "a");
}

TEST(ScanGrowth, MalformedFileIsKeptAside) {
    Growth g;
    // This is valid JSON, but the entry's date is no date and it has no sizes. The whole file is
    // set aside and a new one starts with /data alone.
    JsonStore::write(g.growth.file(), QJsonDocument(QJsonObject{{"/other", QJsonObject{{"date", "x"}}}}));
    g.scan("/data", {{"a", true, 0}});
    EXPECT_FALSE(g.growth.previousDate());
    EXPECT_EQ(g.file().keys(), QStringList{"/data"});
    EXPECT_TRUE(QFile::exists(g.growth.file() + ".corrupt"));
}
} // namespace
