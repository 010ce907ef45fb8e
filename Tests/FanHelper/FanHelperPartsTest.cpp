// The helper's smaller parts: the hwmon fan writes on a fixture tree, the state file of held
// fans, and the sleep watcher's order of release and acknowledgement.
#include "FanHelper/SleepWatcher.h"
#include "FanHelper/StateFile.h"
#include "Platform/SMC/HwmonFanWriter.h"
#include "Platform/SMC/SMCKeys.h"
#include "Tests/Support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace FanField = Platform::SMCKeys::Fan;

// The marker text keeps a file that cannot be opened apart from one that is empty when a
// comparison fails.
QByteArray slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A writable copy of the fixture chip.
class FanHelperHwmon : public ::testing::Test {
protected:
    void SetUp() override {
        chip = tmp.path() + "/hwmon3";
        QDir().mkpath(chip);
        const QString src = fixture("fan/hwmon/hwmon3");
        for (const QString& f : QDir(src).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(src + "/" + f, chip + "/" + f));
        // QFile::copy carries the permissions over, so copies of read-only fixtures would refuse
        // the writes under test.
        for (const QString& f : QDir(chip).entryList(QDir::Files))
            QFile(chip + "/" + f).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // True means the value was written. The channel is the number in the file names, so channel 1
    // goes to pwm1 and pwm1_enable.
    bool apply(const char* suffix, double value, int channel = 1) {
        return Platform::applyHwmonFanWrite({0, suffix, chip, channel, value});
    }
    QTemporaryDir tmp;
    QString chip;
};

TEST_F(FanHelperHwmon, TheModeKeySwitchesManualAndAutomatic) {
    ASSERT_TRUE(apply(FanField::kMode, 1));
    // In hwmon's pwm files 1 stands for manual control and 2 for automatic, so the key's 0 becomes
    // 2. A 0 passed straight through would mean no control at all.
    EXPECT_EQ(slurp(chip + "/pwm1_enable"), "1\n");
    ASSERT_TRUE(apply(FanField::kMode, 0));
    EXPECT_EQ(slurp(chip + "/pwm1_enable"), "2\n");
    // The writer takes the mode and the target, and a minimum is refused.
    EXPECT_FALSE(apply(FanField::kMin, 1));
}

TEST_F(FanHelperHwmon, TheTargetBecomesADutyBetweenTheFansLimits) {
    // The duty is the speed's share of the maximum, scaled to 255 and rounded. With limits of 1000
    // and 6000, 3500 gives 148.75 and so 149. Speeds outside are first brought to the nearer
    // limit: 500 counts as 1000, which gives 42.5 and so 43, and 9000 counts as 6000.
    struct Case {
        double rpm;
        const char* pwm;
    } cases[] = {{1000, "43\n"}, {6000, "255\n"}, {3500, "149\n"},
                 {500, "43\n"},  {9000, "255\n"}, {2000, "85\n"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(apply(FanField::kTarget, c.rpm)) << c.rpm;
        EXPECT_EQ(slurp(chip + "/pwm1"), QByteArray(c.pwm)) << c.rpm;
    }
}

TEST_F(FanHelperHwmon, NothingIsWrittenWithoutLimitsOrFiles) {
    // Fan 2 has no min and max: no duty can be worked out.
    EXPECT_FALSE(apply(FanField::kTarget, 2000, 2));
    EXPECT_EQ(slurp(chip + "/pwm2"), "90\n");
    // A channel without files: nothing is created.
    EXPECT_FALSE(apply(FanField::kMode, 1, 5));
    EXPECT_FALSE(QFile::exists(chip + "/pwm5_enable"));
    // Not a number compares false with both limits, so bringing it into range would not catch it
    // and it has to be refused by itself.
    EXPECT_FALSE(apply(FanField::kTarget, NAN));
    // Channels count from 1, so 0 names no fan.
    EXPECT_FALSE(apply(FanField::kMode, 1, 0));
    // Limits that are equal or the wrong way round leave no range to work in, and -1 says that
    // there is no duty.
    EXPECT_EQ(Platform::hwmonDutyFor(3000, 2000, 2000), -1);
    EXPECT_EQ(Platform::hwmonDutyFor(3000, 5000, 2000), -1);
    // The minimum speed keeps the fan turning; only a fan whose minimum is 0 may get duty 0.
    EXPECT_EQ(Platform::hwmonDutyFor(0, 1200, 5800), 53);
    EXPECT_EQ(Platform::hwmonDutyFor(0, 0, 5800), 0);
    // A negative minimum does not spoil the range: 2900 / 5800 * 255 is 127.5, rounded to 128.
    EXPECT_EQ(Platform::hwmonDutyFor(2900, -100, 5800), 128);
}

class FanHelperStateFile : public ::testing::Test {
protected:
    std::string path() const { return tmp.path().toStdString() + "/fan.state"; }
    QTemporaryDir tmp;
};

TEST_F(FanHelperStateFile, HeldFansRoundTripAndAnEmptySetRemovesTheFile) {
    // A file that does not exist yet loads as no held fans.
    EXPECT_TRUE(StateFile::load(path()).empty());
    ASSERT_TRUE(StateFile::save(path(), {0, 3}));
    EXPECT_EQ(StateFile::load(path()), (std::set<int>{0, 3}));
    struct stat st {};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    ASSERT_TRUE(StateFile::save(path(), {}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path())));
    EXPECT_TRUE(StateFile::save(path(), {}));                       // nothing to remove is no failure
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty()); // no temporary left behind
}

TEST_F(FanHelperStateFile, OnlyAFileOfOurOwnThatNoOneElseCanWriteCounts) {
    // Each call starts from a new file. The mode is set by chmod afterwards because the process's
    // mask would take bits away from a mode given at creation.
    auto plant = [&](const char* text, mode_t mode) {
        QFile f(QString::fromStdString(path()));
        f.remove();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        ::chmod(path().c_str(), mode);
    };
    plant("1 2 junk 42 -1 3", 0644);
    EXPECT_EQ(StateFile::load(path()), (std::set<int>{1, 2})); // stops at the first word that is no number
    plant("1", 0666);
    EXPECT_TRUE(StateFile::load(path()).empty());
    // The group's write bit alone is enough to have the file ignored.
    plant("1", 0620);
    EXPECT_TRUE(StateFile::load(path()).empty());
    if (::geteuid() == 0) {
        plant("1", 0644);
        // The mode is still the accepted 0644, so the foreign owner is the one reason left to
        // ignore the file. Giving a file away takes root.
        ASSERT_EQ(::chown(path().c_str(), 65534, 65534), 0);
        EXPECT_TRUE(StateFile::load(path()).empty());
    }
}

TEST_F(FanHelperStateFile, ALinkAtThePathIsReplacedNeverFollowed) {
    const std::string target = tmp.path().toStdString() + "/elsewhere";
    {
        QFile f(QString::fromStdString(target));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    ASSERT_EQ(::symlink(target.c_str(), path().c_str()), 0);
    EXPECT_TRUE(StateFile::load(path()).empty());
    ASSERT_TRUE(StateFile::save(path(), {1}));
    EXPECT_EQ(slurp(QString::fromStdString(target)), "keep");
    struct stat st {};
    // stat would follow a link and report the regular file behind it, so only lstat can show that
    // the link itself is gone.
    ASSERT_EQ(::lstat(path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(StateFile::load(path()), std::set<int>{1});
}

TEST(FanHelperStatePath, LivesBesideTheSocket) {
    // A .sock ending is exchanged for .state. A path without it gets .state added, and so does a
    // name that consists of nothing but .sock.
    EXPECT_EQ(StateFile::pathFor("/var/run/com.rurodida.fanhelper.sock"),
              "/var/run/com.rurodida.fanhelper.state");
    EXPECT_EQ(StateFile::pathFor("/tmp/helper"), "/tmp/helper.state");
    EXPECT_EQ(StateFile::pathFor(".sock"), ".sock.state");
}

// Looks without waiting. The pipe reports a hang-up once the last write end is closed, which here
// means that the watcher has let go of its lock.
bool closedAtOtherEnd(int readFd) {
    pollfd p{readFd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP);
}

TEST(FanHelperSleep, TheFansGoBackBeforeTheSleepIsLetThrough) {
    std::vector<int> readEnds;
    // Plays the login manager with a pipe: the watcher gets the write end as its lock and closes
    // it to let the sleep through, while the read end stays here to observe that. -1 means no lock
    // was given.
    auto take = [&] {
        int p[2];
        if (::pipe(p) != 0) return -1;
        readEnds.push_back(p[0]);
        return p[1];
    };
    bool lockHeldDuringRelease = false;
    int releases = 0;
    SleepWatcher w({.beforeSleep =
                        [&] {
                            ++releases;
                            // The newest read end belongs to the lock held now. If the watcher
                            // closed it before calling back, this would record false.
                            lockHeldDuringRelease = !closedAtOtherEnd(readEnds.back());
                        },
                    .takeInhibitor = take});
    ASSERT_TRUE(w.holdsInhibitor());
    // Called directly, with no bus in between, so the release and the closing of the lock are both
    // over when it returns.
    w.prepareForSleep(true);
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(lockHeldDuringRelease);
    EXPECT_TRUE(closedAtOtherEnd(readEnds.back()));
    EXPECT_FALSE(w.holdsInhibitor());
    // Waking releases nothing and takes the lock again for the next sleep.
    w.prepareForSleep(false);
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(w.holdsInhibitor());
    // The second read end shows that waking took a new lock, since the first one was closed for
    // good.
    EXPECT_EQ(readEnds.size(), 2u);
    EXPECT_FALSE(closedAtOtherEnd(readEnds.back()));
    for (int fd : readEnds)
        ::close(fd);
}

TEST(FanHelperSleep, WithoutALockTheFansStillGoBack) {
    int releases = 0;
    // A refused lock must not stop the release: the machine may then sleep without waiting, but
    // the callback still has to run once.
    SleepWatcher w({.beforeSleep = [&] { ++releases; }, .takeInhibitor = [] { return -1; }});
    EXPECT_FALSE(w.holdsInhibitor());
    w.prepareForSleep(true);
    EXPECT_EQ(releases, 1);
}

} // namespace
