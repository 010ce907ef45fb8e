// The perceptual hash, its grouping threshold and the walk that feeds it.
#include "Core/FileTools/PhotoHash.h"
#include "Core/FileTools/PhotoWalk.h"
#include "Tests/Support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// The lowest n bits set, so that the result differs from 0 in exactly n places: bits(3) is 7.
// Shifting a 64-bit value by 64 is undefined in C++, hence the case of its own.
quint64 bits(int n) {
    return n >= 64 ? ~quint64(0) : (quint64(1) << n) - 1;
}
// A grey picture with a fine pattern of 0 to 96 and a step of 90 to the right of column 16. Its
// brightest value is 186, so a shift of 25 reaches 211 at most and nothing is clipped: only the
// brightness changes.
std::vector<uchar> picture(int shift) {
    std::vector<uchar> g(PhotoHash::side * PhotoHash::side);
    for (int y = 0; y < PhotoHash::side; ++y)
        for (int x = 0; x < PhotoHash::side; ++x)
            g[size_t(y * PhotoHash::side + x)] =
                uchar(std::clamp(((x * 7 + y * 3) % 97) + ((x > 16) ? 90 : 0) + shift, 0, 255));
    return g;
}
void touch(const QString& path, const QByteArray& bytes) {
    writeFixture(path, bytes);
}
} // namespace

TEST(PhotoHash, GroupsExactlyUpToTheThreshold) {
    const int d = PhotoHash::similarDistance;
    struct Case {
        quint64 other;
        int groups;
    };
    // The threshold itself still groups, and one bit more does not. Equal hashes group as well.
    // Where a pair does not match, no group comes back, as a single photo makes none.
    const Case cases[] = {{bits(d), 1}, {bits(d + 1), 0}, {0, 1}, {bits(64), 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PhotoHash::groups({0, c.other}).size(), c.groups) << PhotoHash::distance(0, c.other);
    }
}

TEST(PhotoHash, ChainsJoinAndLoneHashesAreLeftOut) {
    const int d = PhotoHash::similarDistance;
    // 0 ~ a ~ b though 0 and b are far apart; c is alone.
    const quint64 a = bits(d), b = bits(2 * d), c = ~quint64(0) << 40;
    // The result holds positions in the list passed in, not hashes: b, 0 and a stand at 0, 2 and
    // 3. They are passed out of order, so the chain cannot depend on neighbours.
    const QList<QList<int>> g = PhotoHash::groups({b, c, 0, a});
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g[0], (QList<int>{0, 2, 3}));
}

TEST(PhotoHash, BrightnessLeavesTheHashAndLayoutChangesIt) {
    const quint64 base = PhotoHash::dct(picture(0).data());
    EXPECT_LE(PhotoHash::distance(base, PhotoHash::dct(picture(25).data())), 2);
    std::vector<uchar> flipped = picture(0);
    // Reversing the pixels turns the picture by half a turn. The grey values stay the same as a
    // set, so only their layout can make the hashes differ.
    std::reverse(flipped.begin(), flipped.end());
    EXPECT_GT(PhotoHash::distance(base, PhotoHash::dct(flipped.data())), PhotoHash::similarDistance);
}

TEST(PhotoWalk, EachFileOnceNeverThroughLinks) {
    QTemporaryDir dir, outside;
    const QString root = dir.path();
    QDir(root).mkpath("sub/deeper");
    touch(root + "/a.jpg", "x");
    touch(root + "/sub/deeper/b.png", "y");
    touch(root + "/empty.jpg", "");
    touch(outside.path() + "/far.jpg", "z");
    // A hard link is a second name for the same file, not a link that can be recognised and
    // skipped. Only the file's identity tells that both names are one photo.
    ASSERT_EQ(::link(QFile::encodeName(root + "/a.jpg"), QFile::encodeName(root + "/sub/hard.jpg")), 0);
    ASSERT_TRUE(QFile::link(outside.path() + "/far.jpg", root + "/far-link.jpg"));
    ASSERT_TRUE(QFile::link(outside.path(), root + "/linked-folder"));
    const QStringList files = PhotoWalk::files(root);
    // One name of the twice-named file, and b.png. The empty file and whatever lies behind the two
    // symbolic links do not count.
    ASSERT_EQ(files.size(), 2) << files.join(", ").toStdString();
    EXPECT_TRUE(files.contains(root + "/sub/deeper/b.png"));
    // Comparing two booleans with != means exactly one of them holds. Which name the walk meets
    // first is left open.
    EXPECT_TRUE(files.contains(root + "/a.jpg") != files.contains(root + "/sub/hard.jpg"));
}
