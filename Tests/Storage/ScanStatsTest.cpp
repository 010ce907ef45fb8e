// The fixed age and size tables, their lookups and the file kinds.
#include "Core/Storage/ScanStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
TEST(ScanStats, AgeAndSizeIndex) {
    for (auto [age, index] :
         {std::pair{-5.0, 0}, {604799.9, 0}, {604800.0, 1}, {31536000.0, 4}, {1e12, 6}, {std::nan(""), 6}})
        EXPECT_EQ(ScanStats::ageIndex(age), index) << age;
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
        ASSERT_EQ(list->size(), 7);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ((*list)[i].order, i);
            EXPECT_EQ((*list)[i].size, 0);
            EXPECT_EQ((*list)[i].count, 0);
        }
    }
    EXPECT_EQ(s.ageBuckets[4].label, QString::fromUtf8("1\u20132 years"));
    EXPECT_EQ(s.sizeBuckets[1].label, QString::fromUtf8("100 KB\u20131 MB"));
    EXPECT_EQ(s.sizeBuckets[6].label, "> 10 GB");
    EXPECT_TRUE(s.categories.isEmpty() && s.extensions.isEmpty() && s.monthly.isEmpty() &&
                s.sizeGroups.isEmpty());
}

TEST(FileCategory, Kinds) {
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
    EXPECT_EQ(FileCategories::fromRawValue("Folders"), FileCategory::folder);
    EXPECT_EQ(FileCategories::fromRawValue("folders"), std::nullopt);
    const QList<FileCategory> all = FileCategories::allCases();
    ASSERT_EQ(all.size(), 9);
    EXPECT_EQ(FileCategories::rawValue(all.first()), "Videos");
    EXPECT_EQ(FileCategories::rawValue(all.last()), "Folders");
    EXPECT_EQ(FileCategories::rawValue(FileCategory::archive), "Archives & Disk Images");
}
} // namespace
