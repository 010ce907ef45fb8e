// Every store of the application against what a full disk, a careless user or a hostile one can
// leave at its path. Each case runs in a child process, so one that hangs or crashes is seen as
// such, and so a full disk can be made in a private mount namespace.
#include "Core/Base/JsonStore.h"
#include "Core/Base/Settings.h"
#include "Core/Monitor/BatteryHealthStore.h"
#include "Core/Monitor/BatteryHistoryStore.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Exit status of a child whose prepare step gave a skip reason; it must differ from 0 and 1, which
// report the outcome of check.
constexpr int kSkipped = 77;

// The cases write original to the path, change then works on it, and check compares the file with
// original again, so change has to attempt different content or a wrong overwrite would go
// unnoticed.
struct Store {
    const char* name;
    QByteArray original;                             // a valid file of the store's own format
    std::function<void(const QString& path)> change; // loads the store and makes it save
};

BatteryInfo battery() {
    BatteryInfo b;
    b.present = true;
    b.percent = 0.5;
    b.maxCapacity = 4000;
    b.designCapacity = 5000;
    b.cycleCount = 12;
    return b;
}

const Store kStores[] = {
    {"settings", R"({"mine":"keep"})",
     [](const QString& path) {
         Settings s(path);
         s.set("mine", "changed");
         s.set("other", 2);
     }},
    {"battery health",
     R"([{"date":700000000,"health":0.9,"maxCapacity":4500,"designCapacity":5000,"cycles":3}])",
     [](const QString& path) { BatteryHealthStore(path).record(battery()); }},
    {"battery history", R"([{"date":700000000,"percent":0.8,"watts":-4,"charging":false}])",
     [](const QString& path) {
         BatteryHistoryStore s(path);
         s.record(battery());
         s.save();
     }},
};

// What a case leaves at the store's path before the store runs, and what must hold after.
struct Case {
    const char* name;
    std::function<QString(const QString& dir, const QString& path, const Store&)>
        prepare; // "" or a skip reason
    std::function<QString(const QString& dir, const QString& path, const Store&)> check; // "" or a failure
};

// The marker keeps a file that cannot be opened apart from an empty one.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// lstat looks at the link itself, so this also works for a dangling link and never opens the
// target.
QString linkTarget(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return "<not a link>";
    return QFile::symLinkTarget(path);
}

QString expectBytes(const QString& path, const QByteArray& want) {
    const QByteArray got = bytesOf(path);
    // The cut to 80 bytes keeps the message small: the parent reads the pipe only after the child
    // has ended, so a text larger than the pipe's buffer would block the child until it is killed.
    return got == want ? QString() : QString("%1 holds '%2'").arg(path, QString::fromUtf8(got.left(80)));
}

// Temporary files a failed save left behind.
QString noLeftovers(const QString& dir) {
    // The names begin with a dot, so without QDir::Hidden the list would always be empty.
    const QStringList left = QDir(dir).entryList({".*.tmp"}, QDir::Files | QDir::Hidden | QDir::System);
    return left.isEmpty() ? QString() : "left behind: " + left.join(", ");
}

// Root reads and writes through any permission; a write-only file needs those rights set aside.
bool setFileRights(bool on) {
    // Version 3 of this interface takes two data blocks of 32 capabilities each; both rights used
    // here have low numbers and so sit in data[0]. Reading the current sets first keeps all other
    // rights as they were.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    const __u32 rights = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    // Only the effective set changes. The rights stay in the permitted set, which is what lets a
    // later call with true take them back; the mask with permitted avoids asking for more than the
    // kernel would grant.
    data[0].effective =
        on ? (data[0].effective | (data[0].permitted & rights)) : (data[0].effective & ~rights);
    return syscall(SYS_capset, &header, data) == 0;
}

// A small file system of its own, in a private mount namespace, that can be filled.
QString mountSmallDisk(const QString& dir) {
    // Read before unshare: in the new user namespace both ids show as the overflow id until the
    // maps are written.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    // The new user namespace gives the process the right to mount inside it, so the case can run
    // without root where the kernel allows such namespaces.
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return QString("no private namespace: %1").arg(strerror(errno));
    auto put = [](const char* file, const QByteArray& text) {
        const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
        const bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
        if (fd >= 0) ::close(fd);
        return ok;
    };
    // An unprivileged process may write gid_map only after setgroups is denied, so this comes
    // first. Its result needs no test, as a refused map is reported below.
    put("/proc/self/setgroups", "deny");
    // For user 1000 the line is "0 1000 1": one id, 0 inside, stands for 1000 outside.
    if (!put("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
        !put("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
        return "no identity in the namespace";
    // Mounts are made private first, so that the tmpfs does not spread to the namespace the test
    // was started from.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=128k") != 0)
        return QString("no small file system: %1").arg(strerror(errno));
    return {};
}

QString fillDisk(const QString& dir) {
    const int fd =
        ::open(QFile::encodeName(dir + "/filler").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return "no filler";
    // Whole blocks fill the 128k quickly, in at most 32 writes; single bytes then use up what
    // remains. Each loop ends at the first write that stores nothing, and the filler file stays in
    // place to keep the disk full.
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // Whatever is left below a block goes too.
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
    return {};
}

const Case kCases[] = {
    {"a full disk",
     [](const QString& dir, const QString& path, const Store& s) {
         // The order matters: the mount hides whatever lay in the directory, so the original is
         // written after it, and before the filling, while there is still room.
         QString why = mountSmallDisk(dir);
         if (!why.isEmpty()) return why;
         if (!writeFixture(path, s.original)) return QString("no original");
         fillDisk(dir);
         return QString();
     },
     [](const QString& dir, const QString& path, const Store& s) {
         // With no room for new content, the save must fail without harming the old file, and must
         // clear away its own partly written one.
         QString why = expectBytes(path, s.original);
         return why.isEmpty() ? noLeftovers(dir) : why;
     }},
    {"a write-only file",
     [](const QString&, const QString& path, const Store& s) {
         if (!writeFixture(path, s.original) || !QFile::setPermissions(path, QFileDevice::WriteOwner))
             return QString("no original");
         // Taken from this child only; the parent and the other cases keep their rights.
         if (getuid() == 0 && !setFileRights(false)) return QString("the file rights cannot be set aside");
         return QString();
     },
     [](const QString&, const QString& path, const Store& s) {
         // Root takes its rights back; any other owner gives itself the right to read its file.
         if (getuid() == 0)
             setFileRights(true);
         else if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
             return QString("the file cannot be made readable again");
         return expectBytes(path, s.original);
     }},
    {"a FIFO",
     [](const QString&, const QString& path, const Store&) {
         // Opening a FIFO for reading normally blocks until a writer comes, so a store that simply
         // opens its path would hang and be caught by the parent's time limit.
         return mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? QString() : QString("no FIFO");
     },
     [](const QString&, const QString& path, const Store&) {
         struct stat st {};
         return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode)
                    ? QString()
                    : QString("the FIFO is gone");
     }},
    {"a link to /dev/zero",
     [](const QString&, const QString& path, const Store&) {
         // /dev/zero never reaches an end, so a store that reads until end of file would not
         // finish.
         return QFile::link("/dev/zero", path) ? QString() : QString("no link");
     },
     [](const QString&, const QString& path, const Store&) {
         return linkTarget(path) == "/dev/zero" ? QString() : "the link became " + linkTarget(path);
     }},
    {"a link to another file",
     [](const QString& dir, const QString& path, const Store& s) {
         return writeFixture(dir + "/elsewhere", s.original) && QFile::link(dir + "/elsewhere", path)
                    ? QString()
                    : QString("no link");
     },
     [](const QString& dir, const QString& path, const Store& s) {
         // Both halves count: the link must not be replaced by a plain file, and its target must
         // not be written through it.
         if (linkTarget(path) != dir + "/elsewhere") return "the link became " + linkTarget(path);
         return expectBytes(dir + "/elsewhere", s.original);
     }},
    {"a dangling link",
     [](const QString& dir, const QString& path, const Store&) {
         return QFile::link(dir + "/nowhere", path) ? QString() : QString("no link");
     },
     [](const QString& dir, const QString& path, const Store&) {
         if (linkTarget(path) != dir + "/nowhere") return "the link became " + linkTarget(path);
         // Opening the path for writing with creation would follow the link and create this file.
         return QFile::exists(dir + "/nowhere") ? QString("a file appeared where the link points")
                                                : QString();
     }},
    {"an oversized file",
     [](const QString&, const QString& path, const Store& s) {
         // A valid start, then far more than any store holds (sparse, so nothing is really written).
         if (!writeFixture(path, s.original)) return QString("no original");
         // truncate lengthens the file with zero bytes to exactly one byte over the limit, the
         // smallest size that must be refused.
         return ::truncate(QFile::encodeName(path).constData(), JsonStore::kDefaultMaxBytes + 1) == 0
                    ? QString()
                    : QString("no large file");
     },
     [](const QString&, const QString& path, const Store& s) {
         const QByteArray kept = bytesOf(path + ".corrupt");
         if (kept.size() != JsonStore::kDefaultMaxBytes + 1 || !kept.startsWith(s.original))
             return QString("the large file was not kept aside whole");
         return QString();
     }},
};

// Runs one case in a child and gives back its exit status and what it said.
std::pair<int, QString> runInChild(const Case& c, const Store& store) {
    // Carries the child's message; the exit status carries the verdict.
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {1, "no pipe"};
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(out[0]);
        auto finish = [&](int code, const QString& text) {
            const QByteArray b = text.toUtf8();
            // _exit skips exit handlers and stdio flushing, so output the parent had buffered
            // before the fork is not printed twice and the child never goes on to run further
            // tests.
            [[maybe_unused]] ssize_t n = ::write(out[1], b.constData(), size_t(b.size()));
            _exit(code);
        };
        QTemporaryDir tmp;
        const QString dir = tmp.path() + "/store";
        QDir().mkpath(dir);
        const QString path = dir + "/store.json";
        if (QString why = c.prepare(dir, path, store); !why.isEmpty()) finish(kSkipped, why);
        store.change(path);
        const QString failure = c.check(dir, path, store);
        // Only the full disk case mounted anything; for the others this fails and the result is
        // ignored. It follows check, which still reads files on that mount.
        umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
        finish(failure.isEmpty() ? 0 : 1, failure);
    }
    ::close(out[1]);
    // A store that blocks on what it found never finishes: give it ten seconds.
    int status = 0;
    bool done = false;
    // 200 rounds of 50 ms make the ten seconds. With WNOHANG, waitpid gives 0 while the child runs
    // and its pid once it has ended.
    for (int i = 0; i < 200 && !done; ++i) {
        done = waitpid(pid, &status, WNOHANG) == pid;
        if (!done) usleep(50 * 1000);
    }
    if (!done) {
        // SIGKILL cannot be caught or ignored, so the second waitpid returns, and it reaps the
        // child.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ::close(out[0]);
        return {1, "the store hung"};
    }
    QByteArray said;
    char buf[512];
    // Ends at end of file, which comes only because the parent has closed its own copy of the
    // write end.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        said.append(buf, n);
    ::close(out[0]);
    if (!WIFEXITED(status)) return {1, QString("the store died with signal %1").arg(WTERMSIG(status))};
    return {WEXITSTATUS(status), QString::fromUtf8(said)};
}

} // namespace

TEST(StoreFiles, WhatIsAtTheStoresPathIsNeverLostAndNeverHangsTheStore) {
    for (const Case& c : kCases) {
        for (const Store& s : kStores) {
            const auto [code, said] = runInChild(c, s);
            // A skip is printed and not counted as a failure, since a system may forbid what the
            // case needs, such as private namespaces.
            if (code == kSkipped) {
                std::printf("skipped %s with %s: %s\n", s.name, c.name, qPrintable(said));
                continue;
            }
            EXPECT_EQ(code, 0) << s.name << " with " << c.name << ": " << said.toStdString();
        }
    }
}

TEST(StoreFiles, AnUnreadableStoreWorksFromMemoryAndWritesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    // The target is never created, so the link dangles and the store finds nothing it can load.
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), path));
    Settings s(path);
    s.set("mine", "changed");
    EXPECT_EQ(s.string("mine"), "changed");
    EXPECT_FALSE(QFile::exists(dir.filePath("elsewhere")));
}

TEST(StoreFiles, AWriteReplacesALinkItselfAndKeepsTheReplacedFilesMode) {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.json");
    ASSERT_TRUE(writeFixture(dir.filePath("target"), "target"));
    ASSERT_TRUE(QFile::link(dir.filePath("target"), path));
    ASSERT_TRUE(JsonStore::writeBytes(path, "[1]"));
    // Called directly, writeBytes puts a new file in the link's place and leaves the target alone,
    // whereas the stores above must keep a link they find.
    EXPECT_EQ(linkTarget(path), "<not a link>");
    EXPECT_EQ(bytesOf(path), "[1]");
    EXPECT_EQ(bytesOf(dir.filePath("target")), "target");

    // Under a common umask a new file would be readable by group and others, so narrowing the mode
    // first shows whether the second write carries it over.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(JsonStore::writeBytes(path, "[2]"));
    const QFileDevice::Permissions mode = QFile::permissions(path);
    EXPECT_TRUE(mode.testFlag(QFileDevice::WriteOwner));
    EXPECT_FALSE(mode & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
}
