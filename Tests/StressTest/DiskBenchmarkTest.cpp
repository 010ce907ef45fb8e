// The disk benchmark: its chunks and progress, the fault paths of its test file, its stored
// results and verdicts. The file system is faked where a real one cannot show the fault.
#include "Core/StressTest/DiskBenchmark.h"
#include "Core/Base/Settings.h"
#include "Core/StressTest/DiskBenchRun.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/statvfs.h>

namespace {

const QString kUuid = "0F0E0D0C-0B0A-4908-8706-050403020100";
// Built from kUuid, which must stay above it: objects at namespace scope in one source file are
// initialized in the order they are written. The engine tests hand out the same identifier.
const QString kName = ".rurodida-bench-" + kUuid;

// A file system whose files exist but whose transfers only count: tests stay a few milliseconds
// whatever the chunk count.
struct FakeDisk {
    // One tebibyte, so the space check passes unless a test lowers it.
    qint64 freeBytes = qint64(1) << 40;
    int openErrnoDirect = 0; // errno for an open that asks to bypass the cache
    // Positions count from 0 over the transfers of one kind, so 1 hits the second write; -1
    // matches none and leaves the fault off.
    int writeErrnoAt = -1, writeErrno = 0;
    int readErrnoAt = -1, readErrno = 0;
    int shortWriteAt = -1, shortReadAt = -1;
    int writes = 0, reads = 0, opens = 0;

    // Starts from the system's calls and replaces four of them; whatever is not replaced stays
    // real. The replacements hold a pointer to this object, so the disk must outlive each copy of
    // the result.
    Platform::BenchIO io() {
        Platform::BenchIO io = Platform::BenchIO::system();
        io.openat = [this](int dirfd, const char* name, int flags, mode_t mode) {
            // Only an open that asks for direct transfers is refused, and it is not counted in
            // opens. A second attempt without the flag goes through.
            if ((flags & O_DIRECT) && openErrnoDirect) {
                errno = openErrnoDirect;
                return -1;
            }
            ++opens;
            // The file is really created, so errors such as an existing name come from the kernel.
            // The direct flag is taken out because the temporary folder's file system may not
            // support it.
            return ::openat(dirfd, name, flags & ~O_DIRECT, mode);
        };
        io.write = [this](int, const void*, size_t n) -> ssize_t {
            // The position moves on before the outcome is decided, so a failed write counts too
            // and a repeat of it gets the next position and succeeds.
            const int at = writes++;
            if (at == writeErrnoAt) {
                errno = writeErrno;
                return -1;
            }
            return at == shortWriteAt ? ssize_t(n / 2) : ssize_t(n);
        };
        io.read = [this](int, void*, size_t n) -> ssize_t {
            const int at = reads++;
            if (at == readErrnoAt) {
                errno = readErrno;
                return -1;
            }
            // Unlike the short write, which passes half the bytes, this reports 0 bytes, as a read
            // at the end of a file does.
            return at == shortReadAt ? 0 : ssize_t(n);
        };
        io.fstatvfs = [this](int, struct statvfs* out) {
            *out = {};
            out->f_frsize = 4096;
            // Free space is given in blocks of 4096 bytes and rounded down: 8191 bytes free become
            // one block.
            out->f_bavail = fsblkcnt_t(freeBytes / 4096);
            return 0;
        };
        return io;
    }
};

struct Trial {
    DiskBenchRun::Outcome out;
    QStringList phases;
    QList<double> progress;
};

// The run is synchronous: its callbacks write into the local r through references and are finished
// by the time it returns. A clock left out is passed on as an empty function, which suits tests
// that check no speeds.
Trial runIn(const QString& folder, qint64 chunks, const Platform::BenchIO& io,
            std::function<double()> clock = {}) {
    Trial r;
    DiskBenchRun::Job job;
    job.folder = folder;
    job.fileName = kName;
    job.chunks = chunks;
    job.io = io;
    job.clock = std::move(clock);
    job.phase = [&](const QString& p) { r.phases << p; };
    job.progress = [&](double p) { r.progress << p; };
    r.out = DiskBenchRun::run(job);
    return r;
}

QStringList leftovers(const QString& folder) {
    // The test file's name begins with a dot, so without the Hidden flag a file left behind would
    // go unnoticed.
    return QDir(folder).entryList({".rurodida-bench-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// One second per look at the clock: every phase takes exactly one second.
std::function<double()> ticking() {
    // The counter is shared because copying a std::function copies its lambda; with a plain
    // captured number each copy would start again at 0.
    auto t = std::make_shared<double>(0);
    return [t] { return (*t)++; };
}

TEST(DiskBenchRunTest, ChunkCounts) {
    // A chunk is 8 of the size's units, rounded down but at least one: 100 gives 12, 15 gives 1,
    // and 0 or a negative size still gives 1.
    const std::pair<qint64, qint64> cases[] = {{1024, 128}, {512, 64}, {100, 12}, {16, 2},
                                               {15, 1},     {0, 1},    {-5, 1}};
    for (auto [size, chunks] : cases)
        EXPECT_EQ(DiskBenchRun::chunksFor(size), chunks) << size;
}

TEST(DiskBenchRunTest, PostsProgressEveryEighthChunkAndTimesBothPhases) {
    QTemporaryDir dir;
    FakeDisk disk;
    const Trial r = runIn(dir.path(), 128, disk.io(), ticking());
    ASSERT_FALSE(r.out.error.has_value()) << r.out.error->toStdString();
    EXPECT_EQ(r.phases, (QStringList{"Writing…", "Reading…"}));
    // Each phase fills half the bar and posts at chunks 0, 8 and so on up to 120, 16 posts in all.
    // Writing therefore ends at 0.46875 and reading at 0.96875; the run itself posts no 1.0. The
    // fractions are exact in binary, so the lists can be compared for equality.
    QList<double> expected;
    for (int k = 0; k < 128; k += 8)
        expected << k / 128.0 * 0.5;
    for (int k = 0; k < 128; k += 8)
        expected << 0.5 + k / 128.0 * 0.5;
    EXPECT_EQ(r.progress, expected);
    // 128 chunks of 8 MiB are 1,073,741,824 bytes; over one second and divided by a million that
    // gives this figure.
    EXPECT_DOUBLE_EQ(r.out.writeMBps, 1073.741824);
    EXPECT_DOUBLE_EQ(r.out.readMBps, 1073.741824);
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
}

TEST(DiskBenchRunTest, APhaseWithNoMeasurableTimeCountsAsOneMillisecond) {
    QTemporaryDir dir;
    FakeDisk disk;
    // A clock that stands still gives an elapsed time of 0. Taken as 0.001 s it yields a thousand
    // times the one-second speed instead of a division by zero.
    const Trial r = runIn(dir.path(), 128, disk.io(), [] { return 5.0; });
    EXPECT_DOUBLE_EQ(r.out.writeMBps, 1073741.824);
    EXPECT_DOUBLE_EQ(r.out.readMBps, 1073741.824);
}

TEST(DiskBenchRunTest, AShortReadIsTimedOnTheBytesActuallyRead) {
    QTemporaryDir dir;
    FakeDisk disk;
    disk.shortReadAt = 1;
    const Trial r = runIn(dir.path(), 4, disk.io(), ticking());
    ASSERT_FALSE(r.out.error.has_value());
    EXPECT_DOUBLE_EQ(r.out.writeMBps, 33.554432);
    // The second read returns nothing and ends the phase, so only the first chunk's 8,388,608
    // bytes count over the one second. All four chunks had been written, hence 33.55 above.
    EXPECT_DOUBLE_EQ(r.out.readMBps, 8.388608);
}

TEST(DiskBenchRunTest, FailuresSayWhatWentWrongAndLeaveNoFile) {
    struct Case {
        const char* what;
        std::function<void(FakeDisk&)> fault;
        QString message;
    };
    const QList<Case> cases = {
        {"volume full", [](FakeDisk& d) { d.writeErrnoAt = 1, d.writeErrno = ENOSPC; },
         "Not enough free space for the test."},
        {"quota", [](FakeDisk& d) { d.writeErrnoAt = 0, d.writeErrno = EDQUOT; },
         "Not enough free space for the test."},
        {"short write", [](FakeDisk& d) { d.shortWriteAt = 2; }, "Not enough free space for the test."},
        {"device error on write", [](FakeDisk& d) { d.writeErrnoAt = 1, d.writeErrno = EIO; },
         "Can't write to this drive (Input/output error)."},
        {"device error on read", [](FakeDisk& d) { d.readErrnoAt = 1, d.readErrno = EIO; },
         "Couldn't read the test file back."},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        FakeDisk disk;
        c.fault(disk);
        // Four chunks leave room for a fault in the middle of a phase, so the file already exists
        // when the run fails and its removal is really put to the test.
        const Trial r = runIn(dir.path(), 4, disk.io());
        EXPECT_EQ(r.out.error.value_or("(none)"), c.message) << c.what;
        EXPECT_TRUE(leftovers(dir.path()).isEmpty()) << c.what;
    }
}

TEST(DiskBenchRunTest, LowSpaceCreatesNothing) {
    QTemporaryDir dir;
    FakeDisk disk;
    // One byte less than the four chunks and the headroom need together. The refusal has to come
    // before the file is opened and before a phase is announced.
    disk.freeBytes = 4 * DiskBenchRun::kChunk + DiskBenchRun::kHeadroom - 1;
    const Trial r = runIn(dir.path(), 4, disk.io());
    EXPECT_EQ(r.out.error.value_or(""), "Not enough free space for the test.");
    EXPECT_EQ(disk.opens, 0);
    EXPECT_TRUE(r.phases.isEmpty());
}

TEST(DiskBenchRunTest, AFileSystemThatRefusesDirectTransfersIsMeasuredThroughTheCache) {
    for (bool atOpen : {true, false}) {
        QTemporaryDir dir;
        FakeDisk disk;
        // Refused at the open, or (as some file systems do) only at the first transfer.
        if (atOpen)
            disk.openErrnoDirect = EINVAL;
        else
            disk.writeErrnoAt = 0, disk.writeErrno = EINVAL;
        const Trial r = runIn(dir.path(), 2, disk.io());
        EXPECT_FALSE(r.out.error.has_value()) << atOpen << r.out.error.value_or("").toStdString();
        EXPECT_TRUE(r.out.buffered) << atOpen;
        // Refused at the open, both chunks are written once. Refused at the first transfer, that
        // failed write counts as well and is repeated through the cache, which makes three.
        EXPECT_EQ(disk.writes, atOpen ? 2 : 3);
        EXPECT_TRUE(leftovers(dir.path()).isEmpty());
    }
}

TEST(DiskBenchRunTest, ALinkPlantedAtTheTestNameIsNotFollowed) {
    QTemporaryDir dir, elsewhere;
    const QString target = elsewhere.filePath("precious");
    {
        // The inner scope closes the file, which flushes its text to disk before the run starts.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    ASSERT_TRUE(QFile::link(target, dir.filePath(kName)));
    FakeDisk disk;
    const Trial r = runIn(dir.path(), 2, disk.io());
    // The name is taken by the link, so creating the file fails instead of opening the link's
    // target; the target's text and the write count confirm that nothing was written.
    EXPECT_EQ(r.out.error.value_or(""), "Can't write to this drive (File exists).");
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "keep me");
    EXPECT_EQ(disk.writes, 0);
}

TEST(DiskBenchRunTest, AMissingFolderOrALinkedFolderCannotBeWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("linked")));
    FakeDisk disk;
    EXPECT_EQ(runIn(dir.filePath("missing"), 1, disk.io()).out.error.value_or(""),
              "Can't write to this drive (No such file or directory).");
    // The link leads to a real, writable folder, so the error comes from the link itself and not
    // from what it points to.
    EXPECT_EQ(runIn(dir.filePath("linked"), 1, disk.io()).out.error.value_or(""),
              "Can't write to this drive (Not a directory).");
}

TEST(DiskBenchRunTest, CancellingStopsAtTheNextChunkAndRemovesTheFile) {
    QTemporaryDir dir;
    FakeDisk disk;
    std::atomic<bool> cancel{false};
    Platform::BenchIO io = disk.io();
    // The fake's own write is copied out first; the new lambda replaces it and would otherwise
    // call itself without end.
    auto write = io.write;
    io.write = [&](int fd, const void* b, size_t n) {
        // The flag is raised during the first write, which still completes. The run sees it before
        // the second chunk, so one write is counted out of 64.
        cancel = true;
        return write(fd, b, n);
    };
    DiskBenchRun::Job job;
    job.folder = dir.path();
    job.fileName = kName;
    job.chunks = 64;
    job.io = io;
    job.cancel = &cancel;
    const auto out = DiskBenchRun::run(job);
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(disk.writes, 1);
    EXPECT_TRUE(leftovers(dir.path()).isEmpty());
}

// The engine, on a fake disk, with its own settings file.
class DiskBenchmarkEngine : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QTemporaryDir startup;
    std::unique_ptr<Settings> settings;
    FakeDisk disk;

    void SetUp() override { settings = std::make_unique<Settings>(dir.filePath("settings.json")); }

    // Each call builds a new engine that reads the fixture's settings afresh. It keeps pointers to
    // the settings and the disk, so tests hold it in a local that is destroyed before the fixture.
    std::unique_ptr<DiskBenchmark> engine() {
        DiskBenchmark::Options o;
        o.settings = settings.get();
        o.startupFolder = [this] { return startup.path(); };
        o.uuid = [] { return kUuid; };
        o.io = disk.io();
        o.clock = ticking();
        return std::make_unique<DiskBenchmark>(o);
    }

    static std::optional<DiskBenchmark::Result> runAndWait(DiskBenchmark& e, const QString& volume,
                                                           qint64 size) {
        // The callback must arrive through the event loop: a quit() that comes before exec() has
        // no effect, and the loop would then not end.
        QEventLoop loop;
        std::optional<DiskBenchmark::Result> got;
        e.run(volume, size, [&](std::optional<DiskBenchmark::Result> r) {
            got = r;
            loop.quit();
        });
        loop.exec();
        return got;
    }

    static QVariantMap stored(double date, const QString& volume) {
        return {{"date", date}, {"volume", volume}, {"writeMBps", 100.0}, {"readMBps", 200.0}};
    }
};

TEST_F(DiskBenchmarkEngine, TheStartupDiskIsTestedInItsFolderAndStoredAsSlash) {
    auto e = engine();
    const auto r = runAndWait(*e, "/", 16);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->volume, "/");
    EXPECT_EQ(disk.opens, 2);
    EXPECT_FALSE(e->running());
    EXPECT_EQ(e->progress(), 1.0);
    EXPECT_EQ(e->phase(), "");
    EXPECT_EQ(e->latestForStartupDisk(), r);
    const QVariantList list = settings->list("bench.results");
    ASSERT_EQ(list.size(), 1);
    // A QVariantMap returns its keys sorted, hence the alphabetical order. Comparing the whole
    // list also shows that nothing else is stored.
    EXPECT_EQ(list[0].toMap().keys(), (QStringList{"date", "readMBps", "volume", "writeMBps"}));
    e.reset();
    EXPECT_TRUE(leftovers(startup.path()).isEmpty());
}

TEST_F(DiskBenchmarkEngine, AFailureKeepsPhaseAndProgressAndTheResults) {
    settings->set("bench.results", QVariantList{stored(10, "/")});
    disk.writeErrnoAt = 10;
    disk.writeErrno = ENOSPC;
    auto e = engine();
    EXPECT_FALSE(runAndWait(*e, "/", 1024).has_value());
    EXPECT_EQ(e->error().value_or(""), "Not enough free space for the test.");
    EXPECT_EQ(e->phase(), "Writing…");
    // The eleventh write fails, at position 10. Progress was last posted at chunk 8, so it stays
    // at 8/128 of the first half, 0.03125.
    EXPECT_DOUBLE_EQ(e->progress(), 8 / 128.0 * 0.5);
    EXPECT_EQ(e->results().size(), 1);
}

TEST_F(DiskBenchmarkEngine, ASecondRunDuringATestGetsNoResultAndTheFirstCarriesOn) {
    auto e = engine();
    QEventLoop loop;
    std::optional<DiskBenchmark::Result> first;
    bool refused = false;
    e->run(startup.path(), 16, [&](auto r) {
        first = r;
        loop.quit();
    });
    // Called before the loop has run, so the first test is still going. Its refusal must leave the
    // first callback and result alone.
    e->run("/", 16, [&](auto r) { refused = !r.has_value(); });
    loop.exec();
    EXPECT_TRUE(refused);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->volume, startup.path());
}

TEST_F(DiskBenchmarkEngine, KeepsTwentyNewestFirstEvenAfterALongerStoredList) {
    QVariantList list;
    for (int i = 0; i < 25; ++i)
        list << stored(1000 - i, "/");
    settings->set("bench.results", list);
    auto e = engine();
    // A longer stored list is loaded whole. It is cut to 20 only when a new result is put in
    // front, so 25 become 26 and then 20.
    EXPECT_EQ(e->results().size(), 25);
    const auto r = runAndWait(*e, startup.path(), 1);
    EXPECT_EQ(e->results().size(), 20);
    EXPECT_EQ(e->results().first(), r);
    EXPECT_EQ(settings->list("bench.results").size(), 20);
}

TEST_F(DiskBenchmarkEngine, LatestForStartupDiskSkipsOtherVolumes) {
    settings->set("bench.results", QVariantList{stored(30, "/media/usb"), stored(20, "/"), stored(10, "/")});
    auto e = engine();
    ASSERT_TRUE(e->latestForStartupDisk().has_value());
    // Stored dates are seconds since the start of 2001 in UTC, so 20 reads as 00:00:20 that day.
    // The entry with 30 is newer but belongs to another volume.
    EXPECT_EQ(e->latestForStartupDisk()->date, QDateTime(QDate(2001, 1, 1), QTime(0, 0, 20), Qt::UTC));
    settings->set("bench.results", QVariantList{stored(30, "/media/usb")});
    EXPECT_FALSE(engine()->latestForStartupDisk().has_value());
}

TEST(DiskBenchmarkStore, ABadStoredListDecodesToNothing) {
    const QVariantMap good{{"date", 1.0}, {"volume", "/"}, {"writeMBps", 1.0}, {"readMBps", 2.0}};
    auto without = [&](const QString& key) {
        QVariantMap m = good;
        m.remove(key);
        return m;
    };
    auto with = [&](const QString& key, const QVariant& v) {
        QVariantMap m = good;
        m[key] = v;
        return m;
    };
    EXPECT_TRUE(DiskBenchmark::decode(QVariantList{good, with("extra", true)}).has_value());
    // One bad entry makes the whole list unreadable, even beside a good one. A text that looks
    // like a list is refused too, while the extra key above is ignored.
    const QList<QVariant> bad = {QVariant(),
                                 QVariant("[]"),
                                 QVariantList{good, 5},
                                 QVariantList{without("date")},
                                 QVariantList{without("readMBps")},
                                 QVariantList{with("volume", 3)},
                                 QVariantList{with("writeMBps", "fast")},
                                 QVariantList{with("date", "yesterday")}};
    for (const QVariant& v : bad)
        EXPECT_FALSE(DiskBenchmark::decode(v).has_value()) << v.toString().toStdString();
}

TEST(DiskBenchmarkVerdict, BordersAndTheSlowerSpeedCount) {
    // The slower of the two speeds decides, and each border belongs to the better label: 1500 is
    // still very fast, while 1499.9 with 3000 is only fast and 59.9 with 3000 is very slow.
    const std::tuple<double, double, const char*> cases[] = {
        {1500, 1500, "Very fast"}, {1499.9, 3000, "Fast"},    {500, 500, "Fast"}, {150, 900, "OK"},
        {60, 60, "Slow"},          {3000, 59.9, "Very slow"}, {0, 0, "Very slow"}};
    for (auto [w, r, label] : cases)
        EXPECT_EQ(DiskBenchmark::verdict({{}, "/", w, r}).label, label) << w << " " << r;
}

} // namespace
