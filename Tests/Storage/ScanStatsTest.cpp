// The fixed age and size tables, their lookups and the file kinds.
#include "Core/Storage/ScanStats.h"
#include "Core/Storage/BrowserRecords.h"
#include "Core/Storage/SizeTreeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
TEST(ScanStats, AgeAndSizeIndex) {
    // Ages are in seconds and a bucket's lower edge belongs to it: 604800 is 7 days of 86400
    // seconds and opens bucket 1, while 604799.9 still falls in bucket 0. A negative age, from a
    // time in the future, counts as newest. NaN compares false with everything, so its row pins
    // down that it ends in the last bucket.
    for (auto [age, index] :
         {std::pair{-5.0, 0}, {604799.9, 0}, {604800.0, 1}, {31536000.0, 4}, {1e12, 6}, {std::nan(""), 6}})
        EXPECT_EQ(ScanStats::ageIndex(age), index) << age;
    // The first pair names its type because the later braces take theirs from it, and 9999999999
    // does not fit an int. Sizes are cut at decimal units: 100000 bytes open bucket 1.
    for (auto [size, index] : {std::pair<qint64, int>{0, 0},
                               {99999, 0},
                               {100000, 1},
                               {1000000, 2},
                               {9999999999, 5},
                               {10000000000, 6},
                               {std::numeric_limits<qint64>::max(), 6}})
        EXPECT_EQ(ScanStats::sizeIndex(size), index) << size;
}

TEST(ScanStats, FreshRecordHasSevenEmptyBucketsEach) {
    const ScanStats s;
    for (const auto* list : {&s.ageBuckets, &s.accessBuckets, &s.sizeBuckets}) {
        // Stops the test here on a wrong length, since the loop below indexes all seven places.
        ASSERT_EQ(list->size(), 7);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ((*list)[i].order, i);
            EXPECT_EQ((*list)[i].size, 0);
            EXPECT_EQ((*list)[i].count, 0);
        }
    }
    // Labels must match the index functions: an age of 31536000 seconds, 365 days, gets index 4,
    // and that bucket's label starts at one year.
    EXPECT_EQ(s.ageBuckets[4].label, QString::fromUtf8("1\u20132 years"));
    EXPECT_EQ(s.sizeBuckets[1].label, QString::fromUtf8("100 KB\u20131 MB"));
    EXPECT_EQ(s.sizeBuckets[6].label, "> 10 GB");
    EXPECT_TRUE(s.categories.isEmpty() && s.extensions.isEmpty() && s.monthly.isEmpty() &&
                s.sizeGroups.isEmpty());
}

TEST(FileCategory, Kinds) {
    // The lookup takes the extension in lower case only, so "MP4" is no video here. Callers have
    // to lower it first, as extensionOf does.
    for (auto [ext, kind] : {std::pair{"mp4", FileCategory::video},
                             {"MP4", FileCategory::other},
                             {"", FileCategory::other},
                             {"gz", FileCategory::archive},
                             {"log", FileCategory::code},
                             {"key", FileCategory::document},
                             {"photoslibrary", FileCategory::image},
                             {"kext", FileCategory::app},
                             {"opus", FileCategory::audio}})
        EXPECT_EQ(FileCategories::of(std::string_view(ext)), kind) << ext;
    // Raw values match exactly, case included. An unknown one gives no value rather than falling
    // back to a kind.
    EXPECT_EQ(FileCategories::fromRawValue("Folders"), FileCategory::folder);
    EXPECT_EQ(FileCategories::fromRawValue("folders"), std::nullopt);
    const QList<FileCategory> all = FileCategories::allCases();
    // Checked before first() and last(), which need a list that is not empty.
    ASSERT_EQ(all.size(), 9);
    EXPECT_EQ(FileCategories::rawValue(all.first()), "Videos");
    EXPECT_EQ(FileCategories::rawValue(all.last()), "Folders");
    EXPECT_EQ(FileCategories::rawValue(FileCategory::archive), "Archives & Disk Images");
}

// A versioned library is one file type whatever its version, in the scan's totals and in the
// browser's filter alike; other numbered names keep their last part.
TEST(FileCategory, VersionedLibraries) {
    struct Case {
        const char* name;
        const char* ext;
        FileCategory kind;
    };
    // The version is dropped only when every part after "so" is a number and a name stands before
    // it: "libz.so.1.2.13" gives "so", but "iso.so.9a" keeps "9a" and "so.1" keeps "1".
    for (const Case& c : {Case{"libz.so.1.2.13", "so", FileCategory::app},
                          {"libicuuc.so.72", "so", FileCategory::app},
                          {"libc.so", "so", FileCategory::app},
                          {"LIBX.SO.6", "so", FileCategory::app},
                          {"ext4.ko", "ko", FileCategory::app},
                          {"firefox.desktop", "desktop", FileCategory::app},
                          {"linux-image.deb", "deb", FileCategory::archive},
                          {"syslog.1", "1", FileCategory::other},
                          {"notes.so.txt", "txt", FileCategory::document},
                          {"iso.so.9a", "9a", FileCategory::other},
                          {"so.1", "1", FileCategory::other},
                          {"archive.tar.gz", "gz", FileCategory::archive}}) {
        const std::string ext = FileCategories::extensionOf(c.name);
        EXPECT_EQ(ext, c.ext) << c.name;
        // The scan and the browser take the extension through separate functions, one on bytes and
        // one on QString. If they differed, a row's total would not match the list it opens.
        EXPECT_EQ(BrowserEntry::extensionOf(QString::fromUtf8(c.name)), QString::fromUtf8(c.ext)) << c.name;
        EXPECT_EQ(FileCategories::of(std::string_view(ext)), c.kind) << c.name;
    }
}
} // namespace
