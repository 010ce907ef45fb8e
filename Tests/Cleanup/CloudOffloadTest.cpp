// Finding and evicting cloud copies through a fake provider over a real folder tree.
#include "Core/Cleanup/CloudOffload.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

namespace {
// A provider driven by its fields: a test fills in what is known about each path and which
// evictions fail. The files on disk only supply the tree to walk, while sizes and states come from
// infos.
class FakeCloud : public CloudProvider {
public:
    QString root;
    QHash<QString, Info> infos;
    QStringList failing;
    QStringList evicted;
    // The second root does not exist, so every listing also shows that a missing root is passed
    // over.
    QStringList roots() const override { return {root, root + "/missing"}; }
    std::optional<Info> info(const QString& path) const override {
        // A path without an entry is unknown to the provider, which is different from an entry
        // whose size is unknown.
        if (!infos.contains(path)) return std::nullopt;
        return infos.value(path);
    }
    bool evict(const QString& path) override {
        if (failing.contains(path)) return false;
        // Only successful evictions are recorded, so a refused path leaves no trace here.
        evicted << path;
        return true;
    }
};

TEST(CloudOffloadTest, ListsCurrentCloudFilesAboveTheThreshold) {
    QTemporaryDir dir;
    FakeCloud cloud;
    cloud.root = dir.path();
    // Creates the file, or a folder for a package, and registers its state under the same absolute
    // path. The lookup is by exact text, so the walk has to produce the path in this form.
    auto put = [&](const QString& rel, CloudProvider::Info info) {
        const QString path = dir.path() + "/" + rel;
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (info.package)
            QDir().mkpath(path);
        else
            writeFixture(path);
        cloud.infos[path] = info;
        return path;
    };
    const QString exact = put("a/exact", {true, false, 20000000, true, true});
    // One byte under the limit of 20,000,000, while the file above sits exactly on it and is
    // listed. The entries after it are large enough but each fails on another value.
    put("a/under", {true, false, 19999999, true, true});
    put("old", {true, false, 90000000, true, false});
    put("local", {true, false, 90000000, false, true});
    put("unknown", {true, false, std::nullopt, true, true});
    put("Doc.pages", {false, true, 90000000, true, true});
    // This file would qualify by its own values. It must not be listed because it lies inside a
    // package.
    put("Doc.pages/inside", {true, false, 90000000, true, true});
    const QString big = put("b/big", {true, false, 30000000, true, true});

    const QList<CleanupItem> found = CloudOffload::downloadedFiles(cloud, 20000000);
    // The larger file comes first, 30,000,000 before 20,000,000, although it was added last.
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].path, big);
    EXPECT_EQ(found[1].path, exact);
    EXPECT_EQ(found[1].name, "exact");
    EXPECT_FALSE(found[1].selected);
    EXPECT_TRUE(CloudOffload::isCloudPath(cloud, exact));
    // This path begins with the same characters as the root but lies in a sibling folder, so the
    // check has to respect the folder boundary.
    EXPECT_FALSE(CloudOffload::isCloudPath(cloud, dir.path() + "x/y"));

    cloud.failing = {big};
    QStringList evicted;
    // The refused file adds nothing to the sum: of 50,000,000 bytes asked for, only the 20,000,000
    // of the other are reported.
    EXPECT_EQ(CloudOffload::evict(cloud, found, &evicted), 20000000);
    EXPECT_EQ(evicted, QStringList{exact});
}

TEST(CloudOffloadTest, NoProviderOffersNothing) {
    NoCloudProvider none;
    // With a limit of 0 no file could be dropped for its size, so the empty list comes from the
    // provider alone.
    EXPECT_TRUE(CloudOffload::downloadedFiles(none, 0).isEmpty());
}
} // namespace
